#include "discovery/CurrentLoggedOnUser.h"

#include "base/Format.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryVOZ.h"
#include "winsec/CurrentUserHive.h"

namespace discovery {

std::optional<std::string> CurrentLoggedOnUserText(const registry::RegistryContext& context, std::string_view machine,
                                                   const std::stop_token& stop) {
  const std::string unc = registry::MachineToUnc(machine);
  std::string user;
  std::string domain;
  if (!registry::LastLoggedOnUser(context, unc, user, domain)) return kCurrentUserUnavailable;
  if (stop.stop_requested()) return std::nullopt;
  const std::string sid = winsec::CurrentUserHiveSid(context, unc);
  if (sid.empty()) return kCurrentUserUnavailable;
  return base::Format(kCurrentUserText, user.c_str(), "\r\n", domain.c_str(), "\r\n", sid.c_str());
}

}  // namespace discovery
