// The smb backend's network connections and management calls against real Samba servers
// on loopback addresses: Windows' codes for each outcome, the connection's login used by
// the calls that follow, time-outs and stop requests.
#include <gtest/gtest.h>

#if QUORVANE_HAVE_SMB

#include <algorithm>
#include <ctime>
#include <future>
#include <optional>

#include "platform/NetConnections.h"
#include "platform/NetManagement.h"
#include "platform/Registry.h"
#include "platform/rpc/RpcTransport.h"
#include "platform/smb/SmbNetwork.h"
#include "support/SilentServer.h"
#include "support/SmbPeer.h"
#include "support/Wait.h"

namespace {

using testsupport::SilentServer;

using namespace std::chrono_literals;
using platform::WinError;
using testsupport::SmbPeer;

constexpr const char* kPeerRegistry =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane Test]\n"
    "\"Name\"=\"Peer value\"\n"
    "\n";

class SmbNetApiThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    peer_.emplace(SmbPeer::Address(0), "PEER", kPeerRegistry);
    std::string problem;
    ASSERT_TRUE(peer_->Start(problem)) << problem;
  }

  // The backend reaching PEER as `user` (empty: an anonymous session).
  platform::smb::SmbNetwork Network(const std::string& user = "") {
    platform::smb::SmbOptions options;
    if (!user.empty()) options.defaultLogin = {"", user, peer_->password()};
    options.addresses[peer_->name()] = peer_->address();
    return platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  }

  // What connecting to PEER's HKLM answers.
  static WinError RegistryAnswer(platform::Network& network) {
    platform::HKey root;
    const WinError error = network.registry->ConnectRegistry("\\\\PEER", platform::kHkeyLocalMachine, root, 10s);
    if (error == platform::kErrorSuccess) network.registry->CloseKey(root);
    return error;
  }

  std::optional<SmbPeer> peer_;
};

TEST_F(SmbNetApiThreads, AConnectionsLoginServesTheMachinesLaterCallsUntilCancelled) {
  auto smb = Network();
  auto& connections = *smb.network.connections;
  EXPECT_NE(RegistryAnswer(smb.network), platform::kErrorSuccess) << "an anonymous session reached the registry";

  EXPECT_EQ(connections.AddConnection("\\\\PEER", std::string("qadmin"), std::string("wrong"), 0, 10s),
            platform::kErrorLogonFailure);
  EXPECT_NE(RegistryAnswer(smb.network), platform::kErrorSuccess);
  EXPECT_EQ(connections.AddConnection("\\\\PEER", std::string("PEER\\qadmin"), peer_->password(), 0, 10s),
            platform::kErrorSuccess);
  EXPECT_EQ(RegistryAnswer(smb.network), platform::kErrorSuccess);

  EXPECT_EQ(connections.CancelConnection("\\\\peer", true), platform::kErrorSuccess);
  EXPECT_NE(RegistryAnswer(smb.network), platform::kErrorSuccess);
  EXPECT_EQ(connections.CancelConnection("\\\\PEER", true), platform::kErrorNotConnected);
  EXPECT_EQ(connections.CancelConnection("\\\\OTHER\\ADMIN$", false), platform::kErrorNotConnected);
}

TEST_F(SmbNetApiThreads, OneAccountPerMachineAsWindowsKeepsIt) {
  auto smb = Network();
  auto& connections = *smb.network.connections;
  ASSERT_EQ(connections.AddConnection("\\\\PEER", std::string("quser"), peer_->password(), 0, 10s),
            platform::kErrorSuccess);
  EXPECT_EQ(connections.AddConnection("\\\\PEER\\ADMIN$", std::string("qadmin"), peer_->password(), 0, 10s),
            platform::kErrorSessionCredentialConflict);
  // The same account again, to a share it may not open: no connection is added.
  EXPECT_EQ(connections.AddConnection("\\\\PEER\\ADMIN$", std::string("QUSER"), peer_->password(), 0, 10s),
            platform::kErrorAccessDenied);
  EXPECT_EQ(connections.CancelConnection("\\\\PEER\\ADMIN$", true), platform::kErrorNotConnected);

  ASSERT_EQ(connections.CancelConnection("\\\\PEER", true), platform::kErrorSuccess);
  EXPECT_EQ(connections.AddConnection("\\\\PEER\\ADMIN$", std::string("qadmin"), peer_->password(), 0, 10s),
            platform::kErrorSuccess);
  EXPECT_EQ(RegistryAnswer(smb.network), platform::kErrorSuccess);
  EXPECT_EQ(connections.AddConnection("\\\\PEER\\NOSUCHSHARE", std::string("qadmin"), peer_->password(), 0, 10s),
            platform::kErrorBadNetName);
  // A failed connection to a share leaves the machine's earlier connection as it was.
  EXPECT_EQ(RegistryAnswer(smb.network), platform::kErrorSuccess);
  EXPECT_EQ(connections.CancelConnection("\\\\PEER\\ADMIN$", true), platform::kErrorSuccess);
  EXPECT_NE(RegistryAnswer(smb.network), platform::kErrorSuccess);
}

// Two workers applying different credentials to one machine at the same instant: one
// connection is made, the other worker is told of the conflict.
TEST_F(SmbNetApiThreads, TwoAccountsAddedAtOnceGetOneConnection) {
  for (int round = 0; round < 3; ++round) {
    auto smb = Network();
    auto& connections = *smb.network.connections;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto add = [&](const char* user) {
      return std::async(std::launch::async, [&, user] {
        start.wait();
        return connections.AddConnection("\\\\PEER", std::string(user), peer_->password(), 0, 10s);
      });
    };
    auto first = add("quser");
    auto second = add("qadmin");
    go.set_value();
    std::vector<WinError> answers{first.get(), second.get()};
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<WinError>{platform::kErrorSuccess, platform::kErrorSessionCredentialConflict}))
        << "round " << round;
  }
}

TEST_F(SmbNetApiThreads, ASharesAnswerDependsOnTheMachinesLogin) {
  struct Case {
    const char* account;  // the default account; "" anonymous
    const char* path;
    WinError expected;
  };
  const Case cases[] = {
      {"qadmin", "\\\\PEER\\ADMIN$", platform::kErrorSuccess},
      {"qadmin", "\\\\PEER\\admin$\\", platform::kErrorSuccess},
      {"quser", "\\\\PEER\\ADMIN$", platform::kErrorAccessDenied},
      {"qadmin", "\\\\PEER\\NOSUCHSHARE", platform::kErrorBadNetName},
      {"qadmin", "\\\\PEER", platform::kErrorBadNetName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.path);
    auto smb = Network(c.account);
    EXPECT_EQ(smb.network.connections->ShareExists(c.path, 10s), c.expected);
  }
  // A connection's login replaces the default account's.
  auto smb = Network("quser");
  ASSERT_EQ(smb.network.connections->AddConnection("\\\\PEER", std::string("qadmin"), peer_->password(), 0, 10s),
            platform::kErrorSuccess);
  EXPECT_EQ(smb.network.connections->ShareExists("\\\\PEER\\ADMIN$", 10s), platform::kErrorSuccess);
}

TEST_F(SmbNetApiThreads, TimeOfDayIsTheServersClock) {
  auto smb = Network("quser");
  platform::TimeOfDayInfo tod;
  const auto before = std::time(nullptr);
  ASSERT_EQ(smb.network.netManagement->RemoteTOD("\\\\PEER", tod, 10s), platform::kErrorSuccess);
  const auto after = std::time(nullptr);
  EXPECT_GE(tod.elapsedt + 1, static_cast<uint32_t>(before));
  EXPECT_LE(tod.elapsedt, static_cast<uint32_t>(after) + 1);
  // The broken-down fields say the same moment in UTC.
  std::tm utc{};
  const std::time_t at = tod.elapsedt;
  gmtime_r(&at, &utc);
  EXPECT_EQ(tod.year, static_cast<uint32_t>(utc.tm_year + 1900));
  EXPECT_EQ(tod.month, static_cast<uint32_t>(utc.tm_mon + 1));
  EXPECT_EQ(tod.day, static_cast<uint32_t>(utc.tm_mday));
  EXPECT_EQ(tod.hours, static_cast<uint32_t>(utc.tm_hour));
  EXPECT_EQ(tod.mins, static_cast<uint32_t>(utc.tm_min));
  EXPECT_EQ(tod.secs, static_cast<uint32_t>(utc.tm_sec));
  EXPECT_EQ(tod.weekday, static_cast<uint32_t>(utc.tm_wday));
}

TEST_F(SmbNetApiThreads, GroupsOfTheMachinesAccounts) {
  auto smb = Network("quser");
  auto& management = *smb.network.netManagement;
  std::vector<std::string> groups;
  const auto has = [&](const std::string& name) { return std::find(groups.begin(), groups.end(), name) != groups.end(); };
  ASSERT_EQ(management.UserGetLocalGroups("PEER", "qadmin", platform::kLgIncludeIndirect, groups, 10s),
            platform::kErrorSuccess);
  EXPECT_TRUE(has("Administrators")) << testing::PrintToString(groups);
  ASSERT_EQ(management.UserGetLocalGroups("\\\\PEER", "PEER\\quser", 0, groups, 10s), platform::kErrorSuccess);
  EXPECT_FALSE(has("Administrators")) << testing::PrintToString(groups);
  EXPECT_EQ(management.UserGetGroups("PEER", "qadmin", groups, 10s), platform::kErrorSuccess);
  EXPECT_FALSE(has("Administrators")) << "an alias among the global groups";
  EXPECT_EQ(management.UserGetLocalGroups("PEER", "nobody-here", 0, groups, 10s), platform::kNerrUserNotFound);
  EXPECT_EQ(management.UserGetGroups("PEER", "ELSEWHERE\\qadmin", groups, 10s), platform::kNerrUserNotFound);
}

TEST_F(SmbNetApiThreads, WhatAStandaloneSambaServerAnswersForTransportsAndDomainControllers) {
  auto smb = Network("quser");
  auto& management = *smb.network.netManagement;
  std::vector<platform::WkstaTransport> transports;
  // Samba does not implement the call: a DCE/RPC fault, as a Windows server gives for an unknown one.
  EXPECT_EQ(management.WkstaTransportEnum("PEER", transports, 10s), platform::rpc::kRpcProcnumOutOfRange);
  // A standalone server has no Netlogon pipe at all.
  std::string dc = "stale";
  EXPECT_EQ(management.GetDCName("PEER", "", dc, 10s), platform::kErrorBadNetPath);
  EXPECT_EQ(dc, "");
  // This computer is in no Windows domain.
  EXPECT_EQ(management.GetDCName("", "", dc, 10s), platform::kNerrDCNotFound);
  EXPECT_EQ(management.GetDCName("TESTHOST", "", dc, 10s), platform::kNerrDCNotFound);
}

TEST(SmbNetApiLimitsThreads, AMachineNobodyAnswersFor) {
  if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  platform::smb::SmbOptions options;
  options.defaultLogin = {"", "someone", "secret"};
  options.addresses["GONE"] = SmbPeer::Address(3);  // nothing listens there
  auto smb = platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  EXPECT_EQ(smb.network.connections->AddConnection("\\\\GONE", std::string("someone"), std::string("secret"), 0, 5s),
            platform::kErrorBadNetPath);
  EXPECT_EQ(smb.network.connections->ShareExists("\\\\GONE\\ADMIN$", 5s), platform::kErrorBadNetPath);
  platform::TimeOfDayInfo tod;
  EXPECT_EQ(smb.network.netManagement->RemoteTOD("GONE", tod, 5s), platform::kErrorBadNetPath);
}

TEST(SmbNetApiLimitsThreads, AServerThatNeverAnswersTimesOutOrIsStopped) {
  if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  platform::smb::SmbOptions options;
  options.defaultLogin = {"", "someone", "secret"};
  auto smb = platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  // Goes before the backend, so that the calls given up on end while the backend waits.
  SilentServer silent(SmbPeer::Address(2));
  if (!silent.listening()) GTEST_SKIP() << "cannot listen on port 445 (needs root)";
  const std::string share = "\\\\" + SmbPeer::Address(2) + "\\ADMIN$";
  const auto stop = [&] { smb.sessions->StopCalls(); };
  const auto connect = [&](std::chrono::milliseconds timeout) {
    return std::async(std::launch::async, [&, timeout] {
      return smb.network.connections->AddConnection("\\\\" + SmbPeer::Address(2), std::string("someone"),
                                                    std::string("secret"), 0, timeout);
    });
  };
  EXPECT_EQ(smb.network.connections->ShareExists(share, 200ms), platform::kErrorTimeout);
  EXPECT_EQ(connect(200ms).get(), platform::kErrorTimeout);
  for (const bool add : {false, true}) {
    SCOPED_TRACE(add ? "AddConnection" : "ShareExists");
    auto pending = add ? connect(600s)
                       : std::async(std::launch::async, [&] { return smb.network.connections->ShareExists(share, 600s); });
    EXPECT_EQ(testsupport::AnswerOnceStopped(std::move(pending), stop), platform::smb::kErrorCancelled);
  }
  // A second connection to the machine waits for the first one, within its own time-out.
  auto first = connect(600s);
  auto second = connect(200ms);
  EXPECT_EQ(second.get(), platform::kErrorTimeout);
  EXPECT_EQ(testsupport::AnswerOnceStopped(std::move(first), stop), platform::smb::kErrorCancelled);
}

}  // namespace

#else

TEST(SmbNetApiThreads, Skipped) {
  GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
}

#endif
