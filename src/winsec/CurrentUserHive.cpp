#include "winsec/CurrentUserHive.h"

#include "registry/RegistryVOZ.h"
#include "registry/TVozRegistry.h"
#include "winsec/AccountLookup.h"

namespace winsec {

std::string CurrentUserHiveSid(const registry::RegistryContext& context, std::string_view machine) {
  std::string user;
  std::string domain;
  if (!registry::LastLoggedOnUser(context, machine, user, domain)) return {};
  std::string sid;
  platform::Security* security = context.security();
  if (!security ||
      !AccountSidText(*security, context.localComputerName(), machine, domain + "\\" + user, sid, context.callTimeout()))
    return {};

  registry::WindowsVersion version;
  {
    registry::TVozRegistry hklm(context, platform::kKeyRead);
    hklm.SetRootKey(platform::kHkeyLocalMachine);
    if (hklm.Connect(machine)) registry::ReadWindowsVersion(context, hklm.RootKey(), version);
  }
  const std::string hiveKey = version.major == 4 ? sid : sid + registry::kHiveClassesSuffix;
  return registry::UserHiveLoaded(context, machine, hiveKey) ? sid : std::string{};
}

}  // namespace winsec
