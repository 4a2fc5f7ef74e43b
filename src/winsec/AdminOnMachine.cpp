#include "winsec/AdminOnMachine.h"

#include <string>

#include "registry/RegistryContext.h"
#include "registry/RegistryVOZ.h"
#include "winsec/AccountLookup.h"
#include "winsec/DomainRole.h"
#include "winsec/GroupMembership.h"
#include "winsec/SidText.h"

namespace winsec {

bool IsAdminOnMachine(const platform::Network& network, std::string_view machine, platform::CallTimeout timeout) {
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

}  // namespace winsec
