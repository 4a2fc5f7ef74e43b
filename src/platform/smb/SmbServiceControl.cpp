#include "platform/smb/SmbServiceControl.h"

#include "platform/rpc/SvcctlClient.h"
#include "platform/smb/ThisComputer.h"

namespace platform::smb {

SmbServiceControl::SmbServiceControl(std::shared_ptr<SmbSessions> sessions, std::string computerName)
    : sessions_(std::move(sessions)), computerName_(std::move(computerName)) {}

template <typename Call>
WinError SmbServiceControl::With(ScHandle handle, bool manager, Call call) {
  const auto entry = handles_.Get(handle.value);
  if (!entry || entry->manager != manager) return kErrorInvalidHandle;
  LinkTransport transport(*entry->link, entry->timeout, sessions_->StopToken());
  rpc::SvcctlClient client(transport);
  return call(client, *entry);
}

WinError SmbServiceControl::OpenManager(std::string_view machine, uint32_t access, ScHandle& manager,
                                        CallTimeout timeout) {
  manager = ScHandle{};
  if (IsThisComputer(machine, computerName_)) return kErrorNotSupported;
  Entry entry;
  entry.timeout = timeout;
  entry.manager = true;
  if (const WinError error = sessions_->Link(PlainMachine(machine), rpc::kSvcctlInterface, timeout, entry.link))
    return error;
  LinkTransport transport(*entry.link, timeout, sessions_->StopToken());
  if (const WinError error = rpc::SvcctlClient(transport).OpenManager(access, entry.handle)) return error;
  manager = ScHandle{handles_.Add(std::move(entry))};
  return kErrorSuccess;
}

WinError SmbServiceControl::OpenService(ScHandle manager, std::string_view serviceName, uint32_t access,
                                        ScHandle& service) {
  service = ScHandle{};
  return With(manager, true, [&](rpc::SvcctlClient& client, const Entry& from) {
    Entry opened{from.link, {}, from.timeout, false};
    if (const WinError error = client.OpenService(from.handle, serviceName, access, opened.handle)) return error;
    service = ScHandle{handles_.Add(std::move(opened))};
    return kErrorSuccess;
  });
}

WinError SmbServiceControl::QueryConfig(ScHandle service, ServiceConfig& config) {
  return With(service, false,
              [&](rpc::SvcctlClient& client, const Entry& at) { return client.QueryConfig(at.handle, config); });
}

WinError SmbServiceControl::QueryStatus(ScHandle service, ServiceStatus& status) {
  return With(service, false,
              [&](rpc::SvcctlClient& client, const Entry& at) { return client.QueryStatus(at.handle, status); });
}

WinError SmbServiceControl::Start(ScHandle service) {
  return With(service, false, [&](rpc::SvcctlClient& client, const Entry& at) { return client.Start(at.handle); });
}

WinError SmbServiceControl::Close(ScHandle handle) {
  const auto entry = handles_.Get(handle.value);
  if (!entry || !handles_.Remove(handle.value)) return kErrorInvalidHandle;
  // The local handle is gone whatever the server says; a dropped link took its handles along.
  if (!entry->link->Usable()) return kErrorSuccess;
  LinkTransport transport(*entry->link, entry->timeout, sessions_->StopToken());
  return rpc::SvcctlClient(transport).Close(entry->handle);
}

}  // namespace platform::smb
