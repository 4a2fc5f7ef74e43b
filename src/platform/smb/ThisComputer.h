#pragma once
// Whether a machine name (plain or \\UNC) names the computer the tool runs on: empty, "."
// or its own name. This Linux machine serves none of Windows' RPC interfaces, so each
// service of the smb backend answers for it on its own.
#include <string_view>

#include "platform/RegName.h"

namespace platform::smb {

inline bool IsThisComputer(std::string_view machine, std::string_view computerName) {
  while (machine.starts_with('\\')) machine.remove_prefix(1);
  return machine.empty() || machine == "." || RegNameEquals(machine, computerName);
}

// The name without its leading backslashes.
inline std::string_view PlainMachine(std::string_view machine) {
  while (machine.starts_with('\\')) machine.remove_prefix(1);
  return machine;
}

}  // namespace platform::smb
