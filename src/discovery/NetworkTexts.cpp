#include "discovery/NetworkTexts.h"

#include "base/EErrorMessageException.h"
#include "base/Format.h"
#include "base/Log.h"

namespace discovery {
namespace {

// FormatMessage's buffer for the network message library.
constexpr size_t kNetMessageBufferChars = 256;

}  // namespace

std::string EnumErrorText(platform::NetEnum& netEnum, platform::WinError code) {
  switch (code) {
    case platform::kErrorInvalidHandle:
      return kEnumInvalidHandle;
    case platform::kErrorNoNetwork:
      return kEnumNoNetwork;
    case platform::kErrorExtendedError: {
      platform::ExtendedNetError error;
      if (netEnum.GetLastError(error) != platform::kErrorSuccess) return kEnumGetLastErrorFailed;
      // The call fills buffers of a fixed size.
      const std::string text = error.text.substr(0, kExtendedErrorBufferChars - 1);
      const std::string provider = error.provider.substr(0, kExtendedErrorBufferChars - 1);
      return base::Format(kEnumExtendedError, text.c_str(), provider.c_str());
    }
    default:
      return platform::SystemMessage(code);
  }
}

std::string LookUpDefaultProviderName(platform::NetEnum& netEnum) {
  std::string name;
  const platform::WinError code = netEnum.GetProviderName(platform::kWnncNetLanman, name);
  if (code == platform::kErrorSuccess) return name;
  base::LogError(kApiErrorTitle, platform::SystemMessage(code));
  return {};
}

std::shared_ptr<const NetMessageLibrary> NetMessageLibrary::Load() {
  return std::make_shared<const NetMessageLibrary>();
}

std::string NetMessageLibrary::Message(platform::WinError code) const {
  return platform::SystemMessage(code).substr(0, kNetMessageBufferChars - 1);
}

std::string NetErrorText(platform::WinError code, const NetMessageLibrary* library) {
  if (code < kNerrBase) return platform::SystemMessage(code);
  if (library == nullptr) return kUnableToLoadNetMsg;
  std::string text = library->Message(code);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) < '!' || text.back() == '.')) text.pop_back();
  return text;
}

platform::NetManagement& RequireNetApi(const std::shared_ptr<platform::NetManagement>& netApi) {
  if (!netApi) throw base::EErrorMessageException(base::Format(kCannotLoadLibrary, kNetApiLibraryName));
  return *netApi;
}

}  // namespace discovery
