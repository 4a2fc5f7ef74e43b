#pragma once
// Whether a share of another machine is a directory its login may open, through Samba's
// SMB client library (libsmbclient): a tree connect and a listing of the share's root.
// libsmbclient waits for the network on its own and shares Samba's state with the RPC
// pipes, so each probe runs in a child process of its own, which a time-out or a stop
// request ends at once.
#include <stop_token>
#include <string>

#include "platform/CallTimeout.h"
#include "platform/WinError.h"
#include "platform/smb/SmbLink.h"

namespace platform::smb {

// 0 when \\address\share opens as a directory; else 53 (no such machine), 67 (no such
// share), 5 (access denied), 1326 (logon failure), 1460 (time-out) or 1223 (stop request).
WinError ProbeShare(const std::string& address, const std::string& share, const SmbLogin& login,
                    CallTimeout timeout, std::stop_token stop);

}  // namespace platform::smb
