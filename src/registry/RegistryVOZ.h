#pragma once
// The registry layer's helpers: raw connections and facts read from a machine's registry
// (last logged-on user, loaded user hives, memory, machine kind), with the machine and
// root names (RegistryNames.h) and the local-machine test (RegistryContext.h) they build
// on. An empty machine name means the local computer. Failures are left in the last-error
// record; nothing here throws.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "registry/RegistryContext.h"
#include "registry/RegistryNames.h"

namespace registry {

inline constexpr char kWindowsNtCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr char kCurrentVersionValue[] = "CurrentVersion";
inline constexpr char kLogonUiKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication\\LogonUI";
inline constexpr char kLastLoggedOnSamUserValue[] = "LastLoggedOnSAMUser";
inline constexpr char kWinlogonKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
inline constexpr char kDefaultUserNameValue[] = "DefaultUserName";
inline constexpr char kDefaultDomainNameValue[] = "DefaultDomainName";
inline constexpr char kProfileListKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
inline constexpr char kWow6432NodeKey[] = "Software\\Wow6432Node";
inline constexpr char kPhysicalMemoryKey[] = "\\HARDWARE\\RESOURCEMAP\\System Resources\\Physical Memory";
inline constexpr char kPhysicalMemoryValue[] = ".Translated";
inline constexpr char kPcmciaKey[] = "SYSTEM\\CurrentControlSet\\Services\\Pcmcia";
inline constexpr char kPcmciaStartValue[] = "Start";
inline constexpr char kProductOptionsKey[] = "SYSTEM\\CurrentControlSet\\Control\\ProductOptions";
inline constexpr char kProductTypeValue[] = "ProductType";
inline constexpr char kWorkstationProductType[] = "WINNT";
inline constexpr char kHiveClassesSuffix[] = "_Classes";

inline constexpr char kMachineKindLaptop[] = "Laptop";
inline constexpr char kMachineKindWorkstation[] = "Workstation";
inline constexpr char kMachineKindServer[] = "Server";

// Recorded texts.
inline constexpr char kRegistryValueDoesNotExist[] = "The Registry Value \"%s\\%s\" does not exist";
inline constexpr char kRegistryKeyCannotBeOpened[] = "The registry key \"%s\\%s\" cannot be opened or does not exist.";
inline constexpr char kNoDefaultUserDomain[] = "No Default User/Domain name available.";

// RegConnectRegistry for `root` of the machine; a local name connects without a name.
platform::WinError ConnectRegistryRaw(const RegistryContext& context, std::string_view machine, platform::HKey root,
                                      platform::HKey& result);
// True when the machine's HKEY_LOCAL_MACHINE can be connected (the handle is closed again).
bool CanConnectRegistry(const RegistryContext& context, std::string_view machine);
// True when "Software\Wow6432Node" opens below the root.
bool HasWow6432Node(const RegistryContext& context, platform::HKey root);

// The Windows NT "CurrentVersion" below a machine's HKEY_LOCAL_MACHINE root (predefined or
// connected; it stays open): major and minor, each 0 when missing or not a number. False
// when the version key does not open.
struct WindowsVersion {
  unsigned major = 0;
  unsigned minor = 0;
};
bool ReadWindowsVersion(const RegistryContext& context, platform::HKey localMachine, WindowsVersion& version);

// The machine's last logged-on user: LogonUI's LastLoggedOnSAMUser on Windows 6.0 and 6.1,
// Winlogon's default user and domain on every other version.
bool LastLoggedOnUser(const RegistryContext& context, std::string_view machine, std::string& user, std::string& domain);
// True when `keyName` opens below the machine's HKEY_USERS.
bool UserHiveLoaded(const RegistryContext& context, std::string_view machine, std::string_view keyName);
// The SIDs of HKEY_USERS (in its order) that are account SIDs with a profile.
bool LoadedUserProfiles(const RegistryContext& context, std::string_view machine, std::vector<std::string>& sids);
// A SID-shaped name: begins with "S-", holds no ".default" or "classes" (in any case),
// and has 5..32 (strict) or 1..32 parts after the authority.
bool IsUserSid(std::string_view keyName, bool strict);

// The machine's memory in megabytes from the physical memory resource map. False when
// the machine or the map cannot be read; true without a figure for an empty map.
bool PhysicalMemoryMB(const RegistryContext& context, std::string_view machine, int& megabytes);
// kMachineKindLaptop, kMachineKindWorkstation or kMachineKindServer.
bool MachineKind(const RegistryContext& context, std::string_view machine, std::string& kind);

}  // namespace registry
