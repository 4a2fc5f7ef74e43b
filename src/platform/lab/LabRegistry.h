#pragma once
// The lab's registry calls: each machine's registry from its .reg files and hives, behind
// the connection gates (registry.access, a stopped RemoteRegistry service, a demanded
// credential), the machine's faults and its latency.
#include <memory>

#include "platform/HandleTable.h"
#include "platform/Registry.h"
#include "platform/lab/LabWorld.h"

namespace platform::lab {

class LabRegistry final : public Registry {
 public:
  explicit LabRegistry(std::shared_ptr<LabWorld> world) : world_(std::move(world)) {}

  WinError ConnectRegistry(std::string_view machine, HKey root, HKey& result, CallTimeout timeout) override;
  WinError OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) override;
  WinError CreateKey(HKey parent, std::string_view subKey, RegSam access, std::span<const uint8_t> securityDescriptor,
                     HKey& result, bool* created) override;
  WinError DeleteKey(HKey parent, std::string_view subKey) override;
  WinError CloseKey(HKey key) override;
  WinError EnumKey(HKey key, uint32_t index, std::string& name) override;
  WinError EnumValue(HKey key, uint32_t index, RegValue& value) override;
  WinError QueryInfoKey(HKey key, RegKeyInfo& info) override;
  WinError QueryValue(HKey key, std::string_view valueName, RegData& data) override;
  WinError SetValue(HKey key, std::string_view valueName, const RegData& data) override;
  std::string ComputerName() const override;

  size_t OpenHandles() const { return handles_.Size(); }

 private:
  struct Entry {
    LabWorld::Machine* machine = nullptr;
    std::string path;  // from the store's top: "HKEY_LOCAL_MACHINE\SOFTWARE"
    RegKey key;
    uint32_t generation = 0;
    RegSam access = kKeyAllAccess;
    CallTimeout timeout = kDefaultCallTimeout;
  };

  // The entry behind a handle with its key current, after the call's delay and fault;
  // 6 for a handle that is not open.
  WinError Use(HKey handle, LabCall call, RegSam needed, Entry& entry);
  WinError Resolve(HKey handle, Entry& entry);
  HKey Issue(Entry entry);

  std::shared_ptr<LabWorld> world_;
  HandleTable<Entry> handles_;
};

}  // namespace platform::lab
