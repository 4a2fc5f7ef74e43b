// The worker of "Add Machines via IP-Range" over the demo lab's names: the rows and the
// status texts of a range, a stop while a lookup is in hand, and sockets that do not start.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/HostNameSearchThread.h"
#include "base/UiQueue.h"
#include "discovery/FoundMachines.h"
#include "platform/Clock.h"
#include "platform/lab/LabNetwork.h"
#include "support/GatedResolver.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace {

using namespace std::chrono_literals;

constexpr char kProvider[] = "Microsoft Windows Network";

class HostNameSearchThreads : public ::testing::Test {
 protected:
  // Starts a search of first..last into `found`, hearing its posts in the lists below.
  std::unique_ptr<app::HostNameSearchThread> Start(const std::string& first, const std::string& last) {
    app::ProcessWindowMessages window;
    window.MsgMachineActivity = [this](const std::string& text) { activity.push_back(text); };
    window.MsgProgress = [this](int) { ++progress; };
    window.MsgWorkerDone = [this] { ++done; };
    auto worker = std::make_unique<app::HostNameSearchThread>(
        ui, window, resolver, discovery::HostNameSearch{first, last, kProvider, "CORP"}, found, 0ms);
    worker->SetOnTerminate([this] { ++ended; });
    worker->Start();
    return worker;
  }
  ::testing::AssertionResult PumpUntilEnded() {
    return testsupport::PumpUntil(ui, [this] { return ended > 0; }, "the search's end");
  }
  std::vector<std::string> Machines() const {
    std::vector<std::string> names;
    for (const tables::Row& row : found.Rows()) names.emplace_back(row.Text(3));
    return names;
  }

  platform::ManualClock clock;
  platform::lab::LoadedLab lab = platform::lab::LoadLab(testsupport::DemoLabDir(), clock);
  testsupport::GatedResolver resolver{*lab.network.resolver};
  base::PumpedUiQueue ui;
  tables::DataTable found{discovery::FoundMachinesLayout()};
  std::vector<std::string> activity;
  int progress = 0;
  int done = 0;
  int ended = 0;
};

TEST_F(HostNameSearchThreads, ListsTheNamesOfTheRangeAndShowsEachAddress) {
  const auto worker = Start("10.0.0.9", "10.0.0.13");
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(Machines(), (std::vector<std::string>{"DC01", "SRV2003", "PRINTSRV"}));  // .9 and .11 have no name
  for (const tables::Row& row : found.Rows()) {
    EXPECT_EQ(row.Text(1), kProvider);
    EXPECT_EQ(row.Text(2), "CORP");
  }
  ASSERT_EQ(activity.size(), 5u);
  EXPECT_EQ(activity.front(), "Processing: <RED>\\\\10.0.0.9</RED>");
  EXPECT_EQ(activity.back(), "Processing: <RED>\\\\10.0.0.13</RED>");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(progress, 0);
  EXPECT_EQ(worker->FatalError(), "");
}

// The stop request is looked at before each address: the lookup in hand ends and keeps its
// row, the next address is not asked for.
TEST_F(HostNameSearchThreads, AStopEndsTheWalkAfterTheAddressInHand) {
  resolver.gated = {"10.0.0.10"};
  resolver.gate.Close();
  const auto worker = Start("10.0.0.9", "10.0.0.13");
  ASSERT_TRUE(resolver.gate.WaitHeld());
  worker->Terminate();
  resolver.gate.Open();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(Machines(), (std::vector<std::string>{"DC01"}));
  EXPECT_EQ(activity.size(), 2u);
  EXPECT_EQ(done, 1);
}

TEST_F(HostNameSearchThreads, SocketsThatDoNotStartEndTheSearchWithTheErrorKept) {
  resolver.startupError = platform::kWsaSysNotReady;
  const auto worker = Start("10.0.0.9", "10.0.0.13");
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(worker->FatalError(), discovery::kUnableToStartSockets);
  EXPECT_TRUE(found.IsEmpty());
  EXPECT_TRUE(activity.empty());
  EXPECT_EQ(done, 1);  // the window goes back to idle all the same
}

// The window going while a lookup is in hand: freeing the worker waits for it, and nothing
// it posted afterwards reaches the window.
TEST_F(HostNameSearchThreads, FreedWhileALookupIsInHandNothingMoreArrives) {
  resolver.gated = {"10.0.0.10"};
  resolver.gate.Close();
  auto worker = Start("10.0.0.9", "10.0.0.13");
  ASSERT_TRUE(resolver.gate.WaitHeld());
  // The held lookup is let go from another thread, before or while the free waits for it.
  std::thread opener([this] { resolver.gate.Open(); });
  worker.reset();
  opener.join();
  ui.PumpPending();
  EXPECT_TRUE(activity.empty());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(ended, 0);
}

}  // namespace
