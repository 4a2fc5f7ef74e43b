#pragma once
// Whether the connected user may change a machine's registry: create a key under
// "Software" of its HKEY_LOCAL_MACHINE with a security descriptor that gives full access
// to the administrators and the system, then delete it again.
#include "platform/Security.h"
#include "registry/TVozRegistry.h"

namespace queue {

// The key the probe creates and deletes below the machine's HKEY_LOCAL_MACHINE.
inline constexpr char kAdministratorProbeKey[] =
    "Software\\{093335D4-182B-400F-BAD6-85AB762F0938-6EF1B0F8-C38E-49DA-B88B-509159551384}";

// `registry` has its root connected to the machine's HKEY_LOCAL_MACHINE. True when the key
// could be created and deleted; otherwise the reason is recorded and, when the key could
// not be created or deleted, the remote root closed.
bool ProbeAdministratorAccess(registry::TVozRegistry& registry, platform::Security& security);

}  // namespace queue
