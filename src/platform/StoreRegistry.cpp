#include "platform/StoreRegistry.h"

#include "platform/RegName.h"
#include "platform/RegValueData.h"

namespace platform {

namespace {

std::string Join(const std::string& path, std::string_view subKey) {
  while (!subKey.empty() && subKey.back() == '\\') subKey.remove_suffix(1);
  if (subKey.empty()) return path;
  std::string joined;
  joined.reserve(path.size() + 1 + subKey.size());
  joined.append(path).append(1, '\\').append(subKey);
  return joined;
}

// A store whose top key never changes.
class FixedTop final : public RegistryMachine {
 public:
  explicit FixedTop(RegKey top) : top_(std::move(top)) {}
  RegKey Top(uint64_t& generation) override {
    generation = 0;
    return top_;
  }
  uint64_t Generation() override { return 0; }

 private:
  const RegKey top_;
};

}  // namespace

WinError RegistryMachine::Change(const std::function<WinError(const RegKey& top)>& change, uint64_t& generation) {
  return change(Top(generation));
}

WinError RegistryMachine::Reach(Call /*call*/, CallTimeout /*timeout*/) { return kErrorSuccess; }

uint64_t RegistryMachine::Generation() {
  uint64_t generation = 0;
  Top(generation);
  return generation;
}

StoreRegistry::StoreRegistry(RegKey top, std::string computerName)
    : StoreRegistry(std::make_shared<FixedTop>(std::move(top)), std::move(computerName)) {}

StoreRegistry::StoreRegistry(std::shared_ptr<RegistryMachine> local, std::string computerName)
    : computerName_(std::move(computerName)), local_(std::move(local)) {}

bool StoreRegistry::IsLocal(std::string_view machine) const {
  while (machine.starts_with("\\")) machine.remove_prefix(1);
  return machine.empty() || RegNameEquals(machine, computerName_);
}

std::string StoreRegistry::RootPath(HKey root) const {
  return root == kHkeyPerformanceData ? std::string() : std::string(PredefinedKeyName(root));
}

WinError StoreRegistry::ConnectMachine(std::string_view /*machine*/, CallTimeout /*timeout*/,
                                       std::shared_ptr<RegistryMachine>& /*remote*/) {
  return kErrorBadNetPath;
}

WinError StoreRegistry::Resolve(HKey handle, EntryRef& entry) {
  uint64_t generation = 0;
  if (IsPredefinedKey(handle)) {
    // The predefined roots are the local computer's, reached without a connection.
    auto root = std::make_shared<Entry>();
    root->machine = local_;
    root->path = RootPath(handle);
    if (root->path.empty()) return kErrorInvalidHandle;
    if (const WinError error = platform::OpenKey(root->machine->Top(generation), root->path, root->key)) return error;
    root->generation = generation;
    entry = std::move(root);
    return kErrorSuccess;
  }
  auto found = handles_.Get(handle.value);
  if (!found) return kErrorInvalidHandle;
  entry = std::move(*found);
  if (entry->key && entry->machine->Generation() == entry->generation) return kErrorSuccess;
  const RegKey top = entry->machine->Top(generation);
  if (entry->key && generation == entry->generation) return kErrorSuccess;
  // The store was replaced since this handle was opened: find its key again.
  auto again = std::make_shared<Entry>(*entry);
  if (const WinError error = platform::OpenKey(top, again->path, again->key)) {
    return error == kErrorFileNotFound ? kErrorKeyDeleted : error;
  }
  again->generation = generation;
  entry = std::move(again);
  handles_.Modify(handle.value, [&](EntryRef& open) { open = entry; });
  return kErrorSuccess;
}

WinError StoreRegistry::Use(HKey handle, RegistryMachine::Call call, RegSam needed, EntryRef& entry) {
  if (const WinError error = Resolve(handle, entry)) return error;
  if (const WinError error = entry->machine->Reach(call, entry->timeout)) return error;
  return (entry->access & needed) == needed ? kErrorSuccess : kErrorAccessDenied;
}

WinError StoreRegistry::ConnectRegistry(std::string_view machine, HKey root, HKey& result, CallTimeout timeout) {
  result = HKey{};
  if (IsLocal(machine)) {
    if (!IsPredefinedKey(root) || root == kHkeyPerformanceData) return kErrorInvalidHandle;
    result = root;
    return kErrorSuccess;
  }
  // As on Windows, another machine's registry offers these two roots only.
  if (root != kHkeyLocalMachine && root != kHkeyUsers) return kErrorInvalidHandle;
  Entry entry;
  entry.path = PredefinedKeyName(root);
  entry.timeout = timeout;
  if (const WinError error = ConnectMachine(machine, timeout, entry.machine)) return error;
  const RegKey top = entry.machine->Top(entry.generation);
  if (const WinError error = platform::OpenKey(top, entry.path, entry.key)) return error;
  result = Issue(std::move(entry));
  return kErrorSuccess;
}

WinError StoreRegistry::OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) {
  result = HKey{};
  EntryRef from;
  if (const WinError error = Use(parent, RegistryMachine::Call::kOpen, 0, from)) return error;
  RegKey key;
  if (const WinError error = platform::OpenKey(from->key, subKey, key)) return error;
  result = Issue(Entry{.machine = from->machine,
                       .path = Join(from->path, subKey),
                       .key = std::move(key),
                       .generation = from->generation,
                       .access = access,
                       .timeout = from->timeout});
  return kErrorSuccess;
}

WinError StoreRegistry::CreateKey(HKey parent, std::string_view subKey, RegSam access,
                                  std::span<const uint8_t> /*securityDescriptor: stores keep no key security*/,
                                  HKey& result, bool* created) {
  result = HKey{};
  EntryRef from;
  if (const WinError error = Use(parent, RegistryMachine::Call::kWrite, kKeyCreateSubKey, from)) return error;
  Entry entry = *from;
  const std::string path = Join(entry.path, subKey);
  bool isNew = false;
  if (path != entry.path) {
    // The key is made from the top of the store as it is when the change runs, which may
    // be newer than the one the parent was found in.
    RegKey key;
    const WinError error = entry.machine->Change(
        [&](const RegKey& top) { return platform::CreateKey(top, path, key, isNew); }, entry.generation);
    if (error) return error;
    entry.key = std::move(key);
    entry.path = path;
  }
  if (created != nullptr) *created = isNew;
  entry.access = access;
  result = Issue(std::move(entry));
  return kErrorSuccess;
}

WinError StoreRegistry::DeleteKey(HKey parent, std::string_view subKey) {
  EntryRef entry;
  if (const WinError error = Use(parent, RegistryMachine::Call::kWrite, 0, entry)) return error;
  if (subKey.empty()) return kErrorInvalidParameter;
  const std::string path = Join(entry->path, subKey);
  uint64_t generation = 0;
  return entry->machine->Change([&](const RegKey& top) { return platform::DeleteKey(top, path); }, generation);
}

WinError StoreRegistry::CloseKey(HKey key) {
  if (IsPredefinedKey(key)) return kErrorSuccess;
  return handles_.Remove(key.value) ? kErrorSuccess : kErrorInvalidHandle;
}

WinError StoreRegistry::EnumKey(HKey key, uint32_t index, std::string& name) {
  EntryRef entry;
  if (const WinError error = Use(key, RegistryMachine::Call::kEnum, kKeyEnumerateSubKeys, entry)) return error;
  return entry->key->EnumSubKey(index, name);
}

WinError StoreRegistry::EnumValue(HKey key, uint32_t index, RegValue& value) {
  EntryRef entry;
  if (const WinError error = Use(key, RegistryMachine::Call::kEnum, kKeyQueryValue, entry)) return error;
  if (const WinError error = entry->key->EnumValue(index, value)) return error;
  value.data = StoredToAnsi(value.data);
  return kErrorSuccess;
}

WinError StoreRegistry::EnumValueName(HKey key, uint32_t index, std::string& name) {
  EntryRef entry;
  if (const WinError error = Use(key, RegistryMachine::Call::kEnum, kKeyQueryValue, entry)) return error;
  return entry->key->EnumValueName(index, name);
}

WinError StoreRegistry::QueryInfoKey(HKey key, RegKeyInfo& info) {
  EntryRef entry;
  if (const WinError error = Use(key, RegistryMachine::Call::kEnum, kKeyQueryValue, entry)) return error;
  return entry->key->QueryInfo(info);
}

WinError StoreRegistry::QueryValue(HKey key, std::string_view valueName, RegData& data) {
  EntryRef entry;
  if (const WinError error = Use(key, RegistryMachine::Call::kQuery, kKeyQueryValue, entry)) return error;
  RegValue value;
  if (const WinError error = entry->key->QueryValue(valueName, value)) return error;
  data = StoredToAnsi(value.data);
  return kErrorSuccess;
}

WinError StoreRegistry::SetValue(HKey key, std::string_view valueName, const RegData& data) {
  EntryRef entry;
  if (const WinError error = Use(key, RegistryMachine::Call::kWrite, kKeySetValue, entry)) return error;
  const RegValue value{std::string(valueName), AnsiToStored(data)};
  uint64_t generation = 0;
  return entry->machine->Change(
      [&](const RegKey& top) {
        RegKey target;
        const WinError error = platform::OpenKey(top, entry->path, target);
        if (error == kErrorFileNotFound) return kErrorKeyDeleted;
        return error ? error : target->SetValue(value);
      },
      generation);
}

}  // namespace platform
