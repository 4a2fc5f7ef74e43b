#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "discovery/FetchedMachines.h"
#include "discovery/FoundMachines.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTreeFrame.h"
#include "platform/Clock.h"
#include "platform/lab/LabNetwork.h"
#include "support/LogFixture.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace {

using namespace discovery;
using namespace std::chrono_literals;

constexpr char kProvider[] = "Microsoft Windows Network";

// The demo lab's machines that network enumeration lists (LAB-SPARE is hidden).
const std::vector<std::string> kListed{"ADMIN-WS", "DC01",     "SRV2003", "PRINTSRV",  "PC-XP01", "PC-VISTA", "PC-WIN7",
                                       "PC-WIN81", "PC-WIN10", "PC-WIN11", "LAPTOP-07", "HR-PC",   "KIOSK"};

class MachineLoaderThreads : public apptest::LogFixture {
 protected:
  explicit MachineLoaderThreads(const std::filesystem::path& labDir = QUORVANE_DEMO_LAB_DIR,
                                platform::Clock* labClock = nullptr)
      : clock(std::chrono::system_clock::time_point{} + 20'000 * 24h),
        lab(platform::lab::LoadLab(labDir, labClock != nullptr ? *labClock : clock)),
        frame(ui, dialogs, MakeCollectorServices(lab.network), lab.network.netEnum, clock) {
    frame.Events().threadTerminate = [this](LoaderKind) { ++ended; };
    frame.Events().progress = [this](int percent) { percents.push_back(percent); };
    frame.Events().showFetchedMachines = [this](base::DateTime start) { fetchedShown.push_back(start); };
  }

  void WaitForLoader() { ASSERT_TRUE(testsupport::PumpUntil(ui, [this] { return !frame.IsBusy(); }, "the loader")); }

  std::vector<std::string> Machines() {
    std::vector<std::string> names;
    for (const auto& row : frame.Table().Rows()) names.emplace_back(row.Text(mfMachineName));
    return names;
  }
  tables::Row Record(std::string_view machine) {
    return frame.Table().Locate({{"MachineName", machine}});
  }

  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  platform::ManualClock clock;
  platform::lab::LoadedLab lab;
  MachineTreeFrame frame;
  int ended = 0;
  std::vector<int> percents;
  std::vector<base::DateTime> fetchedShown;
};

TEST_F(MachineLoaderThreads, WithEveryOptionOffTheNetworkIsRecordedWithoutContactingAnyMachine) {
  ASSERT_TRUE(frame.LoadNetwork(dc::kName));
  WaitForLoader();
  EXPECT_EQ(Machines(), kListed);
  for (const auto& row : frame.Table().Rows()) EXPECT_EQ(ContentFlags(row), dc::kName) << row.Text(mfMachineName);
  EXPECT_EQ(ended, 1);
  ASSERT_EQ(percents.size(), kListed.size());
  EXPECT_EQ(percents.back(), 100);
  // The tree was rebuilt at the end: one provider, two domains.
  ASSERT_EQ(frame.Tree().Roots().size(), 1u);
  EXPECT_EQ(frame.Tree().Children(frame.Tree().Roots()[0]).size(), 2u);
  EXPECT_EQ(LogText(), "");  // the Web Client provider's failure is not logged
}

TEST_F(MachineLoaderThreads, UnreachableMachinesGetTheMarkAndFactsAreCollected) {
  ASSERT_TRUE(frame.LoadNetwork(dc::kName | dc::kIPAddress | dc::kOSVersion | dc::kTimeOfDay | dc::kBIOSSerialNumber));
  WaitForLoader();
  for (const char* red : {"LAPTOP-07", "HR-PC", "KIOSK"}) {
    const tables::Row row = Record(red);
    EXPECT_NE(ContentFlags(row) & dc::kUnreachable, 0u) << red;
    EXPECT_TRUE(row.IsNull(mfIPAddress)) << red;  // nothing that needs the machine ran
    EXPECT_EQ(frame.Tree().Node(row.Int(mfNode))->image, kImageUnreachable);
  }
  const tables::Row dc01 = Record("DC01");
  EXPECT_EQ(ContentFlags(dc01) & dc::kUnreachable, 0u);
  EXPECT_EQ(dc01.Text(mfIPAddress), "10.0.0.10");
  EXPECT_FALSE(dc01.IsNull(mfTimeOfDay));
  EXPECT_FALSE(dc01.Text(mfOSVersion).empty());
  EXPECT_FALSE(dc01.IsNull(mfScanDate));
  EXPECT_EQ(Record("PC-WIN10").Text(mfBIOSSerialNumber).empty(), false);
  EXPECT_EQ(Record("PC-WIN7").Text(mfBIOSSerialNumber), kWmiNotAvailable);
  EXPECT_EQ(frame.Tree().Node(dc01.Int(mfNode))->image, kImageMachine);
  EXPECT_FALSE(frame.Tree().Children(dc01.Int(mfNode)).empty());
}

TEST_F(MachineLoaderThreads, ASecondStartWhileOneRunsIsRefused) {
  ASSERT_TRUE(frame.LoadNetwork(dc::kName | dc::kIPAddress));
  EXPECT_FALSE(frame.LoadDomain(kProvider, "CORP", dc::kName));
  EXPECT_FALSE(frame.LoadIPRange(kProvider, "CORP", "10.0.0.1", "10.0.0.9", {}, dc::kName));
  // Machines found by an address range wait for the loader as well.
  tables::DataTable found(FoundMachinesLayout());
  found.Append({{"ProviderName", kProvider}, {"DomainName", "CORP"}, {"MachineName", "NEW-PC"}});
  EXPECT_FALSE(frame.AddFoundMachines(found));
  WaitForLoader();
  ASSERT_EQ(dialogs.Shown().size(), 3u);
  EXPECT_EQ(dialogs.Shown()[0].message, kLoaderAlreadyRunning);
  EXPECT_EQ(dialogs.Shown()[2].message, kLoaderAlreadyRunning);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Machines(), kListed);  // the IP-range refusal did not empty the table
}

TEST_F(MachineLoaderThreads, IpRangeEmptiesTheTableAndSkipsIgnoredAddresses) {
  AddMachineRecord(frame.Table(), dc::kName, {kProvider, "ELSEWHERE", "OLD"}, {}, {});
  ASSERT_TRUE(frame.LoadIPRange(kProvider, "CORP", "10.0.0.20", "10.0.0.32", {"10.0.0.22"}, dc::kName));
  WaitForLoader();
  EXPECT_EQ(Machines(), (std::vector<std::string>{"PC-XP01", "PC-WIN7", "PC-WIN81", "PC-WIN10", "PC-WIN11",
                                                  "LAPTOP-07", "HR-PC"}));
  ASSERT_TRUE(frame.LoadIPRange(kProvider, "CORP", "10.0.0", "10.0.0.9", {}, dc::kName));
  WaitForLoader();
  EXPECT_TRUE(frame.Table().IsEmpty());  // an address that is no address ends the loader at once
}

TEST_F(MachineLoaderThreads, DomainLoaderReAddsItsMachinesAndKeepsOnesNoLongerListed) {
  AddMachineRecord(frame.Table(), dc::kName, {kProvider, "CORP", "GONE"}, {}, {});
  const int32_t oldDc = AddMachineRecord(frame.Table(), dc::kName, {kProvider, "CORP", "DC01"}, {}, {});
  AddMachineRecord(frame.Table(), dc::kName, {kProvider, "WORKGROUP", "KIOSK"}, {}, {});
  ASSERT_TRUE(frame.LoadDomain(kProvider, "CORP", dc::kName));
  WaitForLoader();
  EXPECT_FALSE(frame.Table().RowById(oldDc));
  EXPECT_TRUE(Record("GONE"));
  EXPECT_TRUE(Record("KIOSK"));
  EXPECT_GT(Record("DC01").Id(), oldDc);
  EXPECT_EQ(frame.Table().RowCount(), 2u + 12u);
}

TEST_F(MachineLoaderThreads, FetchAddsOnlyNewNamesAndReReadsAgedOnes) {
  const base::DateTime today = DayOf(frame.Now());
  MachineFacts old;
  const int32_t undated = AddMachineRecord(frame.Table(), dc::kName, {kProvider, "corp", "dc01"}, old, {});
  old.ScanDate = base::DateTime{today.days - 31};
  const int32_t aged = AddMachineRecord(frame.Table(), dc::kName, {kProvider, "CORP", "PC-WIN7"}, old, {});
  old.ScanDate = base::DateTime{today.days - 30};
  const int32_t recent = AddMachineRecord(frame.Table(), dc::kName, {kProvider, "CORP", "PC-WIN10"}, old, {});
  frame.BuildTree();
  const NodeKey corp = frame.Tree().FindLevelOne("CORP");

  ASSERT_TRUE(frame.FetchMachines(corp, std::nullopt, dc::kName));
  WaitForLoader();
  EXPECT_EQ(frame.Table().RowCount(), 12u);  // nine new CORP machines
  EXPECT_EQ(frame.Table().RowById(aged).Date(mfScanDate), (base::DateTime{today.days - 31}));
  ASSERT_EQ(fetchedShown.size(), 1u);
  // The fetched machines show in the tree at once, without a rebuild.
  EXPECT_NE(frame.Tree().FindChild(frame.Tree().FindLevelOne("CORP"), "PRINTSRV"), kNoNode);

  clock.Advance(1min);
  ASSERT_TRUE(frame.FetchMachines(frame.Tree().FindLevelOne("CORP"), kDefaultFetchAgeDays, dc::kName));
  WaitForLoader();
  EXPECT_EQ(frame.Table().RowById(aged).Date(mfScanDate), today);
  EXPECT_EQ(frame.Table().RowById(recent).Date(mfScanDate), *old.ScanDate);
  EXPECT_EQ(frame.Table().RowCount(), 12u);
  EXPECT_EQ(frame.Tree().Children(frame.Tree().FindLevelOne("CORP")).size(), 12u);

  const std::vector<tables::Row> fetched = FetchedMachines(frame.Table(), fetchedShown.back());
  // A record without a scan date counts as aged.
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_EQ(fetched[0].Id(), aged);  // "CORP" sorts before "corp"
  EXPECT_EQ(fetched[1].Id(), undated);
}

TEST_F(MachineLoaderThreads, RefreshMachineUpdatesTheRecordAndReplacesItsNode) {
  AddMachineRecord(frame.Table(), kUncontactedMachineFlags, {kProvider, "CORP", "DC01"}, {}, {});
  AddMachineRecord(frame.Table(), kUncontactedMachineFlags, {kProvider, "CORP", "LAPTOP-07"}, {}, {});
  frame.BuildTree();
  const NodeKey before = frame.Table().RowById(0).Int(mfNode);
  EXPECT_TRUE(frame.RefreshMachine(0, dc::kName | dc::kIPAddress));
  const tables::Row dc01 = frame.Table().RowById(0);
  EXPECT_EQ(ContentFlags(dc01), dc::kName | dc::kIPAddress);
  EXPECT_FALSE(frame.Tree().Contains(before));
  EXPECT_EQ(frame.Tree().Node(dc01.Int(mfNode))->image, kImageMachine);
  EXPECT_FALSE(frame.RefreshMachine(1, dc::kName));  // connects even with bit 0 alone
  EXPECT_NE(ContentFlags(frame.Table().RowById(1)) & dc::kUnreachable, 0u);
  EXPECT_FALSE(frame.RefreshMachine(99, dc::kName));
}

TEST(LoaderPercentTest, HalvesRoundToEven) {
  EXPECT_EQ(LoaderPercent(3, 8), 38);
  EXPECT_EQ(LoaderPercent(1, 8), 12);
  EXPECT_EQ(LoaderPercent(1, 3), 33);
  EXPECT_EQ(LoaderPercent(8, 8), 100);
  EXPECT_EQ(LoaderPercent(0, 0), 0);
}

// A lab whose registry calls take real time, so that a stop request meets a running loader.
class SlowLabLoaderThreads : public MachineLoaderThreads {
 protected:
  SlowLabLoaderThreads() : MachineLoaderThreads(SlowLab(), &platform::SystemClock()) {}
  static std::filesystem::path SlowLab() {
    static testsupport::TempDir dir;
    testsupport::WriteFile(dir.path() / "lab.json", R"({"latency_ms": 20, "machines": [
      {"generate": 20, "name": "WS{0000}", "ip_from": "10.1.0.1", "machine": {"domain": "CORP"}}]})");
    return dir.path();
  }
};

TEST_F(SlowLabLoaderThreads, NormalCancelKeepsTheMachinesLoadedSoFar) {
  frame.Events().progress = [this](int) { frame.CancelLoader(false); };
  ASSERT_TRUE(frame.LoadNetwork(dc::kName | dc::kIPAddress));
  WaitForLoader();
  const size_t loaded = frame.Table().RowCount();
  EXPECT_GE(loaded, 1u);
  EXPECT_LT(loaded, 20u);
  EXPECT_EQ(frame.Tree().Children(frame.Tree().FindLevelOne("CORP")).size(), loaded);
}

TEST_F(SlowLabLoaderThreads, HardCancelEndsAtOnceAndTheAbandonedLoaderWritesNoMore) {
  frame.Events().progress = [this](int) { frame.CancelLoader(true); };
  ASSERT_TRUE(frame.LoadNetwork(dc::kName | dc::kIPAddress));
  WaitForLoader();
  EXPECT_EQ(ended, 1);
  const size_t loaded = frame.Table().RowCount();
  EXPECT_LT(loaded, 20u);
  // A new loader waits for the abandoned one to let go of the table, then runs.
  frame.Events().progress = {};
  ASSERT_TRUE(frame.LoadNetwork(dc::kName));
  WaitForLoader();
  EXPECT_EQ(frame.Table().RowCount(), 20u);
}

}  // namespace
