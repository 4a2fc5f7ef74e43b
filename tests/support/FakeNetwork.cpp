#include "support/FakeNetwork.h"

#include "platform/RegName.h"
#include "platform/RegValueData.h"

namespace scantest {

using namespace platform;

FakeRegistry::FakeRegistry(std::string localComputer) : local_(std::move(localComputer)) { Machine(local_); }

std::string FakeRegistry::Upper(std::string_view name) {
  if (name.starts_with("\\\\")) name.remove_prefix(2);
  return RegNameFold(name);
}

MemoryRegistry& FakeRegistry::Machine(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto& store = machines_[Upper(name)];
  if (!store) {
    store = std::make_unique<MemoryRegistry>();
    RegKey key;
    platform::CreateKey(store->Root(), "HKEY_LOCAL_MACHINE", key);
    platform::CreateKey(store->Root(), "HKEY_USERS", key);
    platform::CreateKey(store->Root(), "HKEY_CURRENT_USER", key);
  }
  return *store;
}

void FakeRegistry::Refuse(const std::string& name, WinError code) {
  std::lock_guard lock(mutex_);
  refused_[Upper(name)] = code;
}

void FakeRegistry::Set(const std::string& machine, const std::string& keyPath, const RegValue& value) {
  RegKey key;
  platform::CreateKey(Machine(machine).Root(), keyPath, key);
  key->SetValue(value);
}

void FakeRegistry::CreateKey(const std::string& machine, const std::string& keyPath) {
  RegKey key;
  platform::CreateKey(Machine(machine).Root(), keyPath, key);
}

void FakeRegistry::DeleteTree(const std::string& machine, const std::string& keyPath) {
  platform::DeleteTree(Machine(machine).Root(), keyPath);
}

size_t FakeRegistry::OpenHandles() const {
  std::lock_guard lock(mutex_);
  return handles_.size();
}

HKey FakeRegistry::Issue(RegKey key) {
  std::lock_guard lock(mutex_);
  const HKey handle{nextHandle_++};
  handles_[handle.value] = std::move(key);
  return handle;
}

WinError FakeRegistry::Resolve(HKey handle, RegKey& key) {
  if (IsPredefinedKey(handle)) {
    return platform::OpenKey(Machine(local_).Root(), PredefinedKeyName(handle), key);
  }
  std::lock_guard lock(mutex_);
  const auto it = handles_.find(handle.value);
  if (it == handles_.end()) return kErrorInvalidHandle;
  key = it->second;
  return kErrorSuccess;
}

WinError FakeRegistry::ConnectRegistry(std::string_view machine, HKey root, HKey& result, CallTimeout) {
  result = HKey{};
  if (machine.empty() || RegNameEquals(Upper(machine), Upper(local_))) {
    if (!IsPredefinedKey(root)) return kErrorInvalidHandle;
    result = root;
    return kErrorSuccess;
  }
  ++remoteConnects_;
  if (root != kHkeyLocalMachine && root != kHkeyUsers) return kErrorInvalidHandle;
  {
    std::lock_guard lock(mutex_);
    if (const auto it = refused_.find(Upper(machine)); it != refused_.end()) return it->second;
    if (!machines_.contains(Upper(machine))) return kErrorBadNetPath;
  }
  RegKey key;
  if (const WinError error = platform::OpenKey(Machine(std::string(machine)).Root(), PredefinedKeyName(root), key))
    return error;
  result = Issue(std::move(key));
  return kErrorSuccess;
}

WinError FakeRegistry::OpenKey(HKey parent, std::string_view subKey, RegSam, HKey& result) {
  result = HKey{};
  RegKey base;
  if (const WinError error = Resolve(parent, base)) return error;
  RegKey key;
  if (const WinError error = platform::OpenKey(base, subKey, key)) return error;
  result = Issue(std::move(key));
  return kErrorSuccess;
}

WinError FakeRegistry::CreateKey(HKey parent, std::string_view subKey, RegSam, std::span<const uint8_t>, HKey& result,
                                 bool* created) {
  result = HKey{};
  RegKey base;
  if (const WinError error = Resolve(parent, base)) return error;
  RegKey key;
  bool wasCreated = false;
  if (const WinError error = platform::CreateKey(base, subKey, key, wasCreated)) return error;
  if (created) *created = wasCreated;
  result = Issue(std::move(key));
  return kErrorSuccess;
}

WinError FakeRegistry::DeleteKey(HKey parent, std::string_view subKey) {
  RegKey base;
  if (const WinError error = Resolve(parent, base)) return error;
  return platform::DeleteKey(base, subKey);
}

WinError FakeRegistry::CloseKey(HKey key) {
  if (IsPredefinedKey(key)) return kErrorSuccess;
  std::lock_guard lock(mutex_);
  return handles_.erase(key.value) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

WinError FakeRegistry::EnumKey(HKey handle, uint32_t index, std::string& name) {
  RegKey key;
  if (const WinError error = Resolve(handle, key)) return error;
  return key->EnumSubKey(index, name);
}

WinError FakeRegistry::EnumValue(HKey handle, uint32_t index, RegValue& value) {
  RegKey key;
  if (const WinError error = Resolve(handle, key)) return error;
  if (const WinError error = key->EnumValue(index, value)) return error;
  value.data = StoredToAnsi(value.data);
  return kErrorSuccess;
}

WinError FakeRegistry::QueryInfoKey(HKey handle, RegKeyInfo& info) {
  RegKey key;
  if (const WinError error = Resolve(handle, key)) return error;
  return key->QueryInfo(info);
}

WinError FakeRegistry::QueryValue(HKey handle, std::string_view valueName, RegData& data) {
  RegKey key;
  if (const WinError error = Resolve(handle, key)) return error;
  RegValue value;
  if (const WinError error = key->QueryValue(valueName, value)) return error;
  data = StoredToAnsi(value.data);
  return kErrorSuccess;
}

WinError FakeRegistry::SetValue(HKey handle, std::string_view valueName, const RegData& data) {
  RegKey key;
  if (const WinError error = Resolve(handle, key)) return error;
  return key->SetValue(RegValue{std::string(valueName), AnsiToStored(data)});
}

WinError FakeSecurity::LookupAccountName(std::string_view, std::string_view account, AccountLookup& result,
                                         CallTimeout) {
  for (const auto& [name, sid] : users_) {
    if (RegNameEquals(name, account)) {
      result.sid = sid;
      result.name = name.substr(name.find('\\') + 1);
      result.referencedDomain = name.substr(0, name.find('\\'));
      result.use = SidNameUse::kUser;
      return kErrorSuccess;
    }
  }
  return kErrorNoneMapped;
}

WinError FakeSecurity::LookupAccountSid(std::string_view, const Sid&, AccountLookup&, CallTimeout) {
  return kErrorNoneMapped;
}

WinError FakeSecurity::QueryPrimaryDomain(std::string_view, PrimaryDomainInfo&, CallTimeout) {
  return kErrorNoneMapped;
}

}  // namespace scantest
