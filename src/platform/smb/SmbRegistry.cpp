#include "platform/smb/SmbRegistry.h"

#include "platform/RegValueData.h"
#include "platform/rpc/WinregClient.h"
#include "platform/smb/ThisComputer.h"

namespace platform::smb {
namespace {

// What RegConnectRegistry asks for a root: whatever the account may have.
constexpr RegSam kMaximumAllowed = 0x02000000;

}  // namespace

SmbRegistry::SmbRegistry(std::shared_ptr<SmbSessions> sessions, std::string computerName)
    : sessions_(std::move(sessions)), computerName_(std::move(computerName)) {}

template <typename Call>
WinError SmbRegistry::With(HKey key, Call call) {
  const auto entry = handles_.Get(key.value);
  if (!entry) return kErrorInvalidHandle;
  LinkTransport transport(*entry->link, entry->timeout, sessions_->StopToken());
  rpc::WinregClient client(transport);
  return call(client, *entry);
}

WinError SmbRegistry::ConnectRegistry(std::string_view machine, HKey root, HKey& result, CallTimeout timeout) {
  if (IsThisComputer(machine, computerName_)) return kErrorNotSupported;
  const std::string_view plain = PlainMachine(machine);
  if (root != kHkeyLocalMachine && root != kHkeyUsers) return kErrorInvalidHandle;
  Entry entry;
  entry.timeout = timeout;
  if (const WinError error = sessions_->Link(plain, rpc::kWinregInterface, timeout, entry.link)) return error;
  LinkTransport transport(*entry.link, timeout, sessions_->StopToken());
  if (const WinError error = rpc::WinregClient(transport).OpenRoot(root, kMaximumAllowed, entry.handle)) {
    return error;
  }
  result = HKey{handles_.Add(std::move(entry))};
  return kErrorSuccess;
}

WinError SmbRegistry::OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) {
  return With(parent, [&](rpc::WinregClient& client, const Entry& from) {
    Entry opened{from.link, {}, from.timeout};
    if (const WinError error = client.OpenKey(from.handle, subKey, access, opened.handle)) return error;
    result = HKey{handles_.Add(std::move(opened))};
    return kErrorSuccess;
  });
}

WinError SmbRegistry::CreateKey(HKey parent, std::string_view subKey, RegSam access,
                                std::span<const uint8_t> securityDescriptor, HKey& result, bool* created) {
  return With(parent, [&](rpc::WinregClient& client, const Entry& from) {
    Entry opened{from.link, {}, from.timeout};
    if (const WinError error =
            client.CreateKey(from.handle, subKey, access, securityDescriptor, opened.handle, created)) {
      return error;
    }
    result = HKey{handles_.Add(std::move(opened))};
    return kErrorSuccess;
  });
}

WinError SmbRegistry::DeleteKey(HKey parent, std::string_view subKey) {
  return With(parent,
              [&](rpc::WinregClient& client, const Entry& from) { return client.DeleteKey(from.handle, subKey); });
}

WinError SmbRegistry::CloseKey(HKey key) {
  if (IsPredefinedKey(key)) return kErrorSuccess;
  const auto entry = handles_.Get(key.value);
  if (!entry || !handles_.Remove(key.value)) return kErrorInvalidHandle;
  // The local handle is gone whatever the server says; a dropped link took its keys along.
  if (!entry->link->Usable()) return kErrorSuccess;
  LinkTransport transport(*entry->link, entry->timeout, sessions_->StopToken());
  return rpc::WinregClient(transport).CloseKey(entry->handle);
}

WinError SmbRegistry::EnumKey(HKey key, uint32_t index, std::string& name) {
  return With(key, [&](rpc::WinregClient& client, const Entry& at) { return client.EnumKey(at.handle, index, name); });
}

WinError SmbRegistry::EnumValue(HKey key, uint32_t index, RegValue& value) {
  return With(key, [&](rpc::WinregClient& client, const Entry& at) {
    RegValue stored;
    if (const WinError error = client.EnumValue(at.handle, index, stored)) return error;
    value.name = std::move(stored.name);
    value.data = StoredToAnsi(stored.data);
    return kErrorSuccess;
  });
}

WinError SmbRegistry::QueryInfoKey(HKey key, RegKeyInfo& info) {
  return With(key, [&](rpc::WinregClient& client, const Entry& at) { return client.QueryInfoKey(at.handle, info); });
}

WinError SmbRegistry::QueryValue(HKey key, std::string_view valueName, RegData& data) {
  return With(key, [&](rpc::WinregClient& client, const Entry& at) {
    RegData stored;
    if (const WinError error = client.QueryValue(at.handle, valueName, stored)) return error;
    data = StoredToAnsi(stored);
    return kErrorSuccess;
  });
}

WinError SmbRegistry::SetValue(HKey key, std::string_view valueName, const RegData& data) {
  return With(key, [&](rpc::WinregClient& client, const Entry& at) {
    return client.SetValue(at.handle, valueName, AnsiToStored(data));
  });
}

}  // namespace platform::smb
