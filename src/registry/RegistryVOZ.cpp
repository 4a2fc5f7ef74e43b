#include "registry/RegistryVOZ.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Format.h"
#include "base/LastError.h"
#include "platform/RegName.h"
#include "platform/Security.h"
#include "registry/TVozRegistry.h"

namespace registry {

using platform::HKey;
using platform::WinError;

namespace {

// The path the LogonUI failure names: the two parts the recorded text joins.
constexpr char kLogonUiReportedParent[] = "..";
constexpr char kLogonUiReportedKey[] = "Windows\\CurrentVersion\\Authentication\\LogonUI";

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return platform::RegNameFold(text).find(platform::RegNameFold(part)) != std::string::npos;
}

// A whole decimal number, else 0.
unsigned NumberOrZero(std::string_view text) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc{} && end == text.data() + text.size() ? number : 0;
}

int RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  double rounded = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded += 1.0;
  return static_cast<int>(rounded);
}

// A read-only registry object on HKEY_LOCAL_MACHINE of the machine (connected when remote).
bool ConnectLocalMachine(TVozRegistry& registry, std::string_view machine) {
  registry.SetRootKey(platform::kHkeyLocalMachine);
  return registry.Connect(machine);
}

}  // namespace

WinError ConnectRegistryRaw(const RegistryContext& context, std::string_view machine, HKey root, HKey& result) {
  const std::string unc = MachineToUnc(machine);
  const std::string_view name = IsLocalMachine(context, unc) ? std::string_view{} : std::string_view{unc};
  return context.registry().ConnectRegistry(name, root, result, context.callTimeout());
}

bool CanConnectRegistry(const RegistryContext& context, std::string_view machine) {
  HKey root{};
  const WinError code = ConnectRegistryRaw(context, machine, platform::kHkeyLocalMachine, root);
  if (code != platform::kErrorSuccess) {
    base::RecordError(code);
    return false;
  }
  context.registry().CloseKey(root);
  return true;
}

bool HasWow6432Node(const RegistryContext& context, HKey root) {
  HKey key{};
  if (context.registry().OpenKey(root, kWow6432NodeKey, platform::kKeyRead, key) != platform::kErrorSuccess)
    return false;
  context.registry().CloseKey(key);
  return true;
}

bool ReadWindowsVersion(const RegistryContext& context, HKey localMachine, WindowsVersion& version) {
  version = WindowsVersion{};
  TVozRegistry registry(context, platform::kKeyRead);
  registry.SetRootKey(localMachine);
  if (!registry.OpenKeyReadOnly(kWindowsNtCurrentVersionKey)) return false;
  std::string text;
  registry.ReadStringEX(kCurrentVersionValue, text);
  const size_t dot = text.find('.');
  version.major = NumberOrZero(std::string_view(text).substr(0, dot));
  if (dot != std::string::npos) version.minor = NumberOrZero(std::string_view(text).substr(dot + 1));
  return true;
}

bool LastLoggedOnUser(const RegistryContext& context, std::string_view machine, std::string& user,
                      std::string& domain) {
  user.clear();
  domain.clear();
  TVozRegistry registry(context, platform::kKeyRead);
  if (!ConnectLocalMachine(registry, machine)) return false;
  if (HasWow6432Node(context, registry.RootKey())) registry.SetAccess(registry.Access() | platform::kKeyWow64_64Key);

  WindowsVersion version;
  ReadWindowsVersion(context, registry.RootKey(), version);
  if (version.major == 6 && version.minor <= 1) {
    if (const WinError code = registry.OpenKeyReadOnlyCode(kLogonUiKey)) {
      if (code == platform::kErrorFileNotFound)
        base::RecordErrorText(base::Format(kRegistryKeyCannotBeOpened, kLogonUiReportedParent, kLogonUiReportedKey));
      else
        base::RecordError(code);  // a refusal or a lost machine names itself
      return false;
    }
    std::string samUser;
    if (!registry.ReadStringEX(kLastLoggedOnSamUserValue, samUser)) {
      if (!registry.ValueExists(kLastLoggedOnSamUserValue))
        base::RecordErrorText(
            base::Format(kRegistryValueDoesNotExist, registry.CurrentPath().c_str(), kLastLoggedOnSamUserValue));
      return false;
    }
    const size_t slash = samUser.find('\\');
    domain = samUser.substr(0, slash);
    if (slash != std::string::npos) user = samUser.substr(slash + 1);
    return true;
  }

  bool found = false;
  const WinError code = registry.OpenKeyReadOnlyCode(kWinlogonKey);
  if (code == platform::kErrorSuccess) {
    const bool hasUser = registry.ReadStringEX(kDefaultUserNameValue, user);
    const bool hasDomain = registry.ReadStringEX(kDefaultDomainNameValue, domain);
    found = hasUser && hasDomain;
  } else if (code != platform::kErrorFileNotFound) {
    base::RecordError(code);  // a refusal or a lost machine names itself
    return false;
  }
  if (!found) base::RecordErrorText(kNoDefaultUserDomain);
  return found;
}

bool UserHiveLoaded(const RegistryContext& context, std::string_view machine, std::string_view keyName) {
  HKey users{};
  WinError code = ConnectRegistryRaw(context, machine, platform::kHkeyUsers, users);
  if (code != platform::kErrorSuccess) {
    base::RecordError(code);
    return false;
  }
  HKey key{};
  code = context.registry().OpenKey(users, keyName, platform::kKeyRead, key);
  if (code == platform::kErrorSuccess)
    context.registry().CloseKey(key);
  else if (code != platform::kErrorFileNotFound)
    base::RecordError(code);
  context.registry().CloseKey(users);
  return code == platform::kErrorSuccess;
}

bool LoadedUserProfiles(const RegistryContext& context, std::string_view machine, std::vector<std::string>& sids) {
  sids.clear();
  std::vector<std::string> names;
  {
    TVozRegistry users(context, platform::kKeyRead);
    users.SetRootKey(platform::kHkeyUsers);
    if (users.Connect(machine) && users.OpenKeyReadOnly("")) names = users.GetKeyNames();
  }
  if (names.empty()) return false;

  TVozRegistry profiles(context, platform::kKeyRead);
  if (!ConnectLocalMachine(profiles, machine) || !profiles.OpenKeyReadOnly(kProfileListKey)) return false;
  for (const std::string& name : names) {
    if (IsUserSid(name, true) && profiles.KeyExists(name)) sids.push_back(name);
  }
  return !sids.empty();
}

bool IsUserSid(std::string_view keyName, bool strict) {
  if (ContainsNoCase(keyName, ".default") || ContainsNoCase(keyName, "classes") || !keyName.starts_with("S-"))
    return false;
  const auto parts = static_cast<long>(std::count(keyName.begin(), keyName.end(), '-')) - 2;
  return parts >= (strict ? 5 : 1) && parts <= 32;
}

bool PhysicalMemoryMB(const RegistryContext& context, std::string_view machine, int& megabytes) {
  TVozRegistry registry(context, platform::kKeyRead);
  if (!ConnectLocalMachine(registry, machine) || !registry.OpenKeyReadOnly(kPhysicalMemoryKey)) return false;
  std::vector<uint8_t> data;
  int64_t size = 0;
  platform::RegType type = 0;
  // A missing map gives no figure at all (not the 16 MB the formula would make of it).
  if (!registry.ReadBinaryEx(kPhysicalMemoryValue, data, size, type)) return false;
  const size_t used = std::min(static_cast<size_t>(size & 0xFFFF), data.size());
  if (used == 0) return true;
  uint32_t sum = 0;
  if (used >= 4) {
    for (size_t i = 0; i < 4; ++i) sum |= static_cast<uint32_t>(data[used - 4 + i]) << (8 * i);
  }
  megabytes = RoundHalfToEven(sum / 1024.0 / 1024.0 + 16 + 0.5);
  return true;
}

bool MachineKind(const RegistryContext& context, std::string_view machine, std::string& kind) {
  TVozRegistry registry(context, platform::kKeyRead);
  if (!ConnectLocalMachine(registry, machine) || !registry.OpenKeyReadOnly(kPcmciaKey)) return false;
  int32_t start = -1;
  if (registry.ReadIntegerEX(kPcmciaStartValue, start) && start == 0) {
    kind = kMachineKindLaptop;
    return true;
  }
  std::string productType;
  if (!registry.OpenKeyReadOnly(std::string("\\") + kProductOptionsKey) ||
      !registry.ReadStringEX(kProductTypeValue, productType))
    return false;
  kind = platform::RegNameEquals(productType, kWorkstationProductType) ? kMachineKindWorkstation : kMachineKindServer;
  return true;
}

}  // namespace registry
