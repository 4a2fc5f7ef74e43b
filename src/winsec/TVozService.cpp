#include "winsec/TVozService.h"

#include "base/LastError.h"
#include "registry/RegistryVOZ.h"

namespace winsec {

TVozService::TVozService(platform::ServiceControl& services, std::string_view localComputer, std::string_view machine,
                         platform::CallTimeout timeout)
    : services_(services), machine_(registry::MachineToUnc(machine.empty() ? localComputer : machine)) {
  if (!Succeeded(services_.OpenManager(registry::StripUnc(machine_), platform::kScManagerAllAccess, manager_, timeout)))
    manager_ = {};
}

TVozService::~TVozService() {
  if (service_) services_.Close(service_);
  if (manager_) services_.Close(manager_);
}

bool TVozService::Succeeded(platform::WinError error) {
  errorCode_ = error;
  errorText_ = error == 0 ? std::string() : base::ErrorCodeText(error);
  return error == 0;
}

bool TVozService::Open(std::string_view serviceName) {
  serviceName_ = std::string(serviceName);
  config_ = {};
  if (service_) {
    services_.Close(service_);
    service_ = {};
  }
  if (!manager_) return false;  // the manager's own failure stays the reason
  if (!Succeeded(services_.OpenService(manager_, serviceName, platform::kServiceAllAccess, service_))) {
    service_ = {};
    return false;
  }
  platform::ServiceConfig config;
  if (const platform::WinError error = services_.QueryConfig(service_, config))
    base::RecordError(error);
  else
    config_ = std::move(config);
  return true;
}

uint32_t TVozService::QueryState() {
  if (!service_) return 0;
  platform::ServiceStatus status;
  if (!Succeeded(services_.QueryStatus(service_, status))) return 0;
  waitHint_ = status.waitHint;
  checkPoint_ = status.checkPoint;
  return status.currentState;
}

bool TVozService::Start() { return service_ && Succeeded(services_.Start(service_)); }

}  // namespace winsec
