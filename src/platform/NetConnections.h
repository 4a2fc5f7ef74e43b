#pragma once
// Network connections to other machines (WNetAddConnection2, WNetCancelConnection2) and
// the test whether a share such as \\MACHINE\ADMIN$ can be reached. A connection made with
// a user name and password is what a machine may demand before it lets the registry or
// its shares be used. Safe to call from any number of threads at once.
#include <optional>
#include <string>
#include <string_view>

#include "platform/CallTimeout.h"
#include "platform/WinError.h"

namespace platform {

class NetConnections {
 public:
  virtual ~NetConnections() = default;

  // WNetAddConnection2 to `remoteName` ("\\MACHINE" or "\\MACHINE\SHARE"), no local device.
  // No user: the calling account. No password: the default password; "" is an empty one.
  virtual WinError AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                                 const std::optional<std::string>& password, uint32_t flags = 0,
                                 CallTimeout timeout = kDefaultCallTimeout) = 0;
  // WNetCancelConnection2 without updating the profile; 2250 when there is no such connection.
  virtual WinError CancelConnection(std::string_view name, bool force) = 0;
  // 0 when `uncPath` (\\MACHINE\SHARE) is a directory that can be reached; otherwise why not
  // (53 no such machine, 67 no such share, 5 access denied, ...).
  virtual WinError ShareExists(std::string_view uncPath, CallTimeout timeout = kDefaultCallTimeout) = 0;
  // Where the backend logs on to machines with accounts of its own rather than as the
  // user running the tool: true with the account ("DOMAIN\name" or "name"; empty for an
  // anonymous session) that calls to `machine` log on with now. False where calls run as
  // that user, as on Windows.
  virtual bool LogonAccount(std::string_view /*machine*/, std::string& account) const {
    account.clear();
    return false;
  }
};

}  // namespace platform
