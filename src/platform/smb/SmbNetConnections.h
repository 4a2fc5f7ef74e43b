#pragma once
// Network connections to other machines over SMB: a connection is the machine's own login
// in SmbSessions, which every later call to that machine then uses, as Windows keeps one
// session per server for all its connections. A share is tried with a tree connect.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/NetConnections.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

class SmbNetConnections final : public NetConnections {
 public:
  explicit SmbNetConnections(std::shared_ptr<SmbSessions> sessions) : sessions_(std::move(sessions)) {}

  WinError AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                         const std::optional<std::string>& password, uint32_t flags, CallTimeout timeout) override;
  WinError CancelConnection(std::string_view name, bool force) override;
  WinError ShareExists(std::string_view uncPath, CallTimeout timeout) override;
  // The machine's connection's account, else the default one.
  bool LogonAccount(std::string_view machine, std::string& account) const override;

 private:
  // Whether a connection to the machine is listed; the caller holds the lock.
  bool Connected(const std::string& machineKey) const;
  // The connection itself, made while no other is being made to the machine.
  WinError MakeConnection(const std::string& machine, const std::string& share, const std::string& machineKey,
                          const SmbLogin& login, CallTimeout timeout);
  void EndAdding(const std::string& machineKey);

  const std::shared_ptr<SmbSessions> sessions_;
  std::mutex mutex_;
  // The connections made, by upper-case remote name ("\\MACHINE", "\\MACHINE\SHARE"), to
  // their machine (lower case).
  std::map<std::string, std::string> connections_;
  std::set<std::string> adding_;  // machines a connection is being made to
  std::condition_variable_any addEnded_;
};

}  // namespace platform::smb
