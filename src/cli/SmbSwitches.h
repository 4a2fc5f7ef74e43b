#pragma once
// The switches of the commands that reach real Windows machines over SMB (--smb): the
// account to use and where machines are. The password comes only from standard input.
#include <functional>
#include <vector>

#include "cli/Command.h"
#include "platform/Network.h"

namespace cli {

// --smb, --user, --address; to be listed among a command's switches.
std::vector<Param> SmbParams();

struct SmbBackend {
  platform::Network network;
  std::function<void()> stopCalls;  // ends the calls in progress (Ctrl+C)
};

// The smb backend as the switches describe it; reads the password of --user from standard
// input. Throws UsageError for a wrong switch and when this build has no smb backend.
SmbBackend OpenSmbBackend(const ArgList& args, Io& io);

}  // namespace cli
