#pragma once
// The lab's service control managers: each machine's `services`, whose states change when
// a start request succeeds and stay changed while the lab runs.
#include <memory>

#include "platform/HandleTable.h"
#include "platform/ServiceControl.h"
#include "platform/lab/LabWorld.h"

namespace platform::lab {

class LabServiceControl final : public ServiceControl {
 public:
  explicit LabServiceControl(std::shared_ptr<LabWorld> world) : world_(std::move(world)) {}

  WinError OpenManager(std::string_view machine, uint32_t access, ScHandle& manager, CallTimeout timeout) override;
  WinError OpenService(ScHandle manager, std::string_view serviceName, uint32_t access, ScHandle& service) override;
  WinError QueryConfig(ScHandle service, ServiceConfig& config) override;
  WinError QueryStatus(ScHandle service, ServiceStatus& status) override;
  WinError Start(ScHandle service) override;
  WinError Close(ScHandle handle) override;

 private:
  struct Entry {
    LabWorld::Machine* machine = nullptr;
    std::optional<size_t> service;  // none: the manager itself
    CallTimeout timeout = kDefaultCallTimeout;
  };
  // The service behind a handle, after the call's delay and the fault of `call`.
  WinError UseService(ScHandle handle, LabCall call, Entry& entry);

  std::shared_ptr<LabWorld> world_;
  HandleTable<Entry> handles_;
};

}  // namespace platform::lab
