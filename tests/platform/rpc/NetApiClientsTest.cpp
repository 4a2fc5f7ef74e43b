// The network management clients' NDR for the calls a Samba test server does not serve
// (workstation transports, the domain controller's name): answers laid out as the
// interfaces define them, checked once against Samba's own marshalling, and damaged ones.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/rpc/Ndr.h"
#include "platform/rpc/NetlogonClient.h"
#include "platform/rpc/WkssvcClient.h"

namespace {

using platform::rpc::NdrWriter;

// Answers each call with the next scripted answer and keeps what was sent.
class ScriptedTransport : public platform::rpc::RpcTransport {
 public:
  std::deque<std::vector<uint8_t>> answers;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> sent;

  platform::WinError Call(uint16_t opnum, const std::vector<uint8_t>& request,
                          std::vector<uint8_t>& response) override {
    sent.emplace_back(opnum, request);
    if (answers.empty()) return platform::kRpcServerUnavailable;
    response = answers.front();
    answers.pop_front();
    return platform::kErrorSuccess;
  }
};

void String(NdrWriter& w, const std::string& text) {
  auto utf16 = platform::Utf8ToUtf16Le(text);
  utf16.push_back(0);
  utf16.push_back(0);
  w.ConformantVaryingString(utf16);
}

// NetrWkstaTransportEnum's output at level 0 with two transports (`count` says how many).
std::vector<uint8_t> TwoTransports(uint32_t count = 2) {
  NdrWriter w;
  w.U32(0);  // level
  w.U32(0);  // the union's level
  w.Pointer(true);
  w.U32(count);
  w.Pointer(true);
  w.U32(2);  // the array's size
  w.U32(0);  // quality of service
  w.U32(2);  // virtual circuits
  w.Pointer(true);
  w.Pointer(true);
  w.U32(0);  // WAN
  w.U32(1);
  w.U32(0);
  w.Pointer(true);
  w.Pointer(true);
  w.U32(1);
  String(w, "\\Device\\NetBT_Tcpip_{4A1B}");
  String(w, "001122AABBCC");
  String(w, "\\Device\\NetbiosSmb");
  String(w, "000000000000");
  w.U32(2);  // total entries
  w.Pointer(true);
  w.U32(0);  // resume handle
  w.U32(0);  // status
  return w.Data();
}

TEST(WkssvcClient, ReadsEveryTransportOfTheAnswer) {
  ScriptedTransport transport;
  transport.answers.push_back(TwoTransports());
  std::vector<platform::WkstaTransport> transports;
  ASSERT_EQ(platform::rpc::WkssvcClient(transport).TransportEnum(transports), platform::kErrorSuccess);
  ASSERT_EQ(transports.size(), 2u);
  EXPECT_EQ(transports[0].name, "\\Device\\NetBT_Tcpip_{4A1B}");
  EXPECT_EQ(transports[0].address, "001122AABBCC");
  EXPECT_EQ(transports[0].numberOfVcs, 2u);
  EXPECT_FALSE(transports[0].wanIsh);
  EXPECT_EQ(transports[1].name, "\\Device\\NetbiosSmb");
  EXPECT_EQ(transports[1].qualityOfService, 1u);
  EXPECT_TRUE(transports[1].wanIsh);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].first, 5u);
}

TEST(WkssvcClient, ADamagedAnswerIsBadStubData) {
  const std::vector<uint8_t> whole = TwoTransports();
  // Cut short, and a count the array's size does not match.
  for (const auto& answer : {std::vector<uint8_t>(whole.begin(), whole.end() - 6), TwoTransports(3)}) {
    ScriptedTransport transport;
    transport.answers.push_back(answer);
    std::vector<platform::WkstaTransport> transports;
    EXPECT_EQ(platform::rpc::WkssvcClient(transport).TransportEnum(transports), platform::rpc::kRpcBadStubData);
    EXPECT_TRUE(transports.empty());
  }
}

TEST(NetlogonClient, ReadsTheNameOrTheServersCode) {
  ScriptedTransport transport;
  NdrWriter found;
  found.Pointer(true);
  String(found, "\\\\DC1");
  found.U32(0);
  transport.answers.push_back(found.Data());
  NdrWriter none;
  none.Pointer(false);
  none.U32(platform::kNerrDCNotFound);
  transport.answers.push_back(none.Data());

  platform::rpc::NetlogonClient client(transport);
  std::string dc;
  ASSERT_EQ(client.GetDCName("\\\\PC1", "CORP", dc), platform::kErrorSuccess);
  EXPECT_EQ(dc, "\\\\DC1");
  EXPECT_EQ(client.GetDCName("\\\\PC1", "", dc), platform::kNerrDCNotFound);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[0].first, 11u);
  // The server's name is a reference (no pointer); an empty domain is a null pointer.
  NdrWriter expected;
  String(expected, "\\\\PC1");
  expected.Pointer(false);
  EXPECT_EQ(transport.sent[1].second, expected.Data());
}

}  // namespace
