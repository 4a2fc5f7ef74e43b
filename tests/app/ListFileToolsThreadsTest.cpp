// The grids' Load, Save and Merge List with the file on a worker: nothing reaches the
// table before the job's end is taken in on the user-interface thread, rows read for a
// table that changed meanwhile are not taken, a stopped read leaves the list as it was,
// one command works at a time, and the errors are today's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ListFileTools.h"
#include "base/AppTexts.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "support/GatedListReader.h"
#include "support/TestSupport.h"
#include "support/Wait.h"
#include "tables/ListCommands.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace app {
namespace {

std::vector<std::string> Machines(const tables::DataTable& table) {
  std::vector<std::string> names;
  for (const tables::Row& row : table.Rows()) names.emplace_back(row.Text(tables::status_queue::MachineName));
  return names;
}

class ListFileToolsThreads : public ::testing::Test {
 protected:
  ListFileToolsThreads() {
    tools.SetReader(gate.Reader());
    tools.SetEvents({[this](const std::string& status) { statuses.push_back(status); },
                     [this](const std::string&, int percent) { percents.push_back(percent); }, [this] { ++ends; },
                     [this] { ++tableChanges; }});
    dialogs.SetOnShown([this](const base::ShownDialog&) { busyWhenShown.push_back(tools.Busy()); });
    for (const char* machine : {"PC1", "PC2", "PC3"}) Add(machine);
  }
  ~ListFileToolsThreads() override {
    gate.Open();
    EXPECT_TRUE(RunToEnd());
  }

  // What was shown other than the file dialogs.
  size_t Messages() const {
    size_t count = 0;
    for (const base::ShownDialog& shown : dialogs.Shown())
      if (shown.kind != base::DialogKind::OpenFile && shown.kind != base::DialogKind::SaveFile) ++count;
    return count;
  }
  void Add(const char* machine) { results.Append({{"MachineName", machine}, {"DomainName", "LAB"}}); }
  ::testing::AssertionResult RunToEnd() {
    return testsupport::PumpUntil(
        ui, [this] { return !tools.Busy(); }, "the list command's end");
  }
  // PC1..PC3 saved to list.sif, then the table emptied.
  std::filesystem::path SavedAndEmptied() {
    const std::filesystem::path file = dir.path() / "list.sif";
    dialogs.QueueFile(dir.path() / "list");
    EXPECT_TRUE(tools.Save(list));
    EXPECT_TRUE(RunToEnd());
    results.Empty();
    dialogs.ClearShown();
    statuses.clear();
    return file;
  }

  testsupport::TempDir dir;
  testsupport::GatedListReader gate;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  tables::DataTable results{tables::StatusQueueLayout()};
  tables::ListCommands list{results, dialogs, tables::kStatusInformationFiles};
  ListFileTools tools{ui, dialogs};
  std::vector<std::string> statuses;
  std::vector<int> percents;
  std::vector<bool> busyWhenShown;
  int ends = 0;
  int tableChanges = 0;
};

TEST_F(ListFileToolsThreads, ALoadReplacesTheRowsOnlyWhenItsEndIsTakenAndAnotherWaitsItsTurn) {
  const std::filesystem::path file = SavedAndEmptied();
  Add("OLD");
  gate.Close();
  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.Load(list, false));
  EXPECT_EQ(statuses, std::vector<std::string>{"Reading " + file.string()});
  ASSERT_TRUE(gate.WaitHeld());
  EXPECT_TRUE(tools.Busy());
  EXPECT_FALSE(tools.Saving());
  EXPECT_EQ(Machines(results), std::vector<std::string>{"OLD"});

  // Meanwhile another list command starts nothing and shows nothing (its items are off).
  dialogs.ClearShown();
  EXPECT_FALSE(tools.Load(list, true));
  EXPECT_FALSE(tools.Save(list));
  EXPECT_TRUE(dialogs.Shown().empty());

  gate.Open();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Machines(results), (std::vector<std::string>{"PC1", "PC2", "PC3"}));
  EXPECT_EQ(tableChanges, 1);
  EXPECT_EQ(ends, 2);  // the save, the load
  EXPECT_FALSE(percents.empty());

  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.Load(list, true));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(results.RowCount(), 6u);
  EXPECT_EQ(tableChanges, 2);
}

TEST_F(ListFileToolsThreads, RowsReadForATableThatChangedMeanwhileAreNotTaken) {
  const std::filesystem::path file = SavedAndEmptied();
  for (bool merge : {false, true}) {
    dialogs.QueueFile(file);
    ASSERT_TRUE(merge ? tools.Load(list, true) : tools.Load(list, false));
    Add(merge ? "MERGE-MEANWHILE" : "LOAD-MEANWHILE");  // before the end is taken in
    ASSERT_TRUE(RunToEnd());
  }
  EXPECT_EQ(Machines(results), (std::vector<std::string>{"LOAD-MEANWHILE", "MERGE-MEANWHILE"}));
  EXPECT_EQ(tableChanges, 0);
  EXPECT_EQ(Messages(), 0u);
}

TEST_F(ListFileToolsThreads, AStoppedReadLeavesTheListAsItWasAndShowsNothing) {
  const std::filesystem::path file = SavedAndEmptied();
  Add("KEPT");
  gate.Close();
  dialogs.QueueFile(file);
  ASSERT_TRUE(tools.Load(list, false));
  ASSERT_TRUE(gate.WaitHeld());
  tools.Stop();
  gate.Open();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Machines(results), std::vector<std::string>{"KEPT"});
  EXPECT_EQ(tableChanges, 0);
  EXPECT_EQ(Messages(), 0u);
}

TEST_F(ListFileToolsThreads, ASaveWritesTheRowsOfItsCommandAndIsTheUsersFileUntilItsEnd) {
  dialogs.QueueFile(dir.path() / "saved");
  ASSERT_TRUE(tools.Save(list));
  EXPECT_TRUE(tools.Saving());
  Add("LATER");  // the rows were taken when the command started
  ASSERT_TRUE(RunToEnd());
  EXPECT_FALSE(tools.Saving());
  const std::filesystem::path file = dir.path() / "saved.sif";
  EXPECT_EQ(statuses, std::vector<std::string>{"Saving " + file.string()});
  EXPECT_EQ(Machines(results).size(), 4u);
  EXPECT_EQ(tables::ReadTableFile(file, &results.Fields()).rows.size(), 3u);
  EXPECT_EQ(tableChanges, 0);
}

// The texts the commands showed when they read and wrote on the window thread.
TEST_F(ListFileToolsThreads, FileErrorsNameTheFileInTheProgramsErrorBox) {
  testsupport::WriteFile(dir.path() / "bad.sif", "not a list");
  dialogs.QueueFile(dir.path() / "bad.sif");
  ASSERT_TRUE(tools.Load(list, false));
  ASSERT_TRUE(RunToEnd());
  dialogs.QueueFile(dir.path() / "no folder" / "list.sif");
  ASSERT_TRUE(tools.Save(list));
  ASSERT_TRUE(RunToEnd());

  const std::vector<base::ShownDialog> shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 4u);  // two file dialogs, two errors
  for (size_t i : {1u, 3u}) {
    EXPECT_EQ(shown[i].kind, base::DialogKind::Error);
    EXPECT_EQ(shown[i].caption, base::kApplicationTitle);
  }
  EXPECT_TRUE(shown[1].message.starts_with((dir.path() / "bad.sif").string())) << shown[1].message;
  EXPECT_TRUE(shown[3].message.starts_with((dir.path() / "no folder" / "list.sif").string())) << shown[3].message;
  EXPECT_EQ(busyWhenShown, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Machines(results).size(), 3u);
  EXPECT_EQ(tableChanges, 0);
}

}  // namespace
}  // namespace app
