#include "platform/smb/SmbNetConnections.h"

#include <algorithm>
#include <cctype>

#include "platform/RegName.h"
#include "platform/rpc/SrvsvcClient.h"
#include "platform/smb/SmbShareProbe.h"

namespace platform::smb {
namespace {

constexpr std::string_view kIpcShare = "IPC$";

// "\\MACHINE\SHARE\..." split; false when it names no machine.
bool SplitUnc(std::string_view unc, std::string& machine, std::string& share) {
  if (!unc.starts_with("\\\\")) return false;
  unc.remove_prefix(2);
  const size_t slash = unc.find('\\');
  machine = std::string(unc.substr(0, slash));
  share = slash == std::string_view::npos ? "" : std::string(unc.substr(slash + 1, unc.find('\\', slash + 1) - slash - 1));
  return !machine.empty();
}

std::string Cased(std::string text, int (*change)(int)) {
  std::transform(text.begin(), text.end(), text.begin(), [change](unsigned char c) { return static_cast<char>(change(c)); });
  return text;
}

// The connection's name as Windows lists it: upper case, no trailing backslash.
std::string ConnectionName(const std::string& machine, const std::string& share) {
  return Cased("\\\\" + machine + (share.empty() ? "" : "\\" + share), std::toupper);
}

bool SameAccount(const SmbLogin& a, const SmbLogin& b) {
  return RegNameEquals(a.domain, b.domain) && RegNameEquals(a.user, b.user);
}

}  // namespace

bool SmbNetConnections::Connected(const std::string& machineKey) const {
  return std::any_of(connections_.begin(), connections_.end(),
                     [&](const auto& entry) { return entry.second == machineKey; });
}

WinError SmbNetConnections::AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                                          const std::optional<std::string>& password, uint32_t /*flags*/,
                                          CallTimeout timeout) {
  std::string machine, share;
  if (!SplitUnc(remoteName, machine, share)) return kErrorBadNetName;
  // No user: the account the tool runs as; no password: that account's.
  SmbLogin login = sessions_->DefaultLogin();
  if (user) {
    const size_t slash = user->find('\\');
    login.domain = slash == std::string::npos ? "" : user->substr(0, slash);
    login.user = slash == std::string::npos ? *user : user->substr(slash + 1);
  }
  if (password) login.password = *password;
  const std::string key = Cased(machine, std::tolower);
  // One connection is made to a machine at a time, so that the account check below and
  // the connect are one step: two accounts added at once give one of them 1219.
  {
    std::unique_lock lock(mutex_);
    const std::stop_token stop = sessions_->StopToken();
    if (!addEnded_.wait_for(lock, stop, timeout, [&] { return !adding_.contains(key); }))
      return stop.stop_requested() ? kErrorCancelled : kErrorTimeout;
    adding_.insert(key);
  }
  WinError result;
  try {
    result = MakeConnection(machine, share, key, login, timeout);
  } catch (...) {
    EndAdding(key);
    throw;
  }
  EndAdding(key);
  return result;
}

void SmbNetConnections::EndAdding(const std::string& machineKey) {
  {
    std::lock_guard lock(mutex_);
    adding_.erase(machineKey);
  }
  addEnded_.notify_all();
}

WinError SmbNetConnections::MakeConnection(const std::string& machine, const std::string& share,
                                           const std::string& key, const SmbLogin& login, CallTimeout timeout) {
  std::string address;
  SmbLogin current;
  const bool hadOwn = sessions_->Reach(machine, address, current);
  {
    std::lock_guard lock(mutex_);
    // One account per machine: another one's connection stands in the way.
    if ((hadOwn || Connected(key)) && !SameAccount(current, login)) return kErrorSessionCredentialConflict;
  }
  if (const WinError error = sessions_->Connect(machine, login, rpc::kSrvsvcInterface, timeout)) return error;
  if (!share.empty() && !RegNameEquals(share, kIpcShare)) {
    if (const WinError error = ProbeShare(address, share, login, timeout, sessions_->StopToken())) {
      std::lock_guard lock(mutex_);
      if (!hadOwn && !Connected(key)) sessions_->Disconnect(machine);
      return error;
    }
  }
  std::lock_guard lock(mutex_);
  connections_[ConnectionName(machine, share)] = key;
  return kErrorSuccess;
}

WinError SmbNetConnections::CancelConnection(std::string_view name, bool /*force: no files are kept open*/) {
  std::string machine, share;
  if (!SplitUnc(name, machine, share)) return kErrorNotConnected;
  std::lock_guard lock(mutex_);
  const auto found = connections_.find(ConnectionName(machine, share));
  if (found == connections_.end()) return kErrorNotConnected;
  const std::string key = found->second;
  connections_.erase(found);
  // The machine's login goes with its last connection.
  if (!Connected(key)) sessions_->Disconnect(machine);
  return kErrorSuccess;
}

WinError SmbNetConnections::ShareExists(std::string_view uncPath, CallTimeout timeout) {
  std::string machine, share;
  if (!SplitUnc(uncPath, machine, share) || share.empty()) return kErrorBadNetName;
  std::string address;
  SmbLogin login;
  sessions_->Reach(machine, address, login);
  return ProbeShare(address, share, login, timeout, sessions_->StopToken());
}

bool SmbNetConnections::LogonAccount(std::string_view machine, std::string& account) const {
  std::string address;
  SmbLogin login;
  sessions_->Reach(machine, address, login);
  account = login.user.empty() || login.domain.empty() ? login.user : login.domain + "\\" + login.user;
  return true;
}

}  // namespace platform::smb
