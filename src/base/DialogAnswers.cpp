#include "base/DialogAnswers.h"

#include <cstdint>
#include <cstring>

namespace base {

bool DialogAnswers::ShouldShow(std::string_view title) {
  platform::HKey key;
  if (registry_.OpenKey(platform::kHkeyCurrentUser, kDialogsKey, platform::kKeyQueryValue, key) != 0)
    return true;
  platform::RegData data;
  const platform::WinError rc = registry_.QueryValue(key, title, data);
  registry_.CloseKey(key);
  if (rc != 0 || data.type != platform::kRegDword || data.bytes.size() != 4) return true;
  uint32_t value = 0;
  std::memcpy(&value, data.bytes.data(), 4);
  return value != 0;
}

void DialogAnswers::Record(std::string_view title, bool showAgain) {
  platform::HKey key;
  if (registry_.CreateKey(platform::kHkeyCurrentUser, kDialogsKey, platform::kKeySetValue, {}, key) != 0)
    return;
  const uint32_t value = showAgain ? 1 : 0;
  platform::RegData data{platform::kRegDword, std::vector<uint8_t>(4)};
  std::memcpy(data.bytes.data(), &value, 4);
  registry_.SetValue(key, title, data);
  registry_.CloseKey(key);
}

void DialogAnswers::ResetDialogsState() {
  // The key holds values only, so deleting it takes them all.
  registry_.DeleteKey(platform::kHkeyCurrentUser, kDialogsKey);
}

}  // namespace base
