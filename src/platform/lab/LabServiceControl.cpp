#include "platform/lab/LabServiceControl.h"

namespace platform::lab {

WinError LabServiceControl::OpenManager(std::string_view machineName, uint32_t /*access*/, ScHandle& manager,
                                        CallTimeout timeout) {
  manager = ScHandle{};
  LabWorld::Machine* machine = world_->FindSystem(machineName);
  if (machine == nullptr) return kRpcServerUnavailable;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  manager = ScHandle{handles_.Add(Entry{machine, std::nullopt, timeout})};
  return kErrorSuccess;
}

WinError LabServiceControl::OpenService(ScHandle manager, std::string_view serviceName, uint32_t /*access*/,
                                        ScHandle& service) {
  service = ScHandle{};
  const auto entry = handles_.Get(manager.value);
  if (!entry || entry->service) return kErrorInvalidHandle;
  if (const WinError error = world_->Delay(*entry->machine, entry->timeout)) return error;
  const auto index = world_->FindService(*entry->machine, serviceName);
  if (!index) return kErrorServiceDoesNotExist;
  if (world_->State(*entry->machine, *index) == ServiceState::kDenied) return kErrorAccessDenied;
  service = ScHandle{handles_.Add(Entry{entry->machine, index, entry->timeout})};
  return kErrorSuccess;
}

WinError LabServiceControl::UseService(ScHandle handle, LabCall call, Entry& entry) {
  auto found = handles_.Get(handle.value);
  if (!found || !found->service) return kErrorInvalidHandle;
  entry = *found;
  if (const WinError error = world_->Delay(*entry.machine, entry.timeout)) return error;
  return LabWorld::Fault(*entry.machine, call);
}

WinError LabServiceControl::QueryConfig(ScHandle service, ServiceConfig& config) {
  Entry entry;
  if (const WinError error = UseService(service, LabCall::kServiceQuery, entry)) return error;
  const std::string& name = entry.machine->traits().services[*entry.service].first;
  const ServiceState state = world_->State(*entry.machine, *entry.service);
  config = ServiceConfig{};
  config.serviceType = kServiceWin32ShareProcess;
  config.startType = state == ServiceState::kStoppedFails ? kServiceDisabled : kServiceAutoStart;
  config.binaryPathName = "C:\\Windows\\system32\\svchost.exe -k " + name;
  config.displayName = name;
  return kErrorSuccess;
}

WinError LabServiceControl::QueryStatus(ScHandle service, ServiceStatus& status) {
  Entry entry;
  if (const WinError error = UseService(service, LabCall::kServiceQuery, entry)) return error;
  status = ServiceStatus{};
  status.serviceType = kServiceWin32ShareProcess;
  const bool running = world_->State(*entry.machine, *entry.service) == ServiceState::kRunning;
  status.currentState = running ? kServiceRunning : kServiceStopped;
  status.controlsAccepted = running ? 1 : 0;  // SERVICE_ACCEPT_STOP
  return kErrorSuccess;
}

WinError LabServiceControl::Start(ScHandle service) {
  Entry entry;
  if (const WinError error = UseService(service, LabCall::kServiceStart, entry)) return error;
  return world_->StartService(*entry.machine, *entry.service);
}

WinError LabServiceControl::Close(ScHandle handle) {
  return handles_.Remove(handle.value) ? kErrorSuccess : kErrorInvalidHandle;
}

}  // namespace platform::lab
