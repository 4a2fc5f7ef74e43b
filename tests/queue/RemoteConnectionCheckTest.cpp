// The connection check over the lab tests/data/labs/connection-check, whose machines fail
// each step in turn: the outcome each machine's queue row gets, what a failing step leaves
// out, the ping's time-out, the alternate credential of the machine's domain, the Remote
// Registry service started on request; and the worker that walks the queue by its own
// position, writes each row once and stops after the row at work.
#include <gtest/gtest.h>

#include <climits>
#include <future>
#include <string>
#include <vector>

#include "platform/lab/LabNetwork.h"
#include "queue/AltCredentialStore.h"
#include "queue/MachineConnectionCheck.h"
#include "queue/RemoteConnectionCheck.h"
#include "queue/ServiceInstallTable.h"
#include "support/GatedClock.h"
#include "support/LogFixture.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace {

using namespace std::chrono_literals;
using queue::ConnectionOutcome;
using queue::QueueStatus;

std::filesystem::path CheckLabDir() { return testsupport::TestDataDir() / "labs" / "connection-check"; }

ConnectionOutcome Online(const char* os) { return {QueueStatus::Online, os, queue::kConnectionOk}; }
ConnectionOutcome Offline(const char* description, const char* os = queue::kUnknownOperatingSystem) {
  return {QueueStatus::Offline, os, description};
}

struct Expected {
  const char* machine;
  const char* domain;
  ConnectionOutcome outcome;
};

// Every machine of the lab as the default settings check it (no credential stored).
const std::vector<Expected>& EveryOutcome() {
  static const std::vector<Expected> cases = {
      {"NT4SRV", "CORP", Online("Windows NT4")},
      {"W2K", "CORP", Online("Windows 2000")},
      {"XP01", "CORP", Online("Windows XP")},
      {"SRV2003", "CORP", Online("Windows 2003")},
      {"VISTA", "CORP", Online("Windows Vista")},
      {"WIN7", "CORP", Online("Unknown")},   // 6.1 has a code, but no name of the check's
      {"WIN10", "CORP", Online("Unknown")},  // 6.3: a version the table does not name
      {"NT351", "CORP", Online("Unknown")},
      {"NOPING", "CORP", Offline(queue::kFailedToPing)},
      {"GONE", "CORP", Offline(queue::kFailedToPing)},      // a router answers: unreachable
      {"NOSUCHPC", "CORP", Offline(queue::kFailedToPing)},  // not on the network at all
      {"REFUSED", "CORP", Offline(queue::kFailedToConnectToHklm)},
      {"SECURE", "DMZ", Offline(queue::kFailedToConnectToHklm)},  // demands a credential
      {"NOADMIN", "CORP", Offline(queue::kFailedToConnectToAdminShare)},
      {"BROKEN", "CORP", Offline(queue::kExceptionOccurs)},  // its share call raises an error
      // Its registry raises from the second version test on: the name found by the first stays.
      {"LATEERR", "CORP", Offline(queue::kExceptionOccurs, "Windows XP")},
      {"STOPPED", "CORP", Online("Unknown")},   // its Remote Registry service is started first
      {"ADMIN-WS", "CORP", Online("Unknown")},  // the local computer
  };
  return cases;
}

// The lab on a clock a test drives (or holds).
template <typename Clock = platform::ManualClock>
struct CheckLab {
  Clock clock;
  platform::lab::LoadedLab lab = platform::lab::LoadLab(CheckLabDir(), clock);

  queue::MachineConnectionCheck Check(queue::ConnectionCheckSettings settings = {},
                                      std::shared_ptr<queue::AltCredentialStore> credentials = nullptr,
                                      int pingSeconds = queue::kDefaultPingResponseSeconds) const {
    return {lab.network, std::move(credentials), settings, queue::PingTimeoutOf(pingSeconds)};
  }
};

// A credential list of its own, with one credential.
struct Credentials {
  Credentials(const std::string& domain, const std::string& user, const std::string& password)
      : store(std::make_shared<queue::AltCredentialStore>(dir / "AlternateCredentials.acr", dir / "user.key")) {
    store->Table().Append({{queue::kAltDomainField, domain},
                           {queue::kAltUserNameField, user},
                           {queue::kAltPasswordField, store->StoredPassword(password)}});
  }
  testsupport::TempDir dir;
  std::shared_ptr<queue::AltCredentialStore> store;
};

class MachineConnectionCheckTest : public apptest::LogFixture {};

TEST_F(MachineConnectionCheckTest, EachMachineGetsTheOutcomeOfTheStepItFails) {
  CheckLab lab;
  const queue::MachineConnectionCheck check = lab.Check();
  for (const Expected& c : EveryOutcome()) EXPECT_EQ(check.Check(c.machine, c.domain), c.outcome) << c.machine;
  // The error is logged with the machine and what raised it.
  const std::string log = LogText();
  EXPECT_NE(log.find("BROKEN"), std::string::npos) << log;
  EXPECT_NE(log.find("the share call raised an error"), std::string::npos) << log;
}

TEST_F(MachineConnectionCheckTest, AMachineThatDoesNotAnswerThePingIsAskedNothingElse) {
  CheckLab lab;
  const uint64_t before = lab.lab.world->NetworkCalls();
  EXPECT_EQ(lab.Check().Check("NOPING", "CORP"), Offline(queue::kFailedToPing));
  EXPECT_EQ(lab.lab.world->NetworkCalls() - before, 1u);  // the echo; no registry, share or service call
  EXPECT_EQ(lab.clock.Slept(), 3000ms);                   // the default response time waited out
}

// A response time outside the bounds waits as the nearer bound does: never for ever, never
// a negative or overflowing wait.
TEST_F(MachineConnectionCheckTest, ThePingWaitsTheResponseTimeHeldWithinItsBounds) {
  const struct {
    int seconds;
    std::chrono::milliseconds waited;
  } cases[] = {
      {INT_MIN, 0ms}, {-1, 0ms}, {0, 0ms}, {1, 1000ms}, {3, 3000ms}, {60, 60000ms}, {61, 60000ms}, {INT_MAX, 60000ms},
  };
  for (const auto& c : cases) {
    CheckLab lab;
    EXPECT_EQ(queue::PingTimeoutOf(c.seconds), c.waited) << c.seconds;
    EXPECT_EQ(lab.Check({}, nullptr, c.seconds).Check("NOPING", "CORP"), Offline(queue::kFailedToPing));
    EXPECT_EQ(lab.clock.Slept(), c.waited) << c.seconds;
  }
}

TEST_F(MachineConnectionCheckTest, TheCredentialOfTheMachinesDomainIsAppliedWhenTheSettingsAsk) {
  const struct {
    const char* what;
    const char* credentialDomain;
    const char* password;
    bool useAltCredentials;
    ConnectionOutcome outcome;
  } cases[] = {
      {"stored for dmz, used for DMZ", "dmz", "S3cret!", true, Online("Unknown")},
      {"setting off", "DMZ", "S3cret!", false, Offline(queue::kFailedToConnectToHklm)},
      {"another domain's", "CORP", "S3cret!", true, Offline(queue::kFailedToConnectToHklm)},
      {"a wrong password", "DMZ", "wrong", true, Offline(queue::kFailedToConnectToHklm)},
  };
  for (const auto& c : cases) {
    CheckLab lab;
    Credentials credentials(c.credentialDomain, "DMZ\\admin", c.password);
    EXPECT_EQ(lab.Check({c.useAltCredentials, true, true}, credentials.store).Check("SECURE", "DMZ"), c.outcome)
        << c.what;
  }
}

TEST_F(MachineConnectionCheckTest, ACredentialThatFailsDoesNotFailAMachineThatPassesWithoutIt) {
  CheckLab lab;
  Credentials credentials("CORP", "CORP\\nobody", "wrong");
  EXPECT_EQ(lab.Check({}, credentials.store).Check("XP01", "CORP"), Online("Windows XP"));
}

// The connection check never cancels the connection it made: the machine stays reachable.
TEST_F(MachineConnectionCheckTest, TheConnectionACredentialMadeStaysOpenAfterTheCheck) {
  CheckLab lab;
  Credentials credentials("DMZ", "DMZ\\admin", "S3cret!");
  ASSERT_EQ(lab.Check({}, credentials.store).Check("SECURE", "DMZ"), Online("Unknown"));
  EXPECT_EQ(lab.Check({false, true, true}).Check("SECURE", "DMZ"), Online("Unknown"));
}

TEST_F(MachineConnectionCheckTest, AStoppedRemoteRegistryIsStartedOnlyWhenTheSettingAsks) {
  {
    CheckLab lab;
    EXPECT_EQ(lab.Check({true, true, false}).Check("STOPPED", "CORP"), Offline(queue::kFailedToConnectToHklm));
  }
  CheckLab lab;
  EXPECT_EQ(lab.Check({true, true, true}).Check("STOPPED", "CORP"), Online("Unknown"));
}

// The queue as tests fill it: one row per machine, each with a previous outcome of its own,
// so that a row the walk did not come to shows.
struct Queue {
  tables::DataTable table{queue::ServiceInstallLayout()};
  explicit Queue(const std::vector<Expected>& machines) {
    for (const Expected& m : machines)
      table.Append({{"ImageIndex", 2},
                    {"ProviderName", "Microsoft Windows Network"},
                    {"DomainName", m.domain},
                    {"MachineName", m.machine},
                    {"OperatingSystem", "before"},
                    {"Descriptions", "not checked"}});
  }
  ConnectionOutcome At(size_t row) const {
    namespace f = queue::service_install;
    const tables::Row r = table.RowAt(row);
    return {static_cast<QueueStatus>(queue::StatusImageOf(r)), std::string(r.Text(f::OperatingSystem)),
            std::string(r.Text(f::Descriptions))};
  }
};

const ConnectionOutcome kNotChecked{QueueStatus::Unknown, "before", "not checked"};

// Counts the posts into the table: each row is written exactly once.
struct PostCounter : tables::TableObserver {
  explicit PostCounter(tables::DataTable& table) : table_(table) { table_.AddObserver(this); }
  ~PostCounter() override { table_.RemoveObserver(this); }
  void AfterPost(const tables::Row&) override { ++posts; }
  tables::DataTable& table_;
  std::atomic<int> posts{0};
};

struct Walk {
  base::PumpedUiQueue ui;
  int rowsWritten = 0;
  bool terminated = false;
  queue::TRemoteConnectionCheckThread::Events Events() {
    return {[this] { ++rowsWritten; }, [this] { terminated = true; }};
  }
  ::testing::AssertionResult ToItsEnd() {
    return testsupport::PumpUntil(
        ui, [this] { return terminated; }, "the walk's end");
  }
};

TEST(RemoteConnectionCheckThreads, WalksTheQueueInTableOrderWritingEachRowOnce) {
  CheckLab lab;
  Queue machines(EveryOutcome());
  PostCounter counter(machines.table);
  Walk walk;
  queue::TRemoteConnectionCheckThread worker(machines.table, lab.Check(), walk.ui, walk.Events());
  ASSERT_TRUE(walk.ToItsEnd());
  const size_t rows = EveryOutcome().size();
  ASSERT_EQ(machines.table.RowCount(), rows);
  for (size_t i = 0; i < rows; ++i) {
    EXPECT_EQ(machines.At(i), EveryOutcome()[i].outcome) << EveryOutcome()[i].machine;
    EXPECT_EQ(machines.table.RowAt(i).Text(queue::service_install::MachineName), EveryOutcome()[i].machine);
  }
  EXPECT_EQ(counter.posts, static_cast<int>(rows));
  EXPECT_EQ(walk.rowsWritten, static_cast<int>(rows));
}

// Held in the second row's ping, the stop lets that row be written and ends the walk there.
TEST(RemoteConnectionCheckThreads, StopEndsTheWalkAfterTheRowAtWork) {
  CheckLab<testsupport::GatedClock> lab;
  const std::vector<Expected> machines = {{"NOPING", "CORP", Offline(queue::kFailedToPing)},
                                          {"XP01", "CORP", Online("Windows XP")},
                                          {"VISTA", "CORP", {}},
                                          {"W2K", "CORP", {}}};
  Queue queue(machines);
  Walk walk;
  lab.clock.gate.Close();
  lab.clock.HoldFromWait(2);  // NOPING's echo waits out its time; XP01's is held
  queue::TRemoteConnectionCheckThread worker(queue.table, lab.Check(), walk.ui, walk.Events());
  ASSERT_TRUE(lab.clock.gate.WaitHeld());
  EXPECT_EQ(queue.At(0), machines[0].outcome);
  worker.Terminate();
  lab.clock.gate.Open();
  ASSERT_TRUE(walk.ToItsEnd());
  EXPECT_EQ(queue.At(1), machines[1].outcome);
  EXPECT_EQ(queue.At(2), kNotChecked);
  EXPECT_EQ(queue.At(3), kNotChecked);
  EXPECT_EQ(walk.rowsWritten, 2);
}

// The walk keeps its own position: a row deleted while it is at work there leads it on to
// the row that followed, not back to the start or past the end.
TEST(RemoteConnectionCheckThreads, ARowDeletedUnderTheWalkLeadsItOnToTheNextRow) {
  CheckLab<testsupport::GatedClock> lab;
  Queue queue({{"XP01", "CORP", {}}, {"VISTA", "CORP", {}}, {"W2K", "CORP", {}}});
  Walk walk;
  lab.clock.gate.Close();
  queue::TRemoteConnectionCheckThread worker(queue.table, lab.Check(), walk.ui, walk.Events());
  ASSERT_TRUE(lab.clock.gate.WaitHeld());  // XP01's echo
  ASSERT_TRUE(queue.table.Delete(queue.table.First().GetBookmark()));
  lab.clock.gate.Open();
  ASSERT_TRUE(walk.ToItsEnd());
  ASSERT_EQ(queue.table.RowCount(), 2u);
  EXPECT_EQ(queue.At(0), Online("Windows Vista"));
  EXPECT_EQ(queue.At(1), Online("Windows 2000"));
}

// What closing the main window relies on: the worker's end waits for the row at work, and
// nothing it posted reaches the window afterwards.
TEST(RemoteConnectionCheckThreads, DestroyingTheWorkerStopsItAndWaitsForItsRow) {
  CheckLab<testsupport::GatedClock> lab;
  Queue queue({{"XP01", "CORP", {}}, {"VISTA", "CORP", {}}});
  Walk walk;
  lab.clock.gate.Close();
  auto worker = std::make_unique<queue::TRemoteConnectionCheckThread>(queue.table, lab.Check(), walk.ui, walk.Events());
  ASSERT_TRUE(lab.clock.gate.WaitHeld());
  auto destroyed = std::async(std::launch::async, [&] { worker.reset(); });
  EXPECT_EQ(destroyed.wait_for(10ms), std::future_status::timeout);  // held in the row's echo
  lab.clock.gate.Open();
  destroyed.get();
  EXPECT_EQ(queue.At(0), Online("Windows XP"));
  EXPECT_EQ(queue.At(1), kNotChecked);
  walk.ui.PumpPending();
  EXPECT_EQ(walk.rowsWritten, 0);
  EXPECT_FALSE(walk.terminated);
}

}  // namespace
