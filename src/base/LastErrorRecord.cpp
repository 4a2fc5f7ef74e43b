#include "base/LastErrorRecord.h"

#include <mutex>

namespace base {

namespace {

struct Record {
  std::mutex mutex;
  platform::WinError code = 0;
  std::string text;
};

Record& TheRecord() {
  static Record record;
  return record;
}

}  // namespace

std::string CutToCharacters(std::string_view text, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    if (!continuation && chars++ == maxChars) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

void StoreLastError(platform::WinError code, std::string_view text) {
  std::string cut = CutToCharacters(text, kLastErrorMaxChars);
  Record& record = TheRecord();
  std::lock_guard lock(record.mutex);
  record.code = code;
  record.text = std::move(cut);
}

std::string LastErrorText() {
  Record& record = TheRecord();
  std::lock_guard lock(record.mutex);
  return record.text;
}

platform::WinError LastErrorCode() {
  Record& record = TheRecord();
  std::lock_guard lock(record.mutex);
  return record.code;
}

}  // namespace base
