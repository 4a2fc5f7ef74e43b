#pragma once
// The network management calls of other machines over their RPC pipes: time of day
// (srvsvc), workstation transports (wkssvc), a user's groups (samr) and the domain
// controller (netlogon). Each call runs on the machine's link of its SmbSessions, with
// the call's time-out and the sessions' stop request. This computer is no Windows machine:
// it has no domain controller (2453) and serves none of the other calls (50).
#include <memory>
#include <string>

#include "platform/NetManagement.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

class SmbNetManagement final : public NetManagement {
 public:
  SmbNetManagement(std::shared_ptr<SmbSessions> sessions, std::string computerName)
      : sessions_(std::move(sessions)), computerName_(std::move(computerName)) {}

  WinError RemoteTOD(std::string_view server, TimeOfDayInfo& info, CallTimeout timeout) override;
  WinError WkstaTransportEnum(std::string_view server, std::vector<WkstaTransport>& transports,
                              CallTimeout timeout) override;
  WinError UserGetLocalGroups(std::string_view server, std::string_view user, uint32_t flags,
                              std::vector<std::string>& groups, CallTimeout timeout) override;
  WinError UserGetGroups(std::string_view server, std::string_view user, std::vector<std::string>& groups,
                         CallTimeout timeout) override;
  WinError GetDCName(std::string_view server, std::string_view domain, std::string& dcName,
                     CallTimeout timeout) override;

 private:
  // Runs `call` with a transport on `server`'s link for `iface`; 50 for this computer.
  template <typename Call>
  WinError With(std::string_view server, const rpc::RpcInterface& iface, CallTimeout timeout, Call call);
  // The groups of `user` on `server`: its aliases (local) or its global groups.
  WinError Groups(std::string_view server, std::string_view user, bool local, bool indirect,
                  std::vector<std::string>& groups, CallTimeout timeout);

  const std::shared_ptr<SmbSessions> sessions_;
  const std::string computerName_;
};

}  // namespace platform::smb
