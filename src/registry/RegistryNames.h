#pragma once
// The names the registry layer speaks in: machine names plain and in \\UNC form, and the
// predefined roots' names. Below RegistryContext and TVozRegistry, which both need them.
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace registry {

// The root handle of HKEY_DYN_DATA, the one predefined root the platform does not name.
inline constexpr platform::HKey kHkeyDynData{0x80000006};

// Prepends backslashes until the name begins with two; an empty name stays empty.
std::string MachineToUnc(std::string_view machine);
// Removes two leading backslashes when both are there.
std::string StripUnc(std::string_view machine);

// The root table's name of a predefined root ("HKEY_LOCAL_MACHINE", ... "HKEY_DYN_DATA");
// empty for any other handle, which is one a connection returned.
std::string_view RootKeyName(platform::HKey root);
bool IsRootKey(platform::HKey key);

}  // namespace registry
