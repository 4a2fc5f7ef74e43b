#include "discovery/CurrentLoggedOnUser.h"

#include "base/Format.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryVOZ.h"
#include "winsec/CurrentUserHive.h"

namespace discovery {

std::string CurrentLoggedOnUserText(const registry::RegistryContext& context, std::string_view machine) {
  const std::string unc = registry::MachineToUnc(machine);
  std::string user;
  std::string domain;
  if (!registry::LastLoggedOnUser(context, unc, user, domain)) return kCurrentUserUnavailable;
  const std::string sid = winsec::CurrentUserHiveSid(context, unc);
  if (sid.empty()) return kCurrentUserUnavailable;
  return base::Format(kCurrentUserText, user.c_str(), "\r\n", domain.c_str(), "\r\n", sid.c_str());
}

}  // namespace discovery
