#include "base/LastError.h"

#include <array>
#include <cstdarg>
#include <exception>

#include "base/EErrorMessageException.h"
#include "base/ForcedLogging.h"
#include "base/Format.h"
#include "base/Log.h"
#include "platform/LastPlatformError.h"

namespace base {

namespace {

constexpr std::array<const char*, 14> kFixedTexts = {
    "No Interactive WindowStation available",
    "No Shell exists in registry",
    "The Shell is not running on this system",
    "The Filename contains invalid characters",
    "The Registry Key cannot be read or does not exist",
    "The Registry Value does not exist",
    "The File does not contain a version resource",
    "MAC Address entry not found ",
    "Unable to create connect to remote machine",
    "Remote Machine must be of Windows NT/W2K/XP type",
    "Unable to Install the selected Service",
    "Unable to Expand a System Variable",
    "Invalid Variable format, missing token",
    "Unable to Delete Service",
};
static_assert(kErrorNoInteractiveWindowStation + kFixedTexts.size() - 1 == kErrorServiceDelete);

constexpr const char* kRecordedErrorText = "Error";
constexpr char kRecordedErrorContext[] = "ERROR %d: %s";

void RecordAndReport(platform::WinError code, const std::string& text, bool force) {
  StoreLastError(code, text);
  try {
    const bool forced = ForcedLogging();
    if (force || forced)
      LogError(kRecordedErrorText, Format(kRecordedErrorContext, static_cast<int32_t>(code), text.c_str()));
  } catch (const std::exception&) {
    // Recording never fails: a log that cannot be written costs only its line, and the
    // record keeps this failure rather than the log's.
    StoreLastError(code, text);
  }
}

}  // namespace

std::string ErrorCodeText(platform::WinError code) {
  if (code >= kErrorNoInteractiveWindowStation && code <= kErrorServiceDelete)
    return kFixedTexts[code - kErrorNoInteractiveWindowStation];
  return platform::SystemMessage(code);
}

void RecordError(platform::WinError code, bool force) {
  if (code == 0) return;
  RecordAndReport(code, ErrorCodeText(code), force);
}

void RecordOsError(bool force) { RecordError(platform::LastPlatformError(), force); }

void RecordErrorText(std::string_view text, bool force, platform::WinError code) {
  if (code == 0 || text.empty()) return;
  RecordAndReport(code, std::string(text), force);
}

void RecordErrorFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  RecordErrorText(text);
}

void RaiseLastError(std::string_view context1, std::string_view context2) {
  if (platform::LastPlatformError() != 0) RecordOsError(false);
  throw EErrorMessageException(LastErrorText(), std::string(context1), std::string(context2));
}

}  // namespace base
