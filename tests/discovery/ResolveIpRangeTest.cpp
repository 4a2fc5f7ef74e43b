#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeNameService.h"
#include "discovery/HostAddress.h"
#include "discovery/ResolveIpRange.h"
#include "discovery/SocketsInterface.h"
#include "platform/LastPlatformError.h"
#include "support/LogFixture.h"

namespace {

using discoverytest::FakeResolver;

class ResolveIpRangeTest : public apptest::LogFixture {
 protected:
  ResolveIpRangeTest() {
    resolver_.reverse = {{"10.0.0.1", "pc17.corp.example.com"}, {"10.0.0.3", "Server3"}, {"10.0.1.2", "pc17"}};
  }
  FakeResolver resolver_;
};

TEST_F(ResolveIpRangeTest, NamesInWalkOrderCutAtTheFirstDotAndUpperCased) {
  std::vector<std::string> resolving;
  discovery::IpRangeRequest request{"10.0.0.1", "10.0.1.3", {}, {}, [&](const std::string& a) { resolving.push_back(a); }};
  std::vector<std::string> names;
  ASSERT_TRUE(discovery::ResolveIpRange(resolver_, request, names));
  EXPECT_EQ(names, (std::vector<std::string>{"PC17", "SERVER3", "PC17"}));  // duplicates kept
  EXPECT_EQ(resolving, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.1.1", "10.0.1.2",
                                                 "10.0.1.3"}));
  EXPECT_EQ(resolver_.addressesAsked, resolving);
  EXPECT_EQ(resolver_.started, 0);  // started and cleaned up around the walk
}

TEST_F(ResolveIpRangeTest, IgnoredAddressIsNeitherAnnouncedNorLookedUp) {
  std::vector<std::string> resolving;
  discovery::IpRangeRequest request{
      "10.0.0.1", "10.0.0.3", {"10.0.0.1", "10.0.0.02"}, {}, [&](const std::string& a) { resolving.push_back(a); }};
  std::vector<std::string> names;
  ASSERT_TRUE(discovery::ResolveIpRange(resolver_, request, names));
  EXPECT_EQ(names, (std::vector<std::string>{"SERVER3"}));
  EXPECT_EQ(resolving, (std::vector<std::string>{"10.0.0.2", "10.0.0.3"}));  // "10.0.0.02" matches nothing
  EXPECT_EQ(resolver_.addressesAsked, resolving);
}

TEST_F(ResolveIpRangeTest, StopKeepsTheNamesFoundSoFar) {
  int asked = 0;
  discovery::IpRangeRequest request{"10.0.0.1", "10.0.1.3", {}, [&] { return ++asked > 3; }, {}};
  std::vector<std::string> names;
  ASSERT_TRUE(discovery::ResolveIpRange(resolver_, request, names));
  EXPECT_EQ(names, (std::vector<std::string>{"PC17", "SERVER3"}));
  EXPECT_EQ(resolver_.addressesAsked.size(), 3u);
}

TEST_F(ResolveIpRangeTest, WalkThatCannotStartGivesNoNames) {
  for (const auto& [first, last] : std::vector<std::pair<std::string, std::string>>{
           {"10.0.0", "10.0.0.3"}, {"10.0.0.1", "256.1.1.1"}, {" 10.0.0.1", "10.0.0.3"}}) {
    std::vector<std::string> names;
    EXPECT_FALSE(discovery::ResolveIpRange(resolver_, {first, last, {}, {}, {}}, names)) << first << ".." << last;
    EXPECT_TRUE(names.empty());
  }
  EXPECT_TRUE(resolver_.addressesAsked.empty());
  EXPECT_EQ(resolver_.started, 0);

  // An empty octet box starts fine and finds nothing.
  std::vector<std::string> names;
  EXPECT_TRUE(discovery::ResolveIpRange(resolver_, {"192.168.1.250", "192.168.2.5", {}, {}, {}}, names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(resolver_.addressesAsked.empty());
}

TEST_F(ResolveIpRangeTest, FailedStartIsLoggedAndNotUndone) {
  FakeResolver program;  // the program's own start stays in force
  ASSERT_TRUE(discovery::SocketsStartup(program));
  program.startupError = platform::kWsaSysNotReady;
  std::vector<std::string> names;
  EXPECT_FALSE(discovery::ResolveIpRange(program, {"10.0.0.1", "10.0.0.3", {}, {}, {}}, names));
  EXPECT_EQ(program.started, 1);
  EXPECT_EQ(program.cleanups, 0);
  EXPECT_EQ(LogText(),
            "Error,WSAStartup(v1.1) Failed: \"Indicates that the underlying network subsystem is not ready for network "
            "communication.\"\r\n");
}

TEST_F(ResolveIpRangeTest, SocketsStartupAndCleanupFailures) {
  const std::pair<platform::WinError, std::string> cases[] = {
      {10014, "The lpWSAData is not a valid pointer."},
      {10036, "A blocking Windows Sockets 1.1 operation is in progress."},
      {10067, "Limit on the number of tasks supported by the Windows Sockets implementation has been reached."},
      {10091, "Indicates that the underlying network subsystem is not ready for network communication."},
      {10092,
       "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
       "implementation."},
      {10093, ""},
  };
  std::string expected;
  for (const auto& [code, text] : cases) {
    resolver_.startupError = code;
    EXPECT_FALSE(discovery::SocketsStartup(resolver_));
    expected += "Error,WSAStartup(v1.1) Failed: \"" + text + "\"\r\n";
  }
  EXPECT_FALSE(discovery::SocketsCleanup(resolver_));
  expected += "Error,Unable to perform WSACleanup\r\n";
  EXPECT_EQ(LogText(), expected);
}

TEST_F(ResolveIpRangeTest, ResolveHostAddressTakesPlainOrUncNames) {
  resolver_.forward = {{"PC01", platform::Ipv4Address::FromOctets(10, 0, 0, 11)}};
  std::string address;
  EXPECT_TRUE(discovery::ResolveHostAddress(resolver_, "\\\\PC01", address));
  EXPECT_EQ(address, "10.0.0.11");
  EXPECT_TRUE(discovery::ResolveHostAddress(resolver_, "PC01", address));
  EXPECT_EQ(resolver_.namesAsked, (std::vector<std::string>{"PC01", "PC01"}));

  EXPECT_FALSE(discovery::ResolveHostAddress(resolver_, "NOWHERE", address));
  EXPECT_EQ(address, "");
  EXPECT_EQ(platform::LastPlatformError(), platform::kWsaHostNotFound);
  platform::SetLastPlatformError(0);
}

}  // namespace
