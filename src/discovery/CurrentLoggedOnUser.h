#pragma once
// "Current logged on User": who last logged on to a machine, and whether that user's hive
// is loaded there now.
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "registry/RegistryContext.h"

namespace discovery {

inline constexpr char kCurrentUserText[] = " User: %s%s Domain: %s%s SID: %s";
inline constexpr char kCurrentUserUnavailable[] = "Unable to access current logged on user information!";

// The text the command shows for the machine (plain or \\UNC name). A stop request seen
// between its two rounds of calls to the machine gives nullopt.
std::optional<std::string> CurrentLoggedOnUserText(const registry::RegistryContext& context, std::string_view machine,
                                                   const std::stop_token& stop = {});

}  // namespace discovery
