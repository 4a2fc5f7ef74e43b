#include "winsec/DomainRole.h"

#include <exception>

#include "base/LastError.h"
#include "base/Log.h"
#include "platform/RegName.h"

namespace winsec {

bool MachineRole(platform::Security& security, std::string_view localComputer, std::string_view machine,
                 int& role, std::string& domainName, platform::CallTimeout timeout) {
  std::string_view name = machine.empty() ? localComputer : machine;
  while (name.starts_with('\\')) name.remove_prefix(1);
  platform::PrimaryDomainInfo info;
  if (const platform::WinError error = security.QueryPrimaryDomain(name, info, timeout)) {
    base::RecordError(error);
    try {
      base::LogLastError();
    } catch (const std::exception&) {
      // A log that cannot be written costs only its line; the reason stays recorded.
    }
    return false;
  }
  if (info.sid)
    role = kMachineRoleDomainMember;
  else if (platform::RegNameEquals(info.name, name))
    role = kMachineRoleOwnDomain;
  else
    role = kMachineRoleOther;
  domainName = std::move(info.name);
  return true;
}

bool IsDomainMember(platform::Security& security, std::string_view localComputer, std::string_view machine,
                    platform::CallTimeout timeout) {
  int role = kMachineRoleOther;
  std::string domain;
  return MachineRole(security, localComputer, machine, role, domain, timeout) && role == kMachineRoleDomainMember;
}

bool PrimaryDCName(platform::NetManagement& netManagement, std::string& dcName, platform::CallTimeout timeout) {
  std::string name;
  if (const platform::WinError error = netManagement.GetDCName("", "", name, timeout)) {
    base::RecordError(error);
    return false;
  }
  dcName = std::move(name);
  return true;
}

}  // namespace winsec
