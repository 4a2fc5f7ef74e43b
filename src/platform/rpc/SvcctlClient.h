#pragma once
// The client side of the service control manager protocol (the svcctl interface, MS-SCMR):
// the calls that open the manager and a service, read its configuration and status, and
// start it. Answers are the server's Win32 codes as they come (1060 no such service, 1056
// already running, 5 access denied, ...).
#include <string_view>

#include "platform/ServiceControl.h"
#include "platform/rpc/Ndr.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kSvcctlInterface{"svcctl", "367abb81-9844-35f1-ad32-98f038001003", 2, 0};

class SvcctlClient {
 public:
  explicit SvcctlClient(RpcTransport& transport) : transport_(transport) {}

  // The active database of the machine the pipe leads to.
  WinError OpenManager(uint32_t access, ContextHandle& manager);
  WinError OpenService(const ContextHandle& manager, std::string_view serviceName, uint32_t access,
                       ContextHandle& service);
  WinError QueryConfig(const ContextHandle& service, ServiceConfig& config);
  WinError QueryStatus(const ContextHandle& service, ServiceStatus& status);
  WinError Start(const ContextHandle& service);
  WinError Close(const ContextHandle& handle);

 private:
  RpcTransport& transport_;
};

}  // namespace platform::rpc
