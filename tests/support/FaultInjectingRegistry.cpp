/*
 * Each call here first asks the fault table about its kind and returns a non-zero code at once;
 * otherwise it forwards its arguments to the inner registry and returns that answer. Connections
 * pass a second check, by machine, against a map guarded by the mutex. Calls that hand out a key
 * empty the result before any check, so a caller that overlooks an injected failure finds no stale
 * handle there.
 */
#include "support/FaultInjectingRegistry.h"

#include "platform/RegName.h"

namespace testsupport {

using namespace platform;

namespace {

// Drops every leading backslash before folding, so \\HOST and HOST give one key.
std::string MachineKey(std::string_view machine) {
  while (machine.starts_with("\\")) machine.remove_prefix(1);
  return RegNameFold(machine);
}

}  // namespace

void FaultInjectingRegistry::FailConnect(std::string_view machine, WinError code) {
  std::lock_guard lock(mutex_);
  // Success is erased, not stored: ConnectRegistry takes mere presence in the map as a refusal and
  // returns the stored code unchecked.
  if (code == kErrorSuccess) {
    refused_.erase(MachineKey(machine));
  } else {
    refused_[MachineKey(machine)] = code;
  }
}

WinError FaultInjectingRegistry::ConnectRegistry(std::string_view machine, HKey root, HKey& result,
                                                 CallTimeout timeout) {
  result = HKey{};
  if (const WinError code = Fault(Call::kConnect)) return code;
  {
    // The lock ends with this block, before the inner call, so a slow connection does not hold up
    // FailConnect.
    std::lock_guard lock(mutex_);
    if (const auto it = refused_.find(MachineKey(machine)); it != refused_.end()) return it->second;
  }
  return inner_->ConnectRegistry(machine, root, result, timeout);
}

WinError FaultInjectingRegistry::OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) {
  result = HKey{};
  if (const WinError code = Fault(Call::kOpen)) return code;
  return inner_->OpenKey(parent, subKey, access, result);
}

WinError FaultInjectingRegistry::CreateKey(HKey parent, std::string_view subKey, RegSam access,
                                           std::span<const uint8_t> securityDescriptor, HKey& result, bool* created) {
  result = HKey{};
  // On an injected failure the created flag is not written.
  if (const WinError code = Fault(Call::kCreate)) return code;
  return inner_->CreateKey(parent, subKey, access, securityDescriptor, result, created);
}

WinError FaultInjectingRegistry::DeleteKey(HKey parent, std::string_view subKey) {
  if (const WinError code = Fault(Call::kDelete)) return code;
  return inner_->DeleteKey(parent, subKey);
}

WinError FaultInjectingRegistry::EnumKey(HKey key, uint32_t index, std::string& name) {
  if (const WinError code = Fault(Call::kEnum)) return code;
  return inner_->EnumKey(key, index, name);
}

WinError FaultInjectingRegistry::EnumValue(HKey key, uint32_t index, RegValue& value) {
  if (const WinError code = Fault(Call::kEnum)) return code;
  return inner_->EnumValue(key, index, value);
}

WinError FaultInjectingRegistry::QueryInfoKey(HKey key, RegKeyInfo& info) {
  if (const WinError code = Fault(Call::kEnum)) return code;
  return inner_->QueryInfoKey(key, info);
}

WinError FaultInjectingRegistry::QueryValue(HKey key, std::string_view valueName, RegData& data) {
  if (const WinError code = Fault(Call::kQuery)) return code;
  return inner_->QueryValue(key, valueName, data);
}

WinError FaultInjectingRegistry::SetValue(HKey key, std::string_view valueName, const RegData& data) {
  if (const WinError code = Fault(Call::kSet)) return code;
  return inner_->SetValue(key, valueName, data);
}

}  // namespace testsupport
