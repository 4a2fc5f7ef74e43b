#include "platform/smb/SmbSessions.h"

#include <algorithm>
#include <cctype>

#include "platform/smb/ThisComputer.h"

namespace platform::smb {

SmbSessions::SmbSessions(SmbOptions options) : options_(std::move(options)) {
  idleCloser_ = std::jthread([this](std::stop_token stop) { CloseIdle(stop); });
}

SmbSessions::~SmbSessions() {
  idleCloser_.request_stop();
  idleCloser_.join();
  links_.clear();  // closes their pipes
  // An opening still under way (a machine slow to answer) is given a moment to end.
  SmbLink::AwaitClosed(std::chrono::seconds(2));
}

std::string SmbSessions::Key(std::string_view machine) {
  std::string key(PlainMachine(machine));
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

std::string SmbSessions::Address(const std::string& key) const {
  for (const auto& [name, address] : options_.addresses) {
    if (Key(name) == key) return address;
  }
  return key;
}

WinError SmbSessions::Link(std::string_view machine, const rpc::RpcInterface& iface, CallTimeout timeout,
                           std::shared_ptr<SmbLink>& link) {
  const std::string key = Key(machine);
  if (key.empty()) return kErrorBadNetPath;
  const std::string linkKey = key + '\\' + iface.pipe;
  SmbLogin login;
  std::stop_token stop;
  {
    std::lock_guard lock(mutex_);
    const auto it = links_.find(linkKey);
    if (it != links_.end() && it->second->Usable()) {
      link = it->second;
      return kErrorSuccess;
    }
    const auto own = logins_.find(key);
    login = own != logins_.end() ? own->second : options_.defaultLogin;
    stop = stop_.get_token();
  }
  // Opened without the lock: a machine that does not answer holds up no other.
  std::shared_ptr<SmbLink> opened;
  if (const WinError error = SmbLink::Open(Address(key), login, iface, timeout, stop, opened)) return error;
  std::lock_guard lock(mutex_);
  auto& slot = links_[linkKey];
  if (slot && slot->Usable()) {
    link = slot;  // another caller opened one meanwhile
  } else {
    slot = link = opened;
  }
  return kErrorSuccess;
}

WinError SmbSessions::Connect(std::string_view machine, const SmbLogin& login, const rpc::RpcInterface& iface,
                              CallTimeout timeout) {
  const std::string key = Key(machine);
  if (key.empty()) return kErrorBadNetPath;
  std::shared_ptr<SmbLink> opened;
  if (const WinError error = SmbLink::Open(Address(key), login, iface, timeout, StopToken(), opened)) return error;
  std::lock_guard lock(mutex_);
  logins_[key] = login;
  std::erase_if(links_, [&](const auto& entry) { return entry.first.starts_with(key + '\\'); });
  links_[key + '\\' + iface.pipe] = opened;
  return kErrorSuccess;
}

bool SmbSessions::Disconnect(std::string_view machine) {
  const std::string key = Key(machine);
  std::lock_guard lock(mutex_);
  std::erase_if(links_, [&](const auto& entry) { return entry.first.starts_with(key + '\\'); });
  return logins_.erase(key) == 1;
}

bool SmbSessions::Reach(std::string_view machine, std::string& address, SmbLogin& login) const {
  const std::string key = Key(machine);
  address = Address(key);
  std::lock_guard lock(mutex_);
  const auto own = logins_.find(key);
  login = own != logins_.end() ? own->second : options_.defaultLogin;
  return own != logins_.end();
}

std::stop_token SmbSessions::StopToken() const {
  std::lock_guard lock(mutex_);
  return stop_.get_token();
}

void SmbSessions::StopCalls() {
  std::lock_guard lock(mutex_);
  stop_.request_stop();
  stop_ = std::stop_source();
}

size_t SmbSessions::OpenLinks() const {
  std::lock_guard lock(mutex_);
  return links_.size();
}

void SmbSessions::CloseIdle(std::stop_token stop) {
  std::mutex waitMutex;
  std::unique_lock waitLock(waitMutex);
  while (!stop.stop_requested()) {
    idleWake_.wait_for(waitLock, stop, options_.idleTime / 2, [] { return false; });
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // A link only the cache holds has no open handle and no call in progress.
    std::erase_if(links_, [&](const auto& entry) {
      return entry.second.use_count() == 1 &&
             (!entry.second->Usable() || now - entry.second->LastUsed() >= options_.idleTime);
    });
  }
}

}  // namespace platform::smb
