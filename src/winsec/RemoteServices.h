#pragma once
// Asking a machine whether a service runs, and to start one, through its service control
// manager. Each call opens and closes its own handles; failures are left in the
// last-error record, nothing throws.
#include <optional>
#include <string_view>

#include "platform/CallTimeout.h"
#include "platform/Network.h"
#include "platform/WinError.h"

namespace winsec {

inline constexpr char kRemoteRegistryService[] = "RemoteRegistry";

// True when the service runs on `machine` (plain or \\UNC; empty: the local computer).
// False when it is in another state, or (recorded) cannot be reached, opened or queried.
bool IsServiceRunning(const platform::Network& network, std::string_view machine, std::string_view serviceName,
                      platform::CallTimeout timeout = platform::kDefaultCallTimeout);
// The same as the machine's service manager answers it: true running, false in another
// state or not installed (1060); nullopt when the manager could not be reached, refused
// the caller or did not answer, which says nothing about the service. Failures are
// recorded as IsServiceRunning records them; `failure` gets the failing call's code.
std::optional<bool> QueryServiceRunning(const platform::Network& network, std::string_view machine,
                                        std::string_view serviceName, platform::WinError& failure,
                                        platform::CallTimeout timeout = platform::kDefaultCallTimeout);

// Codes of a machine that answered but refused the caller (access, logon or a conflicting
// credential): a failed registry read then says nothing about the Remote Registry service.
bool RefusesCaller(platform::WinError code);

// True when the machine's registry can be read remotely: Windows NT 4 always, Windows 2000
// and every later version when its "RemoteRegistry" service runs. False when the version
// cannot be read or is older or unknown.
bool IsRemoteRegistryRunning(const platform::Network& network, std::string_view machine,
                             platform::CallTimeout timeout = platform::kDefaultCallTimeout);
// The same, nullopt when the version was read but the service could not be asked
// (QueryServiceRunning; its code in `failure`).
std::optional<bool> QueryRemoteRegistryRunning(const platform::Network& network, std::string_view machine,
                                               platform::WinError& failure,
                                               platform::CallTimeout timeout = platform::kDefaultCallTimeout);

// Asks the machine to start the service and returns without waiting for it to run. True
// when the request was accepted; a failure (also "already running") is recorded.
bool StartRemoteService(const platform::Network& network, std::string_view machine, std::string_view serviceName,
                        platform::CallTimeout timeout = platform::kDefaultCallTimeout);

}  // namespace winsec
