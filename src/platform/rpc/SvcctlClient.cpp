#include "platform/rpc/SvcctlClient.h"

#include "platform/rpc/NdrStrings.h"

namespace platform::rpc {
namespace {

enum Opnum : uint16_t {
  kCloseServiceHandle = 0,
  kQueryServiceStatus = 6,
  kOpenSCManagerW = 15,
  kOpenServiceW = 16,
  kQueryServiceConfigW = 17,
  kStartServiceW = 19,
};

// The most a configuration may take on the wire, which the server never exceeds: offered
// at once, so one call always does.
constexpr uint32_t kConfigRoom = 8 * 1024;

WinError Status(NdrReader& r) {
  const WinError status = r.U32();
  return r.Failed() || !r.AtEnd() ? kRpcBadStubData : status;
}

}  // namespace

WinError SvcctlClient::OpenManager(uint32_t access, ContextHandle& manager) {
  NdrWriter w;
  w.Pointer(false);  // machine name: the pipe already leads there
  w.Pointer(false);  // database: the active one
  w.U32(access);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kOpenSCManagerW, w.Data(), out)) return e;
  NdrReader r(out);
  manager = r.Handle();
  return Status(r);
}

WinError SvcctlClient::OpenService(const ContextHandle& manager, std::string_view serviceName, uint32_t access,
                                   ContextHandle& service) {
  NdrWriter w;
  w.Handle(manager);
  WriteString(w, serviceName);
  w.U32(access);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kOpenServiceW, w.Data(), out)) return e;
  NdrReader r(out);
  service = r.Handle();
  return Status(r);
}

WinError SvcctlClient::QueryConfig(const ContextHandle& service, ServiceConfig& config) {
  NdrWriter w;
  w.Handle(service);
  w.U32(kConfigRoom);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kQueryServiceConfigW, w.Data(), out)) return e;
  NdrReader r(out);
  ServiceConfig found;
  found.serviceType = r.U32();
  found.startType = r.U32();
  found.errorControl = r.U32();
  const bool hasPath = r.Pointer();
  const bool hasGroup = r.Pointer();
  r.U32();  // tag
  const bool hasDependencies = r.Pointer();
  const bool hasStartName = r.Pointer();
  const bool hasDisplayName = r.Pointer();
  if (hasPath) found.binaryPathName = ReadString(r);
  if (hasGroup) ReadString(r);
  if (hasDependencies) ReadString(r);
  if (hasStartName) ReadString(r);
  if (hasDisplayName) found.displayName = ReadString(r);
  r.U32();  // bytes needed
  const WinError status = Status(r);
  if (status == kErrorSuccess) config = std::move(found);
  return status;
}

WinError SvcctlClient::QueryStatus(const ContextHandle& service, ServiceStatus& status) {
  NdrWriter w;
  w.Handle(service);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kQueryServiceStatus, w.Data(), out)) return e;
  NdrReader r(out);
  ServiceStatus found;
  found.serviceType = r.U32();
  found.currentState = r.U32();
  found.controlsAccepted = r.U32();
  found.win32ExitCode = r.U32();
  found.serviceSpecificExitCode = r.U32();
  found.checkPoint = r.U32();
  found.waitHint = r.U32();
  const WinError error = Status(r);
  if (error == kErrorSuccess) status = found;
  return error;
}

WinError SvcctlClient::Start(const ContextHandle& service) {
  NdrWriter w;
  w.Handle(service);
  w.U32(0);          // no arguments
  w.Pointer(false);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kStartServiceW, w.Data(), out)) return e;
  NdrReader r(out);
  return Status(r);
}

WinError SvcctlClient::Close(const ContextHandle& handle) {
  NdrWriter w;
  w.Handle(handle);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kCloseServiceHandle, w.Data(), out)) return e;
  NdrReader r(out);
  r.Handle();
  return Status(r);
}

}  // namespace platform::rpc
