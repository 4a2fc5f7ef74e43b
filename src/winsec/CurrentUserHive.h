#pragma once
// Another machine's HKEY_CURRENT_USER: the hive of its last logged-on user, below HKEY_USERS.
#include <string>
#include <string_view>

#include "registry/RegistryContext.h"

namespace winsec {

// The SID text of the machine's last logged-on user when that user's hive is loaded; empty
// otherwise. The account's SID comes from the machine's account lookup.
std::string CurrentUserHiveSid(const registry::RegistryContext& context, std::string_view machine);

}  // namespace winsec
