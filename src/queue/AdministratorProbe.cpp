#include "queue/AdministratorProbe.h"

#include <vector>

#include "base/LastError.h"
#include "winsec/TSelfRelativeSecurityDescriptorBuilder.h"

namespace queue {

namespace {

constexpr char kAdministratorsAccount[] = "ADMINISTRATORS";
constexpr char kSystemAccount[] = "SYSTEM";

}  // namespace

bool ProbeAdministratorAccess(registry::TVozRegistry& registry, platform::Security& security) {
  winsec::TSelfRelativeSecurityDescriptorBuilder builder(security);
  std::vector<uint8_t> descriptor;
  if (!builder.AddAllowedAccount(kAdministratorsAccount, platform::kKeyAllAccess) ||
      !builder.AddAllowedAccount(kSystemAccount, platform::kKeyAllAccess) || !builder.Build(descriptor)) {
    return false;
  }
  if (const platform::WinError code = registry.OpenKeyEx(kAdministratorProbeKey, true, descriptor);
      code != platform::kErrorSuccess) {
    registry.CloseRemoteRoot();
    base::RecordError(code);
    return false;
  }
  registry.CloseKey();
  if (const platform::WinError code = registry.registry().DeleteKey(registry.RootKey(), kAdministratorProbeKey);
      code != platform::kErrorSuccess) {
    registry.CloseRemoteRoot();
    base::RecordError(code);
    return false;
  }
  return true;
}

}  // namespace queue
