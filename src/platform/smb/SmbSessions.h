#pragma once
// The links the smb backend keeps open, one per machine and interface, as Windows' own
// redirector keeps one session per server: opening a key costs one call, not a new
// session. Which account a machine is reached as is its connection's login (the one an
// alternate credential adds) or else the default account. A link no handle holds any more
// is closed after the idle time.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "platform/NetworkList.h"
#include "platform/smb/SmbLink.h"

namespace platform::smb {

struct SmbOptions {
  SmbLogin defaultLogin;
  // Machine names to the addresses they are reached at (names not listed are resolved).
  std::map<std::string, std::string> addresses;
  // The machines, domains and address ranges the network browser lists.
  NetworkList list;
  std::chrono::milliseconds idleTime{30000};
};

class SmbSessions {
 public:
  explicit SmbSessions(SmbOptions options);
  ~SmbSessions();

  // The open link to `machine` (plain or \\UNC) for `iface`, opened when there is none or
  // the one there broke.
  WinError Link(std::string_view machine, const rpc::RpcInterface& iface, CallTimeout timeout,
                std::shared_ptr<SmbLink>& link);
  // Opens a link as `login` and, when that works, makes `login` the machine's account;
  // its links opened as another account are dropped.
  WinError Connect(std::string_view machine, const SmbLogin& login, const rpc::RpcInterface& iface,
                   CallTimeout timeout);
  // Forgets the machine's own account and its links; false when it had none.
  bool Disconnect(std::string_view machine);
  // Where `machine` is reached and as whom (its own account, else the default one); false
  // when it has no account of its own.
  bool Reach(std::string_view machine, std::string& address, SmbLogin& login) const;
  // The account of machines without one of their own.
  const SmbLogin& DefaultLogin() const { return options_.defaultLogin; }

  // What every call waits on besides its time-out.
  std::stop_token StopToken() const;
  // Ends the calls in progress (they fail with 1223); later calls run as usual.
  void StopCalls();

  size_t OpenLinks() const;

 private:
  static std::string Key(std::string_view machine);
  std::string Address(const std::string& key) const;
  void CloseIdle(std::stop_token stop);

  const SmbOptions options_;
  mutable std::mutex mutex_;
  std::map<std::string, SmbLogin> logins_;                          // by machine
  std::map<std::string, std::shared_ptr<SmbLink>> links_;           // by machine and pipe
  std::stop_source stop_;
  std::condition_variable_any idleWake_;
  std::jthread idleCloser_;
};

}  // namespace platform::smb
