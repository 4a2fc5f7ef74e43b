#include "platform/smb/SmbNetManagement.h"

#include <deque>

#include "platform/smb/ThisComputer.h"
#include "platform/rpc/NetlogonClient.h"
#include "platform/rpc/SamrClient.h"
#include "platform/rpc/SrvsvcClient.h"
#include "platform/rpc/WkssvcClient.h"

namespace platform::smb {
namespace {

constexpr std::string_view kBuiltinDomain = "Builtin";

// The handles a group lookup opened, closed when it ends whatever its answer.
class OpenHandles {
 public:
  explicit OpenHandles(rpc::SamrClient& client) : client_(client) {}
  ~OpenHandles() {
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
      if (*it != rpc::ContextHandle{}) client_.Close(*it);
  }
  OpenHandles(const OpenHandles&) = delete;
  OpenHandles& operator=(const OpenHandles&) = delete;
  rpc::ContextHandle& Add() { return handles_.emplace_back(); }

 private:
  rpc::SamrClient& client_;
  std::deque<rpc::ContextHandle> handles_;  // keeps the handles handed out where they are
};

}  // namespace

template <typename Call>
WinError SmbNetManagement::With(std::string_view server, const rpc::RpcInterface& iface, CallTimeout timeout,
                                Call call) {
  if (IsThisComputer(server, computerName_)) return kErrorNotSupported;
  const std::string_view plain = PlainMachine(server);
  std::shared_ptr<SmbLink> link;
  if (const WinError error = sessions_->Link(plain, iface, timeout, link)) return error;
  LinkTransport transport(*link, timeout, sessions_->StopToken());
  return call(transport);
}

WinError SmbNetManagement::RemoteTOD(std::string_view server, TimeOfDayInfo& info, CallTimeout timeout) {
  info = TimeOfDayInfo{};
  return With(server, rpc::kSrvsvcInterface, timeout,
              [&](rpc::RpcTransport& transport) { return rpc::SrvsvcClient(transport).RemoteTOD(info); });
}

WinError SmbNetManagement::WkstaTransportEnum(std::string_view server, std::vector<WkstaTransport>& transports,
                                              CallTimeout timeout) {
  transports.clear();
  return With(server, rpc::kWkssvcInterface, timeout,
              [&](rpc::RpcTransport& transport) { return rpc::WkssvcClient(transport).TransportEnum(transports); });
}

WinError SmbNetManagement::Groups(std::string_view server, std::string_view user, bool local, bool indirect,
                                  std::vector<std::string>& groups, CallTimeout timeout) {
  groups.clear();
  return With(server, rpc::kSamrInterface, timeout, [&](rpc::RpcTransport& transport) {
    rpc::SamrClient client(transport);
    OpenHandles open(client);
    rpc::ContextHandle& connection = open.Add();
    if (const WinError error = client.Connect(connection)) return error;
    // The machine's own accounts are those of the domain that is not "Builtin".
    std::vector<std::string> domains;
    if (const WinError error = client.EnumDomains(connection, domains)) return error;
    std::string accounts;
    for (const auto& name : domains)
      if (!RegNameEquals(name, kBuiltinDomain)) accounts = name;
    const size_t slash = user.find('\\');
    const std::string_view userDomain = slash == std::string_view::npos ? std::string_view(accounts) : user.substr(0, slash);
    const std::string_view userName = slash == std::string_view::npos ? user : user.substr(slash + 1);

    // Only accounts of a domain the machine keeps itself can be looked up here.
    rpc::Sid domainSid;
    if (const WinError error = client.LookupDomain(connection, userDomain, domainSid))
      return error == kErrorNoSuchDomain ? kNerrUserNotFound : error;
    rpc::ContextHandle& domain = open.Add();
    if (const WinError error = client.OpenDomain(connection, domainSid, domain)) return error;
    uint32_t rid = 0;
    if (const WinError error = client.LookupName(domain, userName, rid)) return error;
    rpc::ContextHandle& account = open.Add();
    if (const WinError error = client.OpenUser(domain, rid, account)) return error;
    std::vector<uint32_t> globalRids;
    if (const WinError error = client.GetGroupsForUser(account, globalRids)) return error;
    if (!local) return client.LookupRids(domain, globalRids, groups);

    // Aliases hold the account itself and, asked for, the global groups it is in.
    std::vector<rpc::Sid> members{domainSid.WithRid(rid)};
    if (indirect)
      for (const uint32_t group : globalRids) members.push_back(domainSid.WithRid(group));
    std::vector<std::string> aliasDomains{accounts, std::string(kBuiltinDomain)};
    for (const auto& name : aliasDomains) {
      rpc::Sid sid;
      if (const WinError error = client.LookupDomain(connection, name, sid)) return error;
      rpc::ContextHandle& aliases = open.Add();
      if (const WinError error = client.OpenDomain(connection, sid, aliases)) return error;
      std::vector<uint32_t> rids;
      if (const WinError error = client.GetAliasMembership(aliases, members, rids)) return error;
      std::vector<std::string> names;
      if (const WinError error = client.LookupRids(aliases, rids, names)) return error;
      for (auto& found : names)
        if (!found.empty()) groups.push_back(std::move(found));
    }
    return kErrorSuccess;
  });
}

WinError SmbNetManagement::UserGetLocalGroups(std::string_view server, std::string_view user, uint32_t flags,
                                              std::vector<std::string>& groups, CallTimeout timeout) {
  return Groups(server, user, true, (flags & kLgIncludeIndirect) != 0, groups, timeout);
}

WinError SmbNetManagement::UserGetGroups(std::string_view server, std::string_view user,
                                         std::vector<std::string>& groups, CallTimeout timeout) {
  return Groups(server, user, false, false, groups, timeout);
}

WinError SmbNetManagement::GetDCName(std::string_view server, std::string_view domain, std::string& dcName,
                                     CallTimeout timeout) {
  dcName.clear();
  if (IsThisComputer(server, computerName_)) return kNerrDCNotFound;
  const std::string_view plain = PlainMachine(server);  // this computer is in no Windows domain
  return With(server, rpc::kNetlogonInterface, timeout, [&](rpc::RpcTransport& transport) {
    return rpc::NetlogonClient(transport).GetDCName("\\\\" + std::string(plain), domain, dcName);
  });
}

}  // namespace platform::smb
