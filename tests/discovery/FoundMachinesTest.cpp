#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UiQueue.h"
#include "discovery/BackgroundWalk.h"
#include "discovery/CurrentLoggedOnUser.h"
#include "discovery/FoundMachines.h"
#include "discovery/MachineData.h"
#include "platform/Clock.h"
#include "platform/lab/LabNetwork.h"
#include "registry/RegistryContext.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace {

using namespace discovery;
using namespace std::chrono_literals;

class FoundMachinesTest : public ::testing::Test {
 protected:
  platform::ManualClock clock;
  platform::lab::LoadedLab lab = platform::lab::LoadLab(testsupport::DemoLabDir(), clock);
};

TEST_F(FoundMachinesTest, HostNameSearchListsTheRangeAndOkAddsOnlyUnknownMachines) {
  tables::DataTable found(FoundMachinesLayout());
  std::vector<std::string> status;
  SearchHostNames(*lab.network.resolver, {"10.0.0.9", "10.0.0.12", "Microsoft Windows Network", "CORP"}, found, {},
                  [&](const std::string& text) { status.push_back(text); });
  EXPECT_EQ(status.front(), "Processing: <RED>\\\\10.0.0.9</RED>");
  EXPECT_EQ(status.size(), 4u);
  ASSERT_EQ(found.RowCount(), 2u);  // DC01 and SRV2003; 10.0.0.9 and .11 have no name
  EXPECT_EQ(found.RowAt(0).Text(3), "DC01");

  tables::DataTable machines(MachineDataLayout());
  AddMachineRecord(machines, dc::kName, {"Microsoft Windows Network", "CORP", "DC01"}, {}, {});
  EXPECT_EQ(AddFoundMachines(found, machines, {}), 1u);
  const tables::Row added = machines.Locate({{"MachineName", "SRV2003"}});
  ASSERT_TRUE(added);
  EXPECT_EQ(ContentFlags(added), kUncontactedMachineFlags);

  tables::DataTable none(FoundMachinesLayout());
  SearchHostNames(*lab.network.resolver, {"10.0.0", "10.0.0.12", "P", "D"}, none, {}, {});
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(FoundMachinesTest, PingMarksTheMachinesThatAnswerAndSkipsActiveOnes) {
  tables::DataTable machines(ActiveMachinesLayout());
  machines.Append({{"ID", 1}, {"Active", false}, {"MachineName", "DC01"}});
  machines.Append({{"ID", 2}, {"Active", false}, {"MachineName", "NOSUCHPC"}});
  machines.Append({{"ID", 3}, {"Active", true}, {"MachineName", "NOSUCHPC2"}});
  PingInactiveMachines(*lab.network.icmp, *lab.network.resolver, machines, 10ms, {});
  EXPECT_TRUE(machines.RowAt(0).Bool(1));
  EXPECT_FALSE(machines.RowAt(1).Bool(1));
  EXPECT_TRUE(machines.RowAt(2).Bool(1));
  int asked = 0;
  PingInactiveMachines(*lab.network.icmp, *lab.network.resolver, machines, 10ms, [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 1);
}

TEST_F(FoundMachinesTest, CurrentLoggedOnUserTextOrTheFallback) {
  const registry::RegistryContext context(lab.network);
  const std::string text = CurrentLoggedOnUserText(context, "PC-WIN10").value_or("");
  EXPECT_TRUE(text.starts_with(" User: ")) << text;
  EXPECT_NE(text.find("\r\n Domain: "), std::string::npos) << text;
  EXPECT_NE(text.find(" SID: S-1-5-21-"), std::string::npos) << text;
  EXPECT_EQ(CurrentLoggedOnUserText(context, "LAPTOP-07"), kCurrentUserUnavailable);
}

TEST(BackgroundWalkThreads, OneWalkAtATimeStopsOnRequestAndReportsItsEnd) {
  base::PumpedUiQueue ui;
  platform::ManualClock clock;
  BackgroundWalk walk(ui, clock, kDialogThreadEndPause);
  std::atomic<bool> release{false};
  bool ended = false;
  ASSERT_TRUE(walk.Start(
      [&](const std::function<bool()>& stop) {
        while (!stop() && !release) std::this_thread::yield();
      },
      [&] { ended = true; }));
  EXPECT_FALSE(walk.Start([](const std::function<bool()>&) {}, {}));
  walk.Stop();
  ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return ended; }, "the walk's end"));
  EXPECT_FALSE(walk.Running());
  EXPECT_EQ(clock.Slept(), kDialogThreadEndPause);
}

}  // namespace
