#pragma once
// The service control manager of other machines over the svcctl pipe. A manager or service
// handle holds its machine's link, so the session stays while handles are open; each call
// keeps the time-out of its manager's opening and ends early on a stop request.
// This computer has no Windows services to offer: opening its manager fails with 50.
#include <memory>
#include <string>

#include "platform/HandleTable.h"
#include "platform/ServiceControl.h"
#include "platform/rpc/Ndr.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

class SmbServiceControl : public ServiceControl {
 public:
  SmbServiceControl(std::shared_ptr<SmbSessions> sessions, std::string computerName);

  WinError OpenManager(std::string_view machine, uint32_t access, ScHandle& manager, CallTimeout timeout) override;
  WinError OpenService(ScHandle manager, std::string_view serviceName, uint32_t access, ScHandle& service) override;
  WinError QueryConfig(ScHandle service, ServiceConfig& config) override;
  WinError QueryStatus(ScHandle service, ServiceStatus& status) override;
  WinError Start(ScHandle service) override;
  WinError Close(ScHandle handle) override;

  size_t OpenHandles() const { return handles_.Size(); }

 private:
  struct Entry {
    std::shared_ptr<SmbLink> link;
    rpc::ContextHandle handle{};
    CallTimeout timeout = kDefaultCallTimeout;
    bool manager = false;
  };

  // Runs `call` with a client on the link behind `handle`; 6 for a handle that is not open
  // or not of the kind the call takes.
  template <typename Call>
  WinError With(ScHandle handle, bool manager, Call call);

  const std::shared_ptr<SmbSessions> sessions_;
  const std::string computerName_;
  HandleTable<Entry> handles_;
};

}  // namespace platform::smb
