// The smb backend's service control and account lookups against real Samba servers: the
// states and start answers of Samba's own services, Windows' codes for what fails, accounts
// and SIDs both ways, a workgroup server's and a domain controller's primary domain, what
// this computer answers for itself, time-outs and stop requests.
#include <gtest/gtest.h>

#if QUORVANE_HAVE_SMB

#include <future>
#include <optional>
#include <string>

#include "platform/Security.h"
#include "platform/ServiceControl.h"
#include "platform/rpc/LsarpcClient.h"
#include "platform/smb/SmbNetwork.h"
#include "platform/smb/SmbServiceControl.h"
#include "support/SilentServer.h"
#include "support/SmbPeer.h"
#include "support/Wait.h"

namespace {

using testsupport::SilentServer;

using namespace std::chrono_literals;
using platform::ScHandle;
using platform::Sid;
using platform::SidNameUse;
using platform::WinError;
using testsupport::SmbPeer;

constexpr const char* kRegistry = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane Test]\n\"Name\"=\"x\"\n\n";
// The print spooler runs (and so refuses a second start) only where the server serves it.
constexpr const char* kSpoolerServed = "disable spoolss = no\n";
constexpr const char* kDomainController = "server role = classic primary domain controller\ndomain logons = yes\n";

std::string SidText(const Sid& sid) {
  uint64_t authority = 0;
  for (const uint8_t b : sid.authority) authority = authority << 8 | b;
  std::string text = "S-" + std::to_string(sid.revision) + "-" + std::to_string(authority);
  for (const uint32_t sub : sid.subAuthorities) text += "-" + std::to_string(sub);
  return text;
}

Sid ParseSid(const std::string& text) {
  Sid sid;
  size_t at = text.find('-', 2) + 1;
  sid.authority[5] = static_cast<uint8_t>(std::stoul(text.substr(at)));
  while ((at = text.find('-', at)) != std::string::npos) sid.subAuthorities.push_back(std::stoul(text.substr(++at)));
  return sid;
}

class SmbServicesThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // One password for every server of a case, so that one default account reaches them all.
    setenv("QUORVANE_PEER_PASSWORD", ("Peer-" + std::to_string(getpid())).c_str(), 1);
  }
  void TearDown() override { unsetenv("QUORVANE_PEER_PASSWORD"); }

  SmbPeer& StartPeer(int n, const std::string& name, const std::string& globals = "") {
    auto& peer = peers_.emplace_back(std::make_unique<SmbPeer>(SmbPeer::Address(n), name, kRegistry, "", globals));
    std::string problem;
    EXPECT_TRUE(peer->Start(problem)) << problem;
    return *peer;
  }

  platform::smb::SmbNetwork Network(const std::string& user, std::optional<std::string> password = {},
                                    std::string localDomain = "") {
    platform::smb::SmbOptions options;
    options.defaultLogin = {"", user, password.value_or(peers_.front()->password())};
    for (const auto& peer : peers_) options.addresses[peer->name()] = peer->address();
    return platform::smb::MakeSmbNetwork(options, {"TESTHOST", std::move(localDomain), "tester"});
  }

  std::vector<std::unique_ptr<SmbPeer>> peers_;
};

// What a service says: its state, and what a start of it answers.
struct ServiceAnswer {
  WinError open = 0;
  uint32_t state = 0;
  WinError start = 0;
  std::string displayName;
};

ServiceAnswer AskService(platform::ServiceControl& services, const std::string& machine, const std::string& name) {
  ServiceAnswer answer;
  ScHandle manager, service;
  EXPECT_EQ(services.OpenManager(machine, platform::kScManagerAllAccess, manager, 10s), 0u);
  answer.open = services.OpenService(manager, name, platform::kServiceAllAccess, service);
  if (answer.open == 0) {
    platform::ServiceStatus status;
    EXPECT_EQ(services.QueryStatus(service, status), 0u);
    answer.state = status.currentState;
    platform::ServiceConfig config;
    EXPECT_EQ(services.QueryConfig(service, config), 0u);
    answer.displayName = config.displayName;
    answer.start = services.Start(service);
    EXPECT_EQ(services.Close(service), 0u);
  }
  EXPECT_EQ(services.Close(manager), 0u);
  return answer;
}

TEST_F(SmbServicesThreads, SambasServicesAnswerWithTheirStatesAndWindowsCodes) {
  StartPeer(0, "PEER");
  StartPeer(1, "SPOOLPEER", kSpoolerServed);
  auto smb = Network(SmbPeer::kAdmin);
  const struct {
    const char* machine;
    const char* service;
    WinError open;
    uint32_t state;
    WinError start;
  } cases[] = {
      // Samba's registry service always runs and refuses to be started.
      {"PEER", "RemoteRegistry", 0, platform::kServiceRunning, platform::kErrorAccessDenied},
      {"PEER", "Spooler", 0, platform::kServiceStopped, platform::kErrorAccessDenied},
      {"SPOOLPEER", "Spooler", 0, platform::kServiceRunning, 1056},  // ERROR_SERVICE_ALREADY_RUNNING
      {"PEER", "NETLOGON", 0, platform::kServiceStopped, 1058},     // ERROR_SERVICE_DISABLED
      {"PEER", "WINS", 0, platform::kServiceStopped, platform::kErrorAccessDenied},
      {"PEER", "NoSuchService", platform::kErrorServiceDoesNotExist, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + c.service);
    const ServiceAnswer answer = AskService(*smb.network.services, c.machine, c.service);
    EXPECT_EQ(answer.open, c.open);
    EXPECT_EQ(answer.state, c.state);
    EXPECT_EQ(answer.start, c.start);
    if (c.open == 0) {
      EXPECT_FALSE(answer.displayName.empty());
    }
  }
  const auto& services = dynamic_cast<platform::smb::SmbServiceControl&>(*smb.network.services);
  EXPECT_EQ(services.OpenHandles(), 0u);
}

TEST_F(SmbServicesThreads, WhatFailsAnswersWindowsCodes) {
  StartPeer(0, "PEER");
  const struct {
    const char* what;
    std::string machine;
    std::string user;
    std::optional<std::string> password;
    WinError expected;
  } cases[] = {
      {"a plain user asking for every right", "PEER", SmbPeer::kUser, {}, platform::kErrorAccessDenied},
      {"wrong password", "PEER", SmbPeer::kAdmin, "not the password", platform::kErrorLogonFailure},
      {"no server at the address", SmbPeer::Address(1), SmbPeer::kAdmin, {}, platform::kErrorBadNetPath},
      {"this computer", "\\\\TESTHOST", SmbPeer::kAdmin, {}, platform::kErrorNotSupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto smb = Network(c.user, c.password);
    ScHandle manager;
    EXPECT_EQ(smb.network.services->OpenManager(c.machine, platform::kScManagerAllAccess, manager, 10s), c.expected);
    EXPECT_FALSE(manager);
    platform::PrimaryDomainInfo info;
    if (c.expected != platform::kErrorAccessDenied && c.expected != platform::kErrorNotSupported) {
      EXPECT_EQ(smb.network.security->QueryPrimaryDomain(c.machine, info, 10s), c.expected);
    }
  }
  // Handles of one kind are refused where the other is due, and once closed.
  auto smb = Network(SmbPeer::kAdmin);
  auto& services = *smb.network.services;
  ScHandle manager, service;
  ASSERT_EQ(services.OpenManager("PEER", platform::kScManagerAllAccess, manager, 10s), 0u);
  ASSERT_EQ(services.OpenService(manager, "RemoteRegistry", platform::kServiceAllAccess, service), 0u);
  platform::ServiceStatus status;
  EXPECT_EQ(services.QueryStatus(manager, status), platform::kErrorInvalidHandle);
  ScHandle nested;
  EXPECT_EQ(services.OpenService(service, "Spooler", platform::kServiceAllAccess, nested), platform::kErrorInvalidHandle);
  EXPECT_EQ(services.Close(service), 0u);
  EXPECT_EQ(services.QueryStatus(service, status), platform::kErrorInvalidHandle);
  EXPECT_EQ(services.Close(service), platform::kErrorInvalidHandle);
  EXPECT_EQ(services.Close(manager), 0u);
}

TEST_F(SmbServicesThreads, AccountsAndSidsLookUpBothWays) {
  StartPeer(0, "PEER");
  for (const char* asUser : {SmbPeer::kAdmin, SmbPeer::kUser}) {
    SCOPED_TRACE(std::string("as ") + asUser);
    auto smb = Network(asUser);
    auto& security = *smb.network.security;
    const struct {
      const char* account;
      const char* domain;
      const char* name;
      SidNameUse use;
      const char* sid;  // empty: one of the server's own domain
    } cases[] = {
        {"qadmin", "PEER", "qadmin", SidNameUse::kUser, ""},
        {"PEER\\quser", "PEER", "quser", SidNameUse::kUser, ""},
        {"BUILTIN\\Administrators", "BUILTIN", "Administrators", SidNameUse::kAlias, "S-1-5-32-544"},
    };
    std::string domainSid;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.account);
      platform::AccountLookup byName;
      ASSERT_EQ(security.LookupAccountName("\\\\PEER", c.account, byName, 10s), 0u);
      EXPECT_EQ(byName.referencedDomain, c.domain);
      EXPECT_EQ(byName.use, c.use);
      const std::string sid = SidText(byName.sid);
      if (*c.sid) {
        EXPECT_EQ(sid, c.sid);
      } else {
        EXPECT_TRUE(sid.starts_with("S-1-5-21-")) << sid;
        const std::string domain = sid.substr(0, sid.rfind('-'));
        if (domainSid.empty()) domainSid = domain;
        EXPECT_EQ(domain, domainSid) << "the users of one machine share its domain's SID";
      }
      platform::AccountLookup bySid;
      ASSERT_EQ(security.LookupAccountSid("PEER", byName.sid, bySid, 10s), 0u);
      EXPECT_EQ(bySid.name, c.name);
      EXPECT_EQ(bySid.referencedDomain, c.domain);
      EXPECT_EQ(bySid.use, c.use);
      EXPECT_EQ(bySid.sid, byName.sid);
    }
    platform::AccountLookup none;
    EXPECT_EQ(security.LookupAccountName("PEER", "nobody-here", none, 10s), platform::kErrorNoneMapped);
    EXPECT_EQ(security.LookupAccountSid("PEER", ParseSid(domainSid + "-99999"), none, 10s),
              platform::kErrorNoneMapped);
  }
}

TEST_F(SmbServicesThreads, AWorkgroupServerHasNoDomainSidAndADomainControllerHasOne) {
  StartPeer(0, "PEER");
  StartPeer(1, "PDC", kDomainController);
  auto smb = Network(SmbPeer::kAdmin);
  platform::PrimaryDomainInfo workgroup;
  ASSERT_EQ(smb.network.security->QueryPrimaryDomain("PEER", workgroup, 10s), 0u);
  EXPECT_EQ(workgroup.name, "PEERNET");
  EXPECT_FALSE(workgroup.sid);

  platform::PrimaryDomainInfo domain;
  ASSERT_EQ(smb.network.security->QueryPrimaryDomain("\\\\PDC", domain, 10s), 0u);
  EXPECT_EQ(domain.name, "PEERNET");
  ASSERT_TRUE(domain.sid);
  // The domain's SID is the one its accounts are made of.
  platform::AccountLookup admin;
  ASSERT_EQ(smb.network.security->LookupAccountName("PDC", "qadmin", admin, 10s), 0u);
  Sid accountDomain = admin.sid;
  accountDomain.subAuthorities.pop_back();
  EXPECT_EQ(SidText(*domain.sid), SidText(accountDomain));
}

TEST_F(SmbServicesThreads, ThisComputerAnswersForItselfWithoutTheNetwork) {
  // No server at all: nothing here may go out.
  for (const char* localDomain : {"", "OFFICE"}) {
    auto smb = platform::smb::MakeSmbNetwork({}, {"TESTHOST", localDomain, "tester"});
    auto& security = *smb.network.security;
    for (const char* self : {"", ".", "TESTHOST", "\\\\testhost"}) {
      SCOPED_TRACE(std::string(self) + " in '" + localDomain + "'");
      platform::PrimaryDomainInfo info;
      ASSERT_EQ(security.QueryPrimaryDomain(self, info, 1s), 0u);
      EXPECT_EQ(info.name, *localDomain ? localDomain : "WORKGROUP");
      EXPECT_FALSE(info.sid) << "this computer is no domain member";
      platform::AccountLookup admins, system, back;
      ASSERT_EQ(security.LookupAccountName(self, "ADMINISTRATORS", admins, 1s), 0u);
      EXPECT_EQ(SidText(admins.sid), "S-1-5-32-544");
      ASSERT_EQ(security.LookupAccountName(self, "NT AUTHORITY\\system", system, 1s), 0u);
      EXPECT_EQ(SidText(system.sid), "S-1-5-18");
      ASSERT_EQ(security.LookupAccountSid(self, system.sid, back, 1s), 0u);
      EXPECT_EQ(back.name, "SYSTEM");
      EXPECT_EQ(back.referencedDomain, "NT AUTHORITY");
      EXPECT_EQ(security.LookupAccountName(self, "tester", back, 1s), platform::kErrorNoneMapped);
      EXPECT_EQ(security.LookupAccountName(self, "OTHER\\Administrators", back, 1s), platform::kErrorNoneMapped);
      EXPECT_EQ(security.LookupAccountSid(self, ParseSid("S-1-5-21-1-2-3-500"), back, 1s), platform::kErrorNoneMapped);
    }
  }
}

TEST_F(SmbServicesThreads, AServerStoppedBetweenCallsFailsTheNextOne) {
  SmbPeer& peer = StartPeer(0, "PEER");
  auto smb = Network(SmbPeer::kAdmin);
  auto& services = *smb.network.services;
  ScHandle manager, service;
  ASSERT_EQ(services.OpenManager("PEER", platform::kScManagerAllAccess, manager, 10s), 0u);
  ASSERT_EQ(services.OpenService(manager, "RemoteRegistry", platform::kServiceAllAccess, service), 0u);
  peer.Stop();
  platform::ServiceStatus status;
  EXPECT_EQ(services.QueryStatus(service, status), platform::kRpcServerUnavailable);
  EXPECT_EQ(services.Close(service), 0u);
  EXPECT_EQ(services.Close(manager), 0u);
  platform::PrimaryDomainInfo info;
  EXPECT_EQ(smb.network.security->QueryPrimaryDomain("PEER", info, 10s), platform::kErrorBadNetPath);
}

TEST(SmbServicesLimitsThreads, CallsToAServerThatNeverAnswersTimeOutOrAreStopped) {
  platform::smb::SmbOptions options;
  options.defaultLogin = {"", "someone", "secret"};
  auto smb = platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  // Goes before the backend's calls end, so that those given up on are reset.
  SilentServer silent(SmbPeer::Address(3));
  if (!silent.listening()) GTEST_SKIP() << "cannot listen on port 445 (needs root)";
  const std::string machine = SmbPeer::Address(3);
  ScHandle manager;
  EXPECT_EQ(smb.network.services->OpenManager(machine, platform::kScManagerAllAccess, manager, 200ms),
            platform::kErrorTimeout);
  platform::PrimaryDomainInfo info;
  EXPECT_EQ(smb.network.security->QueryPrimaryDomain(machine, info, 200ms), platform::kErrorTimeout);

  const auto stopped = [&](auto call) {
    return testsupport::AnswerOnceStopped(std::async(std::launch::async, call), [&] { smb.sessions->StopCalls(); });
  };
  EXPECT_EQ(stopped([&] {
              ScHandle other;
              return smb.network.services->OpenManager(machine, platform::kScManagerAllAccess, other, 600s);
            }),
            platform::smb::kErrorCancelled);
  EXPECT_EQ(stopped([&] {
              platform::AccountLookup found;
              return smb.network.security->LookupAccountName(machine, "qadmin", found, 600s);
            }),
            platform::smb::kErrorCancelled);
}

TEST(LsaStatus, MapsAsTheSystemDoes) {
  const std::pair<uint32_t, WinError> cases[] = {
      {0, 0},           {0xC0000073, 1332}, {0x00000107, 1301}, {0xC0000022, 5},
      {0xC0000008, 6},  {0xC000000D, 87},   {0xC0000003, 87},   {0xC00000DA, 1351},
      {0xC00000DF, 1355}, {0xC0000078, 1337}, {0xDEADBEEF, 317},
  };
  for (const auto& [status, expected] : cases) EXPECT_EQ(platform::rpc::LsaNtStatusToWinError(status), expected) << std::hex << status;
}

}  // namespace

#else

TEST(SmbServicesThreads, Skipped) {
  GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
}

#endif
