#include "queue/AltCredentialConnect.h"

#include <exception>

#include "queue/AdministratorProbe.h"
#include "queue/NetConnection.h"
#include "registry/RegistryContext.h"
#include "registry/RegistryVOZ.h"
#include "registry/TVozRegistry.h"

namespace queue {

namespace {

// Read access plus setting values and creating keys: what the administrator probe needs.
constexpr platform::RegSam kProbeAccess = 0x2001F;

bool TryConnect(const platform::Network& network, registry::TVozRegistry& registry, std::string_view machine,
                bool skipAdminCheck, const AltConnectOptions& options) {
  registry.CloseRemoteRoot();
  registry.SetRootKey(platform::kHkeyLocalMachine);
  if (!registry.Connect(registry::MachineToUnc(machine))) return false;
  if (options.localSystemIsNt) return true;
  // Windows 6.0 is probed even when asked to skip the probe.
  registry::WindowsVersion version;
  if (skipAdminCheck && !(registry::ReadWindowsVersion(registry.context(), registry.RootKey(), version) &&
                          version.major == 6 && version.minor == 0)) {
    return true;
  }
  return ProbeAdministratorAccess(registry, *network.security);
}

}  // namespace

bool ConnectWithAltCredentials(const platform::Network& network, std::string_view machine,
                               const TAltCredentials& credentials, bool skipAdminCheck, int& usedIndex,
                               const AltConnectOptions& options) {
  usedIndex = -1;
  const registry::RegistryContext context(network, options.timeout);
  // The destructor closes a connected root: nobody uses it after the answer.
  registry::TVozRegistry registry(context, kProbeAccess);
  if (TryConnect(network, registry, machine, skipAdminCheck, options)) return true;
  for (size_t i = 0; i < credentials.size(); ++i) {
    CancelNetConnection(*network.connections, machine, true);
    std::string errorText;
    if (!AddNetConnection(*network.connections, machine, credentials[i].userName, credentials[i].password, 0,
                          errorText, options.timeout)) {
      continue;  // the reason is recorded; try the next credential
    }
    if (TryConnect(network, registry, machine, skipAdminCheck, options)) {
      usedIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool ApplyAltCredential(const platform::Network& network, std::string_view machine, std::string_view userName,
                        std::string_view password, bool skipAdminCheck, const AltConnectOptions& options) {
  try {
    const TAltCredentials credentials{{1, std::string(userName), std::string(password)}};
    int usedIndex = -1;
    if (ConnectWithAltCredentials(network, machine, credentials, skipAdminCheck, usedIndex, options)) return true;
    std::string errorText;
    return AddNetConnection(*network.connections, machine, userName, password, 0, errorText, options.timeout);
  } catch (const std::exception&) {
    return false;
  }
}

bool CancelAltCredential(const platform::Network& network, std::string_view machine) {
  CancelNetConnection(*network.connections, machine, true);
  return false;
}

}  // namespace queue
