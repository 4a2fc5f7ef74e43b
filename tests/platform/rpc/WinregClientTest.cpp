// The winreg calls' NDR against answers recorded from a real server (Samba 4.17), and the
// client's handling of short buffers and damaged answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RegValueData.h"
#include "platform/rpc/WinregClient.h"

namespace {

using platform::rpc::ContextHandle;
using platform::rpc::WinregClient;

std::vector<uint8_t> Hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<uint8_t> bytes;
  unsigned byte = 0;
  while (in >> std::hex >> byte) bytes.push_back(static_cast<uint8_t>(byte));
  return bytes;
}

// Answers each call with the next scripted answer and keeps what was sent.
class ScriptedTransport : public platform::rpc::RpcTransport {
 public:
  struct Answer {
    platform::WinError error = 0;
    std::vector<uint8_t> out;
  };
  std::deque<Answer> answers;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> sent;

  platform::WinError Call(uint16_t opnum, const std::vector<uint8_t>& request,
                          std::vector<uint8_t>& response) override {
    sent.emplace_back(opnum, request);
    if (answers.empty()) return platform::kRpcServerUnavailable;
    Answer answer = answers.front();
    answers.pop_front();
    response = answer.out;
    return answer.error;
  }
};

const ContextHandle kKey = [] {
  ContextHandle handle{};
  const auto bytes = Hex("01 00 00 00 17 f6 67 71 50 3a 07 4d b3 31 97 d2 c4 6e 5e d8");
  std::copy(bytes.begin(), bytes.end(), handle.begin());
  return handle;
}();

TEST(WinregClient, MarshalsOpenKeyAsTheServerReadsIt) {
  ScriptedTransport transport;
  transport.answers.push_back({0, Hex("01 00 00 00 b6 76 da 24 7d 8c cf 41 97 60 df 28 41 a1 e3 60 00 00 00 00")});
  ContextHandle opened{};
  ASSERT_EQ(WinregClient(transport).OpenKey(kKey, "Sub", platform::kKeyRead, opened), 0u);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].first, 15);
  // handle, winreg_String (lengths with the NUL), its deferred string, options, access
  EXPECT_EQ(transport.sent[0].second,
            Hex("01 00 00 00 17 f6 67 71 50 3a 07 4d b3 31 97 d2 c4 6e 5e d8 08 00 08 00 00 00 02 00 "
                "04 00 00 00 00 00 00 00 04 00 00 00 53 00 75 00 62 00 00 00 00 00 00 00 19 00 02 00"));
  EXPECT_EQ(opened[4], 0xb6);
}

TEST(WinregClient, ReadsRecordedAnswers) {
  ScriptedTransport transport;
  WinregClient client(transport);
  // EnumKey past the last subkey: a FILETIME aligned to 4, not 8, before the status.
  transport.answers.push_back(
      {0, Hex("00 00 00 02 0c 00 02 00 00 01 00 00 00 00 00 00 00 00 00 00 10 00 02 00 00 00 00 00 00 00 00 00 "
              "14 00 02 00 00 00 00 00 00 00 00 00 03 01 00 00")});
  std::string name = "unchanged";
  EXPECT_EQ(client.EnumKey(kKey, 0, name), platform::kErrorNoMoreItems);
  EXPECT_EQ(name, "unchanged");

  transport.answers.push_back(
      {0, Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 10 00 00 00 "
              "78 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")});
  platform::RegKeyInfo info;
  ASSERT_EQ(client.QueryInfoKey(kKey, info), 0u);
  EXPECT_EQ(info.subKeys, 0u);
  EXPECT_EQ(info.values, 1u);
  EXPECT_EQ(info.maxValueLen, 16u);

  transport.answers.push_back(
      {0, Hex("14 00 02 00 01 00 00 00 18 00 02 00 10 00 00 00 00 00 00 00 10 00 00 00 64 00 65 00 66 00 61 00 "
              "75 00 6c 00 74 00 00 00 1c 00 02 00 10 00 00 00 20 00 02 00 10 00 00 00 00 00 00 00")});
  platform::RegData data;
  ASSERT_EQ(client.QueryValue(kKey, "", data), 0u);
  EXPECT_EQ(data.type, platform::kRegSz);
  EXPECT_EQ(platform::RegDataText(data.bytes), "default");
}

TEST(WinregClient, AsksAgainWithMoreRoomForLargeData) {
  // ERROR_MORE_DATA names the size needed (as Windows does) or the size offered (as Samba
  // does); the second request offers the size named or, when that is no more, twice the room.
  const struct {
    const char* namedSize;
    const char* offeredAgain;
  } cases[] = {{"00 00 03 00", "00 00 03 00"}, {"00 00 01 00", "00 00 02 00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.namedSize);
    ScriptedTransport transport;
    transport.answers.push_back({0, Hex("14 00 02 00 03 00 00 00 18 00 02 00 00 00 01 00 00 00 00 00 00 00 00 00 "
                                        "1c 00 02 00 " + std::string(c.namedSize) +
                                        " 20 00 02 00 00 00 00 00 ea 00 00 00")});
    transport.answers.push_back({0, Hex("14 00 02 00 03 00 00 00 18 00 02 00 00 00 02 00 00 00 00 00 02 00 00 00 "
                                        "ab cd 00 00 1c 00 02 00 02 00 00 00 20 00 02 00 02 00 00 00 00 00 00 00")});
    platform::RegData data;
    ASSERT_EQ(WinregClient(transport).QueryValue(kKey, "Big", data), 0u);
    EXPECT_EQ(data.bytes, (std::vector<uint8_t>{0xab, 0xcd}));
    ASSERT_EQ(transport.sent.size(), 2u);
    // The data array's max count and the size behind its pointer both offer the new room.
    const auto& second = transport.sent[1].second;
    const auto offered = Hex(std::string(c.offeredAgain) + " 00 00 00 00 00 00 00 00 0c 00 02 00 " + c.offeredAgain);
    EXPECT_NE(std::search(second.begin(), second.end(), offered.begin(), offered.end()), second.end());
  }
}

TEST(WinregClient, DamagedOrFailedAnswersAreErrorsNotData) {
  const struct {
    const char* what;
    ScriptedTransport::Answer answer;
    platform::WinError expected;
  } values[] = {
      {"cut short", {0, Hex("14 00 02 00 01 00 00 00 18 00 02 00 10 00 00 00")}, platform::rpc::kRpcBadStubData},
      {"array longer than its room",
       {0, Hex("14 00 02 00 01 00 00 00 18 00 02 00 02 00 00 00 00 00 00 00 10 00 00 00 64 00 65 00")},
       platform::rpc::kRpcBadStubData},
      {"the pipe went away", {platform::kRpcServerUnavailable, {}}, platform::kRpcServerUnavailable},
  };
  for (const auto& c : values) {
    SCOPED_TRACE(c.what);
    ScriptedTransport transport;
    transport.answers.push_back(c.answer);
    platform::RegData data{platform::kRegDword, {1, 2, 3, 4}};
    EXPECT_EQ(WinregClient(transport).QueryValue(kKey, "Name", data), c.expected);
    EXPECT_EQ(data.bytes, (std::vector<uint8_t>{1, 2, 3, 4})) << "no partial data handed out";
  }

  const struct {
    const char* what;
    const char* answer;
    platform::WinError expected;
  } opens[] = {
      {"bytes after the status", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00",
       platform::rpc::kRpcBadStubData},
      {"the server's own code", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00",
       platform::kErrorFileNotFound},
  };
  for (const auto& c : opens) {
    SCOPED_TRACE(c.what);
    ScriptedTransport transport;
    transport.answers.push_back({0, Hex(c.answer)});
    ContextHandle opened{};
    EXPECT_EQ(WinregClient(transport).OpenKey(kKey, "Name", platform::kKeyRead, opened), c.expected);
  }
}

}  // namespace
