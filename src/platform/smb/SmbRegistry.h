#pragma once
// The registry of other machines over the remote registry pipe (winreg). A connected root
// or open key holds its machine's link, so the session stays while keys are open; each
// call keeps the time-out of its connection and ends early on a stop request.
// This computer has no Windows registry to offer: connecting to it fails with 50.
#include <memory>
#include <string>

#include "platform/HandleTable.h"
#include "platform/Registry.h"
#include "platform/rpc/Ndr.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

class SmbRegistry : public Registry {
 public:
  SmbRegistry(std::shared_ptr<SmbSessions> sessions, std::string computerName);

  WinError ConnectRegistry(std::string_view machine, HKey root, HKey& result, CallTimeout timeout) override;
  WinError OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) override;
  WinError CreateKey(HKey parent, std::string_view subKey, RegSam access, std::span<const uint8_t> securityDescriptor,
                     HKey& result, bool* created) override;
  WinError DeleteKey(HKey parent, std::string_view subKey) override;
  WinError CloseKey(HKey key) override;
  WinError EnumKey(HKey key, uint32_t index, std::string& name) override;
  WinError EnumValue(HKey key, uint32_t index, RegValue& value) override;
  WinError QueryInfoKey(HKey key, RegKeyInfo& info) override;
  WinError QueryValue(HKey key, std::string_view valueName, RegData& data) override;
  WinError SetValue(HKey key, std::string_view valueName, const RegData& data) override;
  std::string ComputerName() const override { return computerName_; }

  size_t OpenHandles() const { return handles_.Size(); }

 private:
  struct Entry {
    std::shared_ptr<SmbLink> link;
    rpc::ContextHandle handle{};
    CallTimeout timeout = kDefaultCallTimeout;
  };

  // Runs `call` with a client on the link behind `key`; 6 for a key that is not open.
  template <typename Call>
  WinError With(HKey key, Call call);

  const std::shared_ptr<SmbSessions> sessions_;
  const std::string computerName_;
  HandleTable<Entry> handles_;
};

}  // namespace platform::smb
