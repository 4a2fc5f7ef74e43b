#include "platform/Registry.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

struct RootName {
  HKey key;
  std::string_view name;
  std::string_view shortName;
};

constexpr std::array<RootName, 6> kRoots{{
    {kHkeyClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {kHkeyCurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {kHkeyLocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {kHkeyUsers, "HKEY_USERS", "HKU"},
    {kHkeyPerformanceData, "HKEY_PERFORMANCE_DATA", "HKPD"},
    {kHkeyCurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
}};

bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool IsPredefinedKey(HKey key) {
  return std::any_of(kRoots.begin(), kRoots.end(), [key](const RootName& r) { return r.key == key; });
}

std::string_view PredefinedKeyName(HKey key) {
  for (const auto& r : kRoots) {
    if (r.key == key) return r.name;
  }
  return {};
}

HKey PredefinedKeyFromName(std::string_view name) {
  for (const auto& r : kRoots) {
    if (SameText(name, r.name) || SameText(name, r.shortName)) return r.key;
  }
  return HKey{};
}

WinError Registry::EnumValueName(HKey key, uint32_t index, std::string& name) {
  RegValue value;
  const WinError error = EnumValue(key, index, value);
  if (error == kErrorSuccess) name = std::move(value.name);
  return error;
}

}  // namespace platform
