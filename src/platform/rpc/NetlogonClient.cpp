#include "platform/rpc/NetlogonClient.h"

#include "platform/rpc/Ndr.h"
#include "platform/rpc/NdrStrings.h"

namespace platform::rpc {
namespace {

constexpr uint16_t kNetrGetDCName = 11;

}  // namespace

WinError NetlogonClient::GetDCName(std::string_view server, std::string_view domain, std::string& dcName) {
  NdrWriter w;
  WriteString(w, server);  // a reference: no pointer before it
  WriteUniqueString(w, domain);
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kNetrGetDCName, w.Data(), out)) return e;
  NdrReader r(out);
  std::string read;
  if (r.Pointer()) read = ReadString(r);
  const WinError status = r.U32();
  if (r.Failed() || !r.AtEnd()) return kRpcBadStubData;
  if (status == kErrorSuccess) dcName = std::move(read);
  return status;
}

}  // namespace platform::rpc
