#include "platform/rpc/SrvsvcClient.h"

#include "platform/rpc/Ndr.h"

namespace platform::rpc {
namespace {

constexpr uint16_t kNetrRemoteTOD = 28;

}  // namespace

WinError SrvsvcClient::RemoteTOD(TimeOfDayInfo& info) {
  NdrWriter w;
  w.Pointer(false);  // server name: the one the pipe leads to
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kNetrRemoteTOD, w.Data(), out)) return e;
  NdrReader r(out);
  TimeOfDayInfo read;
  if (r.Pointer()) {
    read.elapsedt = r.U32();
    read.msecs = r.U32();
    read.hours = r.U32();
    read.mins = r.U32();
    read.secs = r.U32();
    read.hunds = r.U32();
    read.timezone = static_cast<int32_t>(r.U32());
    read.tinterval = r.U32();
    read.day = r.U32();
    read.month = r.U32();
    read.year = r.U32();
    read.weekday = r.U32();
  }
  const WinError status = r.U32();
  if (r.Failed() || !r.AtEnd()) return kRpcBadStubData;
  if (status == kErrorSuccess) info = read;
  return status;
}

}  // namespace platform::rpc
