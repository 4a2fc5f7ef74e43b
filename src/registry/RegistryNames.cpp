#include "registry/RegistryNames.h"

#include <array>

namespace registry {

namespace {

struct RootName {
  platform::HKey key;
  std::string_view name;
};

constexpr std::array<RootName, 7> kRootTable{{
    {platform::kHkeyClassesRoot, "HKEY_CLASSES_ROOT"},
    {platform::kHkeyCurrentUser, "HKEY_CURRENT_USER"},
    {platform::kHkeyLocalMachine, "HKEY_LOCAL_MACHINE"},
    {platform::kHkeyUsers, "HKEY_USERS"},
    {platform::kHkeyPerformanceData, "HKEY_PERFORMANCE_DATA"},
    {platform::kHkeyCurrentConfig, "HKEY_CURRENT_CONFIG"},
    {kHkeyDynData, "HKEY_DYN_DATA"},
}};

}  // namespace

std::string MachineToUnc(std::string_view machine) {
  if (machine.empty()) return {};
  std::string unc(machine);
  while (unc.size() < 2 || unc[0] != '\\' || unc[1] != '\\') unc.insert(unc.begin(), '\\');
  return unc;
}

std::string StripUnc(std::string_view machine) {
  if (machine.starts_with("\\\\")) machine.remove_prefix(2);
  return std::string(machine);
}

std::string_view RootKeyName(platform::HKey root) {
  for (const RootName& entry : kRootTable) {
    if (entry.key == root) return entry.name;
  }
  return {};
}

bool IsRootKey(platform::HKey key) { return !RootKeyName(key).empty(); }

}  // namespace registry
