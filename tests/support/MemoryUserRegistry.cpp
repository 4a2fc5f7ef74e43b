/*
 * Keeps its own key to HKEY_CURRENT_USER in the store that the registry core serves. The helpers
 * read and write through that key, not through the Registry calls, so injected faults do not
 * affect them.
 */
#include "support/MemoryUserRegistry.h"

#include "platform/RegValueData.h"

namespace testsupport {

// The store is used only during construction; what stays is the root given to the core and the
// user key.
MemoryUserRegistry::MemoryUserRegistry(const platform::MemoryRegistry& store)
    : FaultInjectingRegistry(std::make_shared<platform::StoreRegistry>(store.Root(), "WORKSTATION")) {
  platform::CreateKey(store.Root(), "HKEY_CURRENT_USER", user_);
}

void MemoryUserRegistry::Put(std::string_view path, std::string_view name, std::string_view text,
                             platform::RegType type) {
  platform::RegKey key;
  platform::CreateKey(user_, path, key);
  key->SetValue(platform::MakeStringValue(name, text, type));
}

void MemoryUserRegistry::PutDword(std::string_view path, std::string_view name, uint32_t number) {
  platform::RegKey key;
  platform::CreateKey(user_, path, key);
  key->SetValue(platform::MakeDwordValue(name, number));
}

platform::RegData MemoryUserRegistry::Get(std::string_view path, std::string_view name) const {
  platform::RegKey key;
  platform::RegValue value;
  // A missing key and a missing value give the same empty result.
  if (platform::OpenKey(user_, path, key) != 0 || key->QueryValue(name, value) != 0) return {};
  return platform::StoredToAnsi(value.data);
}

std::string MemoryUserRegistry::GetText(std::string_view path, std::string_view name) const {
  const std::vector<uint8_t> bytes = Get(path, name).bytes;
  std::string text(bytes.begin(), bytes.end());
  // Cuts at the first NUL; without one, find gives npos and the whole text stays.
  return text.substr(0, text.find('\0'));
}

bool MemoryUserRegistry::KeyExists(std::string_view path) const {
  platform::RegKey key;
  return platform::OpenKey(user_, path, key) == 0;
}

}  // namespace testsupport
