#pragma once
// A small network of machines whose registries are memory stores, behind the platform's
// registry and account-lookup interfaces: enough to drive the registry layer through
// local reads, remote connections, refused connections and vanishing keys.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "platform/Security.h"

namespace scantest {

class FakeRegistry final : public platform::Registry {
 public:
  explicit FakeRegistry(std::string localComputer);

  // The machine's store (made on first use); its roots are "HKEY_LOCAL_MACHINE",
  // "HKEY_USERS" and, on the local computer, "HKEY_CURRENT_USER".
  platform::MemoryRegistry& Machine(const std::string& name);
  // Connecting to the machine fails with this code.
  void Refuse(const std::string& name, platform::WinError code);

  // Sets a value below "ROOT\path" of the machine (stored form, as RegValueData makes it).
  void Set(const std::string& machine, const std::string& keyPath, const platform::RegValue& value);
  void CreateKey(const std::string& machine, const std::string& keyPath);
  void DeleteTree(const std::string& machine, const std::string& keyPath);

  size_t OpenHandles() const;
  int RemoteConnects() const { return remoteConnects_; }

  platform::WinError ConnectRegistry(std::string_view machine, platform::HKey root, platform::HKey& result,
                                     platform::CallTimeout timeout) override;
  platform::WinError OpenKey(platform::HKey parent, std::string_view subKey, platform::RegSam access,
                             platform::HKey& result) override;
  platform::WinError CreateKey(platform::HKey parent, std::string_view subKey, platform::RegSam access,
                               std::span<const uint8_t> securityDescriptor, platform::HKey& result,
                               bool* created) override;
  platform::WinError DeleteKey(platform::HKey parent, std::string_view subKey) override;
  platform::WinError CloseKey(platform::HKey key) override;
  platform::WinError EnumKey(platform::HKey key, uint32_t index, std::string& name) override;
  platform::WinError EnumValue(platform::HKey key, uint32_t index, platform::RegValue& value) override;
  platform::WinError QueryInfoKey(platform::HKey key, platform::RegKeyInfo& info) override;
  platform::WinError QueryValue(platform::HKey key, std::string_view valueName, platform::RegData& data) override;
  platform::WinError SetValue(platform::HKey key, std::string_view valueName, const platform::RegData& data) override;
  std::string ComputerName() const override { return local_; }

 private:
  platform::WinError Resolve(platform::HKey handle, platform::RegKey& key);
  platform::HKey Issue(platform::RegKey key);
  static std::string Upper(std::string_view name);

  std::string local_;
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<platform::MemoryRegistry>> machines_;
  std::map<std::string, platform::WinError> refused_;
  std::map<uint64_t, platform::RegKey> handles_;
  uint64_t nextHandle_ = 0x1000;
  std::atomic<int> remoteConnects_{0};
};

// Account lookups from a table of "DOMAIN\user" -> SID; every machine answers alike.
class FakeSecurity final : public platform::Security {
 public:
  void AddUser(const std::string& account, const platform::Sid& sid) { users_[account] = sid; }

  platform::WinError LookupAccountName(std::string_view system, std::string_view account,
                                       platform::AccountLookup& result, platform::CallTimeout timeout) override;
  platform::WinError LookupAccountSid(std::string_view system, const platform::Sid& sid,
                                      platform::AccountLookup& result, platform::CallTimeout timeout) override;
  platform::WinError QueryPrimaryDomain(std::string_view system, platform::PrimaryDomainInfo& info,
                                        platform::CallTimeout timeout) override;

 private:
  std::map<std::string, platform::Sid> users_;
};

}  // namespace scantest
