#include "platform/lab/LabRegistry.h"

#include "platform/RegValueData.h"

namespace platform::lab {
namespace {

std::string Join(const std::string& path, std::string_view subKey) {
  while (!subKey.empty() && subKey.back() == '\\') subKey.remove_suffix(1);
  if (subKey.empty()) return path;
  return path + "\\" + std::string(subKey);
}

}  // namespace

WinError LabRegistry::Resolve(HKey handle, Entry& entry) {
  if (IsPredefinedKey(handle)) {
    // The predefined roots are the local computer's registry, reached without a connection.
    entry = Entry{};
    entry.machine = &world_->LocalMachine();
    if (handle == kHkeyLocalMachine) {
      entry.path = "HKEY_LOCAL_MACHINE";
    } else if (handle == kHkeyUsers) {
      entry.path = "HKEY_USERS";
    } else if (handle == kHkeyCurrentUser) {
      entry.path = world_->CurrentUserPath();
    } else if (handle == kHkeyClassesRoot) {
      entry.path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";
    } else if (handle == kHkeyCurrentConfig) {
      entry.path = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
    } else {
      return kErrorInvalidHandle;
    }
    entry.generation = ~uint32_t{0};
  } else {
    auto found = handles_.Get(handle.value);
    if (!found) return kErrorInvalidHandle;
    entry = std::move(*found);
  }
  uint32_t generation = 0;
  const RegKey root = world_->RegistryRoot(*entry.machine, generation);
  if (generation != entry.generation) {
    // A write gave the machine its own copy since this handle was opened.
    const WinError error = platform::OpenKey(root, entry.path, entry.key);
    if (error != kErrorSuccess) return error == kErrorFileNotFound ? kErrorKeyDeleted : error;
    entry.generation = generation;
    if (!IsPredefinedKey(handle)) handles_.Modify(handle.value, [&](Entry& e) { e = entry; });
  }
  return kErrorSuccess;
}

WinError LabRegistry::Use(HKey handle, LabCall call, RegSam needed, Entry& entry) {
  if (const WinError error = Resolve(handle, entry)) return error;
  if (const WinError error = world_->Delay(*entry.machine, entry.timeout)) return error;
  if (const WinError error = LabWorld::Fault(*entry.machine, call)) return error;
  if ((entry.access & needed) != needed) return kErrorAccessDenied;
  return kErrorSuccess;
}

HKey LabRegistry::Issue(Entry entry) { return HKey{handles_.Add(std::move(entry))}; }

WinError LabRegistry::ConnectRegistry(std::string_view machineName, HKey root, HKey& result, CallTimeout timeout) {
  result = HKey{};
  LabWorld::Machine* machine = world_->FindSystem(machineName);
  if (machine != nullptr && machine->local) {
    if (!IsPredefinedKey(root) || root == kHkeyPerformanceData) return kErrorInvalidHandle;
    result = root;
    return kErrorSuccess;
  }
  if (root != kHkeyLocalMachine && root != kHkeyUsers) return kErrorInvalidHandle;
  if (machine == nullptr) return kErrorBadNetPath;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  if (const WinError error = LabWorld::Fault(*machine, LabCall::kRegistryConnect)) return error;
  const RegistryAccess access = machine->traits().access;
  if (access == RegistryAccess::kUnreachable || world_->RemoteRegistryStopped(*machine)) return kErrorBadNetPath;
  if (access == RegistryAccess::kDenied || !world_->HasAccess(*machine)) return kErrorAccessDenied;

  Entry entry;
  entry.machine = machine;
  entry.path = std::string(PredefinedKeyName(root));
  entry.timeout = timeout;
  const RegKey top = world_->RegistryRoot(*machine, entry.generation);
  if (const WinError error = platform::OpenKey(top, entry.path, entry.key)) return error;
  result = Issue(std::move(entry));
  return kErrorSuccess;
}

WinError LabRegistry::OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) {
  result = HKey{};
  Entry entry;
  if (const WinError error = Use(parent, LabCall::kRegistryOpen, 0, entry)) return error;
  RegKey key;
  if (const WinError error = platform::OpenKey(entry.key, subKey, key)) return error;
  entry.key = std::move(key);
  entry.path = Join(entry.path, subKey);
  entry.access = access;
  result = Issue(std::move(entry));
  return kErrorSuccess;
}

WinError LabRegistry::CreateKey(HKey parent, std::string_view subKey, RegSam access,
                                std::span<const uint8_t> /*securityDescriptor: the lab keeps no key security*/,
                                HKey& result, bool* created) {
  result = HKey{};
  Entry entry;
  if (const WinError error = Use(parent, LabCall::kRegistryWrite, kKeyCreateSubKey, entry)) return error;
  if (subKey.empty()) return OpenKey(parent, subKey, access, result);
  const RegKey root = world_->WritableRegistryRoot(*entry.machine, entry.generation);
  const std::string path = Join(entry.path, subKey);
  RegKey key;
  bool isNew = false;
  if (const WinError error = platform::CreateKey(root, path, key, isNew)) return error;
  if (created != nullptr) *created = isNew;
  entry.key = std::move(key);
  entry.path = path;
  entry.access = access;
  result = Issue(std::move(entry));
  return kErrorSuccess;
}

WinError LabRegistry::DeleteKey(HKey parent, std::string_view subKey) {
  Entry entry;
  if (const WinError error = Use(parent, LabCall::kRegistryWrite, 0, entry)) return error;
  if (subKey.empty()) return kErrorInvalidParameter;
  const RegKey root = world_->WritableRegistryRoot(*entry.machine, entry.generation);
  return platform::DeleteKey(root, Join(entry.path, subKey));
}

WinError LabRegistry::CloseKey(HKey key) {
  if (IsPredefinedKey(key)) return kErrorSuccess;
  return handles_.Remove(key.value) ? kErrorSuccess : kErrorInvalidHandle;
}

WinError LabRegistry::EnumKey(HKey key, uint32_t index, std::string& name) {
  Entry entry;
  if (const WinError error = Use(key, LabCall::kRegistryEnum, kKeyEnumerateSubKeys, entry)) return error;
  return entry.key->EnumSubKey(index, name);
}

WinError LabRegistry::EnumValue(HKey key, uint32_t index, RegValue& value) {
  Entry entry;
  if (const WinError error = Use(key, LabCall::kRegistryEnum, kKeyQueryValue, entry)) return error;
  if (const WinError error = entry.key->EnumValue(index, value)) return error;
  value.data = StoredToAnsi(value.data);
  return kErrorSuccess;
}

WinError LabRegistry::QueryInfoKey(HKey key, RegKeyInfo& info) {
  Entry entry;
  if (const WinError error = Use(key, LabCall::kRegistryEnum, kKeyQueryValue, entry)) return error;
  return entry.key->QueryInfo(info);
}

WinError LabRegistry::QueryValue(HKey key, std::string_view valueName, RegData& data) {
  Entry entry;
  if (const WinError error = Use(key, LabCall::kRegistryQuery, kKeyQueryValue, entry)) return error;
  RegValue value;
  if (const WinError error = entry.key->QueryValue(valueName, value)) return error;
  data = StoredToAnsi(value.data);
  return kErrorSuccess;
}

WinError LabRegistry::SetValue(HKey key, std::string_view valueName, const RegData& data) {
  Entry entry;
  if (const WinError error = Use(key, LabCall::kRegistryWrite, kKeySetValue, entry)) return error;
  uint32_t generation = 0;
  const RegKey root = world_->WritableRegistryRoot(*entry.machine, generation);
  RegKey target;
  if (const WinError error = platform::OpenKey(root, entry.path, target)) return error;
  return target->SetValue(RegValue{std::string(valueName), AnsiToStored(data)});
}

std::string LabRegistry::ComputerName() const { return world_->model().local.computer; }

}  // namespace platform::lab
