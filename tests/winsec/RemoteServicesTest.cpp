#include <optional>
#include <string>
#include <vector>

#include "LabFixture.h"
#include "base/LastError.h"
#include "platform/WinError.h"
#include "winsec/RemoteServices.h"
#include "winsec/RemoteWindowsVersion.h"

namespace {

using nlohmann::json;

// One machine per service state, each on Windows 7 (6.1) unless named otherwise.
class RemoteServicesTest : public winsectest::LabFixture {
 protected:
  void SetUp() override {
    LabFixture::SetUp();
    json machines = json::array();
    const auto add = [&](const char* name, json services, const char* version = "6.1", json extra = json::object()) {
      json m = {{"name", name}, {"domain", "WORKGROUP"}, {"services", std::move(services)}};
      const std::string file = std::string(name) + "/HKLM.reg";
      files_[file] = CurrentVersionReg(std::string("\"CurrentVersion\"=\"") + version + "\"");
      m["registry"] = {{"files", {file}}};
      m.update(extra);
      machines.push_back(m);
    };
    const json running = {{"RemoteRegistry", "running"}};
    add("ADMIN-WS", running);
    add("RUNNING", running);
    add("STOPPED", {{"RemoteRegistry", "stopped"}});
    add("FAILS", {{"RemoteRegistry", "stopped-fails"}});
    add("DENIED", {{"RemoteRegistry", "denied"}});
    add("NOSERVICE", json::object());
    add("QUERYFAULT", running, "6.1", {{"faults", {{"service_query", 1722}}}});
    add("STARTFAULT", {{"RemoteRegistry", "stopped"}}, "6.1", {{"faults", {{"service_start", 5}}}});
    add("NT351", running, "3.51");
    add("NT4", json::object(), "4.0");
    add("W2K", running, "5.0");
    add("XP", running, "5.1");
    add("W2003", running, "5.2");
    add("VISTA", running, "6.0");
    add("WIN8", running, "6.2");
    add("WIN81", running, "6.3");
    add("WIN81QUERYFAULT", running, "6.3", {{"faults", {{"service_query", 1722}}}});
    add("FUTURE", running, "10.0");
    add("FUTUREQUERYFAULT", running, "10.0", {{"faults", {{"service_query", 1722}}}});
    add("ODD", running, "five");
    machines.push_back({{"name", "UNREACHABLE"}, {"domain", "WORKGROUP"},
                        {"registry", {{"access", "unreachable"}}}, {"services", running}});
    machines.push_back({{"name", "NOVERSIONKEY"}, {"domain", "WORKGROUP"}, {"services", running}});
    Load({{"local", {{"computer", "ADMIN-WS"}}}, {"machines", machines}}, files_);
  }

  void ExpectRecorded(platform::WinError code, const std::string& context) {
    EXPECT_EQ(base::LastErrorCode(), base::kErrorOwnText) << context;
    EXPECT_EQ(base::LastErrorText(), platform::SystemMessage(code)) << context;
  }

  std::map<std::string, std::string> files_;
};

// A service manager that did not answer, or refused the caller, leaves the state unknown:
// IsServiceRunning reads it as not running, QueryServiceRunning says so.
TEST_F(RemoteServicesTest, RunningStateOfEveryKindOfService) {
  struct Case {
    const char* machine;
    std::optional<bool> answer;
    platform::WinError recorded;  // 0: nothing recorded
  };
  const Case cases[] = {
      {"RUNNING", true, 0},
      {"\\\\RUNNING", true, 0},
      {"running", true, 0},
      {"", true, 0},          // the local computer
      {"ADMIN-WS", true, 0},
      {"STOPPED", false, 0},  // a state, not a failure
      {"FAILS", false, 0},
      {"DENIED", std::nullopt, platform::kErrorAccessDenied},
      {"NOSERVICE", false, platform::kErrorServiceDoesNotExist},  // the manager's answer
      {"QUERYFAULT", std::nullopt, platform::kRpcServerUnavailable},
      {"GHOST", std::nullopt, platform::kRpcServerUnavailable},  // no such machine
  };
  for (const Case& c : cases) {
    base::StoreLastError(0, "");
    EXPECT_EQ(winsec::IsServiceRunning(net(), c.machine, winsec::kRemoteRegistryService), c.answer.value_or(false))
        << c.machine;
    if (c.recorded == 0)
      EXPECT_EQ(base::LastErrorCode(), 0u) << c.machine;
    else
      ExpectRecorded(c.recorded, c.machine);
    platform::WinError failure = 1;
    EXPECT_EQ(winsec::QueryServiceRunning(net(), c.machine, winsec::kRemoteRegistryService, failure), c.answer)
        << c.machine;
    EXPECT_EQ(failure, c.recorded) << c.machine;
  }
}

TEST_F(RemoteServicesTest, StartRequestsAndTheirFailures) {
  struct Case {
    const char* machine;
    bool accepted;
    platform::WinError recorded;
    bool runningAfter;
  };
  const Case cases[] = {
      {"STOPPED", true, 0, true},
      {"\\\\STOPPED", false, platform::kErrorServiceAlreadyRunning, true},  // started just before
      {"FAILS", false, platform::kErrorServiceDisabled, false},
      {"DENIED", false, platform::kErrorAccessDenied, false},
      {"NOSERVICE", false, platform::kErrorServiceDoesNotExist, false},
      {"STARTFAULT", false, platform::kErrorAccessDenied, false},
      {"GHOST", false, platform::kRpcServerUnavailable, false},
  };
  for (const Case& c : cases) {
    base::StoreLastError(0, "");
    EXPECT_EQ(winsec::StartRemoteService(net(), c.machine, winsec::kRemoteRegistryService), c.accepted)
        << c.machine;
    if (c.recorded == 0)
      EXPECT_EQ(base::LastErrorCode(), 0u) << c.machine;
    else
      ExpectRecorded(c.recorded, c.machine);
    EXPECT_EQ(winsec::IsServiceRunning(net(), c.machine, winsec::kRemoteRegistryService), c.runningAfter)
        << c.machine;
  }
}

TEST_F(RemoteServicesTest, StartedRemoteRegistryOpensTheRegistry) {
  EXPECT_FALSE(winsec::IsRemoteRegistryRunning(net(), "STOPPED"));  // the registry does not answer
  ASSERT_TRUE(winsec::StartRemoteService(net(), "STOPPED", winsec::kRemoteRegistryService));
  EXPECT_TRUE(winsec::IsRemoteRegistryRunning(net(), "STOPPED"));
}

TEST_F(RemoteServicesTest, RemoteRegistryDecisionFollowsTheWindowsVersion) {
  struct Case {
    const char* machine;
    bool running;
    platform::WinError recorded;  // with the own-text code; 0: nothing
  };
  const Case cases[] = {
      {"NT4", true, 0},      // no service to ask on Windows NT 4
      {"NT351", false, 0},   // too old for a remote registry service
      {"W2K", true, 0},
      {"XP", true, 0},
      {"W2003", true, 0},
      {"VISTA", true, 0},
      {"RUNNING", true, 0},  // 6.1
      // Windows 8 and later report 6.2 and 6.3 (or more): their service is asked too.
      {"WIN8", true, 0},
      {"WIN81", true, 0},
      {"FUTURE", true, 0},
      {"WIN81QUERYFAULT", false, platform::kRpcServerUnavailable},
      {"FUTUREQUERYFAULT", false, platform::kRpcServerUnavailable},
      {"QUERYFAULT", false, platform::kRpcServerUnavailable},
      {"ODD", false, 0},  // not a version at all
      {"", true, 0},
  };
  for (const Case& c : cases) {
    base::StoreLastError(0, "");
    EXPECT_EQ(winsec::IsRemoteRegistryRunning(net(), c.machine), c.running) << c.machine;
    if (c.recorded == 0)
      EXPECT_EQ(base::LastErrorCode(), 0u) << c.machine;
    else
      ExpectRecorded(c.recorded, c.machine);
  }
}

TEST_F(RemoteServicesTest, RemoteRegistryNotRunningWhenTheVersionCannotBeRead) {
  struct Case {
    const char* machine;
    platform::WinError code;
  };
  const Case cases[] = {
      {"UNREACHABLE", platform::kErrorBadNetPath},
      {"STOPPED", platform::kErrorBadNetPath},  // its stopped service keeps the registry closed
      {"GHOST", platform::kErrorBadNetPath},
      {"NOVERSIONKEY", base::kErrorRegistryKeyUnreadable},
  };
  for (const Case& c : cases) {
    base::StoreLastError(0, "");
    EXPECT_FALSE(winsec::IsRemoteRegistryRunning(net(), c.machine)) << c.machine;
    EXPECT_EQ(base::LastErrorCode(), c.code) << c.machine;
  }
}

}  // namespace
