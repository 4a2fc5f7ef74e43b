#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeNameService.h"
#include "base/LastError.h"
#include "discovery/PingHost.h"
#include "support/LogFixture.h"

namespace {

using namespace std::chrono_literals;
using discoverytest::FakeIcmp;
using discoverytest::FakeResolver;

class PingHostTest : public apptest::LogFixture {
 protected:
  PingHostTest() { resolver_.forward = {{"PC01", platform::Ipv4Address::FromOctets(10, 0, 0, 11)}}; }

  bool Ping(const std::string& host, std::chrono::milliseconds timeout = 100ms) {
    return discovery::PingHost(icmp_, resolver_, host, timeout, rtt_);
  }
  void Reply(uint32_t rtt) { icmp_.answer = {1, platform::kIpSuccess, {}, rtt, 32}; }
  void NoReply(platform::IpStatus status) { icmp_.answer = {0, status, {}, 0, 0}; }

  FakeIcmp icmp_;
  FakeResolver resolver_;
  uint32_t rtt_ = 99;
};

TEST_F(PingHostTest, OneEchoOf32XBytesAndTheReplysRoundTrip) {
  Reply(7);
  ASSERT_TRUE(Ping("10.0.0.5", 250ms));
  EXPECT_EQ(rtt_, 7u);
  EXPECT_EQ(icmp_.sentTo, (std::vector<std::string>{"10.0.0.5"}));
  EXPECT_EQ(icmp_.sentData, std::vector<uint8_t>(32, 'X'));
  EXPECT_EQ(icmp_.timeouts, (std::vector<std::chrono::milliseconds>{250ms}));
  EXPECT_EQ(icmp_.closed, 1);
  EXPECT_TRUE(resolver_.namesAsked.empty());  // dotted text is not looked up
  EXPECT_EQ(LogText(), "");                   // the trace line needs forced logging
}

// The caller learns of the error; the handle is not left open behind it.
TEST_F(PingHostTest, AnEchoThatRaisesAnErrorStillClosesItsHandle) {
  icmp_.raises = true;
  EXPECT_THROW(Ping("10.0.0.5"), std::runtime_error);
  EXPECT_EQ(icmp_.opened, 1u);
  EXPECT_EQ(icmp_.closed, 1);
}

TEST_F(PingHostTest, RoundTripOfZeroIsReportedAsOne) {
  Reply(0);
  ASSERT_TRUE(Ping("10.0.0.5"));
  EXPECT_EQ(rtt_, 1u);
}

TEST_F(PingHostTest, TracesTheReplyWithForcedLogging) {
  UseCommandLine({"/FORCELOG"});
  Reply(3);
  ASSERT_TRUE(Ping("10.0.0.5"));
  EXPECT_EQ(LogText(), "Trace,FORCELOG=True\r\nTrace,IcmpSendEcho returned OK\r\n");
}

TEST_F(PingHostTest, NamesAreResolvedFirst) {
  Reply(2);
  EXPECT_TRUE(Ping("\\\\PC01"));
  EXPECT_TRUE(Ping("PC01"));
  EXPECT_EQ(icmp_.sentTo, (std::vector<std::string>{"10.0.0.11", "10.0.0.11"}));

  // Text that is not strict dotted form goes to the resolver as a name and fails there.
  for (const char* host : {"NOWHERE", "10.0.0", "256.1.1.1", " 10.0.0.1"}) {
    EXPECT_FALSE(Ping(host)) << host;
    EXPECT_EQ(base::LastErrorCode(), platform::kWsaHostNotFound);
    EXPECT_EQ(base::LastErrorText(), "No such host is known.");
  }
  EXPECT_EQ(icmp_.sentTo.size(), 2u);
  EXPECT_EQ(icmp_.opened, 2u);
}

TEST_F(PingHostTest, NameResolvingToNoAddressFailsWith1232) {
  resolver_.forward["BCAST"] = platform::kInaddrNone;
  EXPECT_FALSE(Ping("BCAST"));
  EXPECT_EQ(base::LastErrorCode(), 1232u);
  EXPECT_EQ(base::LastErrorText(),
            "The network location cannot be reached. For information about network troubleshooting, see Windows Help.");
  EXPECT_TRUE(icmp_.sentTo.empty());
}

TEST_F(PingHostTest, HandleThatCannotBeOpenedIsRecorded) {
  icmp_.createError = platform::kErrorAccessDenied;
  EXPECT_FALSE(Ping("10.0.0.5"));
  EXPECT_EQ(base::LastErrorCode(), platform::kErrorAccessDenied);
  EXPECT_EQ(base::LastErrorText(), "Access is denied.");
  EXPECT_TRUE(icmp_.sentTo.empty());
}

TEST_F(PingHostTest, FailureRecordsTheStatusTextWithTheOwnTextCode) {
  const std::pair<platform::IpStatus, std::string> cases[] = {
      {0, "No error"},
      {11001, "Buffer too small"},
      {11002, "Destination network unreachable"},
      {11003, "Destination host unreachable"},
      {11004, "Destination protocol unreachable"},
      {11005, "Destination port unreachable"},
      {11006, "No resources"},
      {11007, "Bad option"},
      {11008, "Hardware error"},
      {11009, "Packet too big"},
      {11010, "Request timed out"},
      {11011, "Bad request"},
      {11012, "Bad route"},
      {11013, "TTL expired in transit"},
      {11014, "TTL expired in reassembly"},
      {11015, "Parameter problem"},
      {11016, "Source quench"},
      {11017, "Option too big"},
      {11018, "Bad Destination"},
      {11019, "Address deleted"},
      {11020, "Spec MTU change"},
      {11021, "MTU change"},
      {11050, "General failure"},
      {11255, "Pending"},
      {11022, "ICMP error #11022"},
      {5, "ICMP error #5"},
  };
  for (const auto& [status, text] : cases) {
    EXPECT_EQ(discovery::IcmpStatusText(status), text);
    NoReply(status);
    EXPECT_FALSE(Ping("10.0.0.5"));
    EXPECT_EQ(base::LastErrorText(), text);
    EXPECT_EQ(base::LastErrorCode(), base::kErrorOwnText);
  }
  EXPECT_EQ(icmp_.closed, static_cast<int>(std::size(cases)));
  EXPECT_EQ(LogText(), "");  // recorded silently
}

TEST_F(PingHostTest, TimeOutOfZeroOrLessNeverWaits) {
  NoReply(platform::kIpReqTimedOut);
  EXPECT_FALSE(Ping("10.0.0.5", 0ms));
  EXPECT_FALSE(Ping("10.0.0.5", -5ms));
  EXPECT_EQ(icmp_.timeouts, (std::vector<std::chrono::milliseconds>{0ms, 0ms}));
  EXPECT_EQ(base::LastErrorText(), "Request timed out");
}

}  // namespace
