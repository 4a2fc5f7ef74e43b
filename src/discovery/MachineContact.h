#pragma once
// Contacting one machine for the loaders and the one-machine refresh: connect its
// HKEY_LOCAL_MACHINE when the options ask for anything, set or clear the unreachable
// mark, open the Windows NT CurrentVersion key, collect the facts, close everything.
#include <cstdint>
#include <string_view>

#include "discovery/MachineFactsCollector.h"

namespace discovery {

struct ContactResult {
  uint32_t flags = dc::kName;  // the options with the unreachable mark decided
  MachineFacts facts;
};

// `alwaysConnect` connects also when the options hold bit 0 alone (the refresh does).
ContactResult ContactMachine(const CollectorServices& services, std::string_view machine, uint32_t options,
                             base::DateTime today, bool alwaysConnect = false);

}  // namespace discovery
