#include "platform/rpc/WkssvcClient.h"

#include "platform/rpc/Ndr.h"
#include "platform/rpc/NdrStrings.h"

namespace platform::rpc {
namespace {

constexpr uint16_t kNetrWkstaTransportEnum = 5;
constexpr uint32_t kLevel0 = 0;
constexpr uint32_t kWholeAnswer = 0xFFFFFFFF;  // MAX_PREFERRED_LENGTH
constexpr uint32_t kMaxEntries = 1024;         // more than any machine has bound

}  // namespace

WinError WkssvcClient::TransportEnum(std::vector<WkstaTransport>& transports) {
  NdrWriter w;
  w.Pointer(false);  // server name: the one the pipe leads to
  w.U32(kLevel0);
  w.U32(kLevel0);  // the union's own copy of its level
  w.Pointer(true);
  w.U32(0);  // an empty container the server fills
  w.Pointer(false);
  w.U32(kWholeAnswer);
  w.Pointer(true);
  w.U32(0);  // resume handle
  std::vector<uint8_t> out;
  if (const WinError e = transport_.Call(kNetrWkstaTransportEnum, w.Data(), out)) return e;
  NdrReader r(out);
  std::vector<WkstaTransport> read;
  r.U32();
  const uint32_t level = r.U32();
  if (r.Pointer()) {
    const uint32_t count = r.U32();
    if (r.Pointer()) {
      if (r.U32() != count || count > kMaxEntries) return kRpcBadStubData;
      std::vector<std::pair<bool, bool>> texts;  // whether name and address follow
      for (uint32_t i = 0; i < count && !r.Failed(); ++i) {
        WkstaTransport t;
        t.qualityOfService = r.U32();
        t.numberOfVcs = r.U32();
        const bool name = r.Pointer();
        const bool address = r.Pointer();
        t.wanIsh = r.U32() != 0;
        texts.emplace_back(name, address);
        read.push_back(std::move(t));
      }
      for (size_t i = 0; i < read.size() && !r.Failed(); ++i) {
        if (texts[i].first) read[i].name = ReadString(r);
        if (texts[i].second) read[i].address = ReadString(r);
      }
    }
  }
  r.U32();  // total entries
  if (r.Pointer()) r.U32();
  const WinError status = r.U32();
  if (r.Failed() || !r.AtEnd() || level != kLevel0) return kRpcBadStubData;
  if (status == kErrorSuccess) transports = std::move(read);
  return status;
}

}  // namespace platform::rpc
