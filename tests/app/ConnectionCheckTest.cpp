// The main controller's connection check over the lab tests/data/labs/connection-check:
// the empty-queue message, the options dialog and what its answers do, the status texts,
// what else may run meanwhile (nothing that walks the queue), the settings and options the
// worker follows, and closing during a check.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/MainController.h"
#include "app/Workspace.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "queue/AltCredentialStore.h"
#include "queue/ConnectionCheckOutcome.h"
#include "queue/ServiceInstallTable.h"
#include "support/GatedClock.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"
#include "support/Wait.h"

namespace {

using namespace std::chrono_literals;

// The controller over the lab, its queue filled with `machines` of CORP (each row "before").
template <typename Clock = platform::ManualClock>
struct CheckProgram {
  explicit CheckProgram(const std::vector<std::string>& machines, app::Settings settings = {}) {
    settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
    controller = workspace->MakeController(ui, dialogs, app::SettingsInForce::Of(settings), {}, credentials);
    controller->SetConnectionStatusDialog([this](app::ConnectionCheckOptions& options) {
      ++dialogShown;
      options = answer;
      return confirm;
    });
    controller->SetConnectionCheckEvents({[this] { ++rowsWritten; }, [this] { ++ended; }});
    for (const std::string& machine : machines)
      controller->Queue().Table().Append({{"ImageIndex", 2},
                                          {"ProviderName", "Microsoft Windows Network"},
                                          {"DomainName", "CORP"},
                                          {"MachineName", machine},
                                          {"OperatingSystem", "before"},
                                          {"Descriptions", "before"}});
  }

  std::string Description(size_t row) const {
    return std::string(controller->Queue().Table().RowAt(row).Text(queue::service_install::Descriptions));
  }
  std::string OperatingSystem(size_t row) const {
    return std::string(controller->Queue().Table().RowAt(row).Text(queue::service_install::OperatingSystem));
  }
  ::testing::AssertionResult ToItsEnd() {
    return testsupport::PumpUntil(
        ui, [this] { return !controller->ConnectionCheckRuns(); }, "the check's end");
  }

  testsupport::TempDir dir;
  Clock clock;
  std::unique_ptr<app::Workspace> workspace = testsupport::OpenTestWorkspace(
      app::NetworkChoice::Lab({testsupport::TestDataDir() / "labs" / "connection-check"}), &clock);
  std::shared_ptr<queue::AltCredentialStore> credentials =
      std::make_shared<queue::AltCredentialStore>(dir / "AlternateCredentials.acr", dir / "credential.key");
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  std::unique_ptr<app::MainController> controller;
  app::ConnectionCheckOptions answer;  // what the user leaves in the dialog
  bool confirm = true;                 // "Check", else "Cancel"
  int dialogShown = 0;
  int rowsWritten = 0;
  int ended = 0;
};

TEST(ConnectionCheckStart, AnEmptyQueueShowsItsMessageAndNoDialog) {
  CheckProgram program({});
  EXPECT_FALSE(program.controller->StartConnectionCheck());
  EXPECT_EQ(program.dialogShown, 0);
  const auto shown = program.dialogs.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, base::DialogKind::CustomMessage);
  EXPECT_EQ(shown[0].caption, app::kMachineQueueIsEmptyTitle);
  EXPECT_EQ(shown[0].message, app::kMachineQueueIsEmpty);
  EXPECT_EQ(shown[0].icon, base::CustomIcon::Warning);
  EXPECT_TRUE(shown[0].checkBox);  // it may be told not to show again
  EXPECT_FALSE(program.controller->ConnectionCheckRuns());
}

// "Cancel" or Escape starts nothing, and the values left in the dialog stay for next time.
TEST(ConnectionCheckStart, CancelLeavesTheQueueAsItWasAndKeepsTheOptions) {
  CheckProgram program({"XP01"});
  program.confirm = false;
  program.answer = {7, false};
  EXPECT_FALSE(program.controller->StartConnectionCheck());
  EXPECT_EQ(program.dialogShown, 1);
  EXPECT_FALSE(program.controller->ConnectionCheckRuns());
  EXPECT_EQ(program.Description(0), "before");
  EXPECT_EQ(program.controller->ConnectionOptions(), (app::ConnectionCheckOptions{7, false}));
  EXPECT_EQ(program.controller->Views().StatusText(), "");
}

// While a check runs it is the queue's one walker: no scan, no second check, no settings
// change, nothing joins or leaves the queue; the queue grid is off unless left active.
TEST(ConnectionCheckThreads, WhileACheckRunsNothingElseWalksTheQueue) {
  for (const bool disableQueue : {true, false}) {
    SCOPED_TRACE(disableQueue ? "queue disabled" : "queue left active");
    CheckProgram<testsupport::GatedClock> program({"XP01", "VISTA"});
    program.answer.disableMachineQueue = disableQueue;
    program.clock.gate.Close();
    ASSERT_TRUE(program.controller->StartConnectionCheck());
    ASSERT_TRUE(program.clock.gate.WaitHeld());
    app::MainController& controller = *program.controller;
    EXPECT_EQ(controller.Views().StatusText(), app::kAnalyzingStarted);
    const app::CommandStates states = controller.RefreshCommandStates();
    EXPECT_FALSE(states.scanNow);
    EXPECT_FALSE(states.checkConnectionStatus);
    EXPECT_TRUE(states.stopConnectionCheck);
    EXPECT_FALSE(states.workArea);
    EXPECT_EQ(states.queueGrid, !disableQueue);
    EXPECT_FALSE(controller.StartScan(app::ScanJobKind::DigitalProductIdViaScanner));
    EXPECT_FALSE(controller.ReApplyFailedComputers());
    EXPECT_FALSE(controller.StartConnectionCheck());
    EXPECT_EQ(program.dialogShown, 1);  // the second start did not even ask
    EXPECT_FALSE(controller.ApplySettings(app::SettingsInForce::Of({})));
    EXPECT_EQ(controller.Queue().RemoveByStatus(queue::QueueStatus::Unknown), 0u);
    EXPECT_EQ(controller.Queue().DropMachines(std::vector<queue::QueueCandidate>{{"P", "CORP", "W2K"}}), 0u);
    EXPECT_TRUE(controller.CloseQuery());  // a check does not hold the program open
    program.clock.gate.Open();
    ASSERT_TRUE(program.ToItsEnd());
    EXPECT_EQ(controller.Views().StatusText(), app::kAnalyzingFinished);
    EXPECT_EQ(program.ended, 1);
    EXPECT_EQ(program.rowsWritten, 2);
    EXPECT_EQ(program.Description(0), queue::kConnectionOk);
    EXPECT_EQ(program.OperatingSystem(1), "Windows Vista");
    const app::CommandStates after = controller.RefreshCommandStates();
    EXPECT_TRUE(after.scanNow && after.checkConnectionStatus && after.workArea && after.queueGrid);
    EXPECT_FALSE(after.stopConnectionCheck);
  }
}

// Both walk and one writes what the other reads: a check is refused while a scan runs
// (and does not wait for it either), and "Check Connection Status" is off meanwhile.
TEST(ConnectionCheckThreads, NoCheckStartsWhileAScanRuns) {
  CheckProgram<testsupport::GatedClock> program({"XP01"});
  app::MainController& controller = *program.controller;
  program.clock.gate.Close();
  ASSERT_TRUE(controller.StartScan(app::ScanJobKind::DigitalProductIdViaScanner));
  ASSERT_TRUE(program.clock.gate.WaitHeld());  // the scan worker's ping
  EXPECT_FALSE(controller.StartConnectionCheck());
  EXPECT_EQ(program.dialogShown, 0);
  EXPECT_FALSE(controller.RefreshCommandStates().checkConnectionStatus);
  program.clock.gate.Open();
  ASSERT_TRUE(testsupport::PumpUntil(
      program.ui, [&] { return !controller.Job().Running(); }, "the scan's end"));
  EXPECT_EQ(program.Description(0), "before");
  EXPECT_TRUE(controller.StartConnectionCheck());
  ASSERT_TRUE(program.ToItsEnd());
  EXPECT_EQ(program.Description(0), queue::kConnectionOk);
}

// The worker follows the settings in force and the options the dialog was confirmed with.
TEST(ConnectionCheckThreads, TheCheckFollowsTheSettingsAndTheConfirmedOptions) {
  const struct {
    bool startRegistryService;
    int pingSeconds;
    const char* stopped;              // the outcome of STOPPED, whose service is not running
    std::chrono::milliseconds slept;  // NOPING's ping waits the response time, STOPPED's echo 1 ms
  } cases[] = {
      {true, 3, queue::kConnectionOk, 3001ms},
      {false, 3, queue::kFailedToConnectToHklm, 3001ms},
      {true, 0, queue::kFailedToPing, 0ms},  // no echo comes back within no time at all
      {true, -5, queue::kFailedToPing, 0ms},
  };
  for (const auto& c : cases) {
    app::Settings settings;
    settings.StartRegistryService = c.startRegistryService;
    CheckProgram program({"STOPPED", "NOPING"}, settings);
    program.answer.pingResponseSeconds = c.pingSeconds;
    ASSERT_TRUE(program.controller->StartConnectionCheck());
    ASSERT_TRUE(program.ToItsEnd());
    EXPECT_EQ(program.Description(0), c.stopped) << c.pingSeconds;
    EXPECT_EQ(program.Description(1), queue::kFailedToPing);
    EXPECT_EQ(program.clock.Slept(), c.slept) << c.pingSeconds;
  }
}

// Closing during a check: the worker finishes the row at work, ends, and is gone before
// Close returns; the rows it did not come to keep what they held.
TEST(ConnectionCheckThreads, CloseStopsTheCheckAndWaitsForTheRowAtWork) {
  CheckProgram<testsupport::GatedClock> program({"XP01", "VISTA"});
  program.clock.gate.Close();
  ASSERT_TRUE(program.controller->StartConnectionCheck());
  ASSERT_TRUE(program.clock.gate.WaitHeld());
  auto closed = std::async(std::launch::async, [&] { program.controller->Close(); });
  EXPECT_EQ(closed.wait_for(10ms), std::future_status::timeout);
  program.clock.gate.Open();
  closed.get();
  EXPECT_FALSE(program.controller->ConnectionCheckRuns());
  EXPECT_EQ(program.Description(0), queue::kConnectionOk);
  EXPECT_EQ(program.Description(1), "before");
  EXPECT_EQ(program.ended, 1);
  program.ui.PumpPending();  // the worker's own notice, still queued, changes nothing
  EXPECT_EQ(program.ended, 1);
}

}  // namespace
