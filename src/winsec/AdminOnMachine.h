#pragma once
// Whether the user is an administrator on a machine.
#include <string_view>

#include "platform/CallTimeout.h"
#include "platform/Network.h"

namespace winsec {

// Recorded when the connection to a machine logs on without an account.
inline constexpr char kAnonymousLogon[] = "The connection logs on anonymously: no account to have rights";

// True when the user is an administrator on `machine`. Where the backend logs on to the
// machine with an account of its own (platform::NetConnections::LogonAccount), that
// account is the user: IsAccountAdminOnMachine. Otherwise the user is the local computer's
// last logged-on user: the machine is a member of a domain, and the user's account on the
// local computer's domain controller is itself an administrator account or belongs (also
// through other groups) to an administrators group on the machine or on the controller.
// False for any failure; the reason is in the last-error record.
bool IsAdminOnMachine(const platform::Network& network, std::string_view machine,
                      platform::CallTimeout timeout = platform::kDefaultCallTimeout);

// True when `account` ("DOMAIN\name" or "name") is an administrator on `machine`: its SID
// there is an administrator's, or one of its groups there (also through other groups) is
// an administrators group. An account the machine does not know by its domain is taken
// for the machine's own account of that name, as a logon to it takes it.
bool IsAccountAdminOnMachine(const platform::Network& network, std::string_view machine, std::string_view account,
                             platform::CallTimeout timeout = platform::kDefaultCallTimeout);

}  // namespace winsec
