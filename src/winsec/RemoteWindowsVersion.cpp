#include "winsec/RemoteWindowsVersion.h"

#include "base/LastError.h"
#include "registry/TVozRegistry.h"

namespace winsec {

namespace {

bool ReadOnRoot(const registry::RegistryContext& context, platform::HKey localMachine,
                registry::WindowsVersion& version) {
  if (registry::ReadWindowsVersion(context, localMachine, version)) return true;
  base::RecordError(base::kErrorRegistryKeyUnreadable);
  return false;
}

}  // namespace

int WindowsVersionCode(unsigned major, unsigned minor) {
  switch (major) {
    case 3: return kWindowsNT3;
    case 4: return kWindowsNT4;
    case 5:
      if (minor == 0) return kWindows2000;
      if (minor == 1) return kWindowsXP;
      if (minor == 2) return kWindows2003;
      return kWindowsUnknown;
    case 6:
      if (minor == 0) return kWindowsVista;
      if (minor == 1) return kWindows7;
      return kWindowsUnknown;
    default: return kWindowsUnknown;
  }
}

bool ReadRemoteWindowsVersion(const registry::RegistryContext& context, std::string_view machine,
                              registry::WindowsVersion& version) {
  version = {};
  registry::TVozRegistry registry(context, platform::kKeyRead);
  registry.SetRootKey(platform::kHkeyLocalMachine);
  // The destructor closes a connected root.
  return registry.Connect(registry::MachineToUnc(machine)) && ReadOnRoot(context, registry.RootKey(), version);
}

bool RemoteWindowsVersion(const registry::RegistryContext& context, std::string_view machine, int& code) {
  registry::WindowsVersion version;
  const bool read = ReadRemoteWindowsVersion(context, machine, version);
  code = read ? WindowsVersionCode(version.major, version.minor) : kWindowsUnknown;
  return read;
}

bool RemoteWindowsVersion(const registry::RegistryContext& context, platform::HKey localMachine, int& code) {
  registry::WindowsVersion version;
  const bool read = ReadOnRoot(context, localMachine, version);
  code = read ? WindowsVersionCode(version.major, version.minor) : kWindowsUnknown;
  return read;
}

}  // namespace winsec
