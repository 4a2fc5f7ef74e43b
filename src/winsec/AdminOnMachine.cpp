#include "winsec/AdminOnMachine.h"

#include <string>

#include "base/LastError.h"
#include "platform/NetConnections.h"
#include "registry/RegistryContext.h"
#include "registry/RegistryVOZ.h"
#include "winsec/AccountLookup.h"
#include "winsec/DomainRole.h"
#include "winsec/GroupMembership.h"
#include "winsec/SidText.h"

namespace winsec {

bool IsAdminOnMachine(const platform::Network& network, std::string_view machine, platform::CallTimeout timeout) {
  if (std::string account; network.connections && network.connections->LogonAccount(machine, account))
    return IsAccountAdminOnMachine(network, machine, account, timeout);

  const registry::RegistryContext context(network, timeout);
  std::string user;
  std::string userDomain;
  if (!registry::LastLoggedOnUser(context, "", user, userDomain)) return false;

  const std::string& local = context.localComputerName();
  int role = kMachineRoleOther;
  std::string machineDomain;
  if (!MachineRole(*network.security, local, machine, role, machineDomain, timeout) ||
      role != kMachineRoleDomainMember)
    return false;

  std::string dc;
  if (!PrimaryDCName(*network.netManagement, dc, timeout)) return false;

  platform::Sid sid;
  std::string accountDomain;
  if (!FindAccountSid(*network.security, local, dc, user, kUserAccounts, sid, accountDomain, timeout)) return false;
  if (SidIsOfKind(sid, kRidKindAdministrators)) return true;

  return FindGroupOfKind(network, machine, accountDomain + "\\" + user, kRidKindAdministrators, timeout) ||
         FindGroupOfKind(network, dc, user, kRidKindAdministrators, timeout);
}

bool IsAccountAdminOnMachine(const platform::Network& network, std::string_view machine, std::string_view account,
                             platform::CallTimeout timeout) {
  if (account.empty()) {
    base::RecordErrorText(kAnonymousLogon);
    return false;
  }
  const std::string& local = network.local.computer;
  platform::Sid sid;
  std::string accountDomain;
  const size_t slash = account.find('\\');
  const std::string_view name = slash == std::string_view::npos ? account : account.substr(slash + 1);
  if (!FindAccountSid(*network.security, local, machine, account, kUserAccounts, sid, accountDomain, timeout) &&
      (slash == std::string_view::npos ||
       !FindAccountSid(*network.security, local, machine, name, kUserAccounts, sid, accountDomain, timeout)))
    return false;
  if (SidIsOfKind(sid, kRidKindAdministrators)) return true;
  return FindGroupOfKind(network, machine, accountDomain + "\\" + std::string(name), kRidKindAdministrators, timeout);
}

}  // namespace winsec
