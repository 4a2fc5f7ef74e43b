#pragma once
// The smb backend: real Windows machines over SMB and DCE/RPC, through Samba's client
// libraries. What it serves so far: the registry of other machines (winreg), their service
// control manager (svcctl), account lookups and primary domain (lsarpc), network
// connections and shares, the network management calls (time of day, transports, groups,
// domain controller), real ICMP echo and real name resolution, the network browser over
// the configured list (SmbNetEnum) and WMI that cannot be reached (SmbWmi).
#include <memory>

#include "platform/Network.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

struct SmbNetwork {
  Network network;
  // The sessions behind every service, for a stop request (StopCalls) and for tests.
  std::shared_ptr<SmbSessions> sessions;
};

// `local` is who and where the tool runs (this Linux machine and its user).
SmbNetwork MakeSmbNetwork(SmbOptions options, LocalIdentity local);

// This machine's name as Windows would show it (upper case, no domain part) and the user.
LocalIdentity ThisMachineIdentity();

}  // namespace platform::smb
