#include <gtest/gtest.h>

#include "base/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "tables/ListCommands.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

using base::DialogKind;
using tables::DataTable;
using testsupport::TempDir;

void AddResult(DataTable& t, const char* machine) {
  t.Append({{"MachineName", machine}, {"DomainName", "LAB"}, {"Status", "Windows"}});
}

std::vector<std::string> Machines(const DataTable& t) {
  std::vector<std::string> names;
  for (const auto& row : t.Rows()) names.emplace_back(row.Text(tables::status_queue::MachineName));
  return names;
}

struct ListCommandsFixture : ::testing::Test {
  TempDir dir;
  DataTable results{tables::StatusQueueLayout()};
  base::ScriptedDialogs dialogs;
  tables::ListCommands commands{results, dialogs, tables::kStatusInformationFiles};
  int emptied = 0;

  void SetUp() override {
    commands.SetOnEmptiedByUser([this] { ++emptied; });
    AddResult(results, "PC1");
    AddResult(results, "PC2");
    AddResult(results, "PC3");
  }
};

TEST_F(ListCommandsFixture, DeleteAndClearAskFirstAndNoIsTheDefault) {
  const std::vector<tables::Bookmark> selected{results.RowAt(0).GetBookmark(), results.RowAt(2).GetBookmark()};
  EXPECT_FALSE(commands.DeleteSelected(selected));  // no answer given: "&No"
  EXPECT_FALSE(commands.ClearAll());
  EXPECT_EQ(results.RowCount(), 3u);

  dialogs.QueueConfirm(true);
  EXPECT_TRUE(commands.DeleteSelected(selected));
  EXPECT_EQ(Machines(results), std::vector<std::string>{"PC2"});
  EXPECT_EQ(emptied, 0);
  dialogs.QueueConfirm(true);
  EXPECT_TRUE(commands.ClearAll());
  EXPECT_TRUE(results.IsEmpty());
  EXPECT_EQ(emptied, 1);

  const auto shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 4u);
  for (size_t i : {0u, 2u}) {
    EXPECT_EQ(shown[i].kind, DialogKind::ConfirmYesNo);
    EXPECT_EQ(shown[i].caption, "Delete Records");
    EXPECT_EQ(shown[i].message, "Continue deleting the selected items?");
  }
  for (size_t i : {1u, 3u}) {
    EXPECT_EQ(shown[i].caption, "Clear Records");
    EXPECT_EQ(shown[i].message, "Continue clearing all items?");
  }
}

TEST_F(ListCommandsFixture, SaveLoadMergeWithDefaultExtension) {
  dialogs.QueueFile(dir / "results");  // typed without extension
  ASSERT_TRUE(commands.SaveList());
  ASSERT_TRUE(std::filesystem::exists(dir / "results.sif"));
  EXPECT_EQ(dialogs.Shown().back().kind, DialogKind::SaveFile);
  EXPECT_EQ(dialogs.Shown().back().file.filter, "Status Information|*.sif");

  dialogs.QueueFile(dir / "results.sif");
  ASSERT_TRUE(commands.MergeList());
  EXPECT_EQ(Machines(results), (std::vector<std::string>{"PC1", "PC2", "PC3", "PC1", "PC2", "PC3"}));
  EXPECT_EQ(results.RowAt(3).Id(), 1);  // merged rows keep their IDs

  dialogs.QueueFile(dir / "results");
  ASSERT_TRUE(commands.LoadList());
  EXPECT_EQ(Machines(results), (std::vector<std::string>{"PC1", "PC2", "PC3"}));
}

TEST_F(ListCommandsFixture, CancelledDialogChangesNothing) {
  for (auto command :
       {&tables::ListCommands::LoadList, &tables::ListCommands::SaveList, &tables::ListCommands::MergeList})
    EXPECT_FALSE((commands.*command)());
  EXPECT_EQ(results.RowCount(), 3u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(dialogs.Shown().size(), 3u);
}

TEST_F(ListCommandsFixture, UnreadableFileLeavesTheListAndShowsTheError) {
  testsupport::WriteFile(dir / "bad.sif", "TPF0 not really");
  for (const char* name : {"bad.sif", "missing.sif"}) {
    dialogs.QueueFile(dir / name);
    EXPECT_FALSE(commands.LoadList()) << name;
    EXPECT_EQ(results.RowCount(), 3u) << name;
    const auto last = dialogs.Shown().back();
    EXPECT_EQ(last.kind, DialogKind::Error);
    EXPECT_EQ(last.caption, "Tessivar");
    EXPECT_NE(last.message.find(name), std::string::npos) << last.message;
  }
}

TEST(ListMenuStateTest, FailedComputersMenuFollowsTheList) {
  DataTable failed{tables::FailedComputersLayout()};
  base::ScriptedDialogs dialogs;
  tables::ListCommands commands(failed, dialogs, tables::kFailedComputersFiles);
  EXPECT_EQ(commands.MenuState(0), (tables::ListMenuState{false, false, true, false, true}));
  failed.Append({{"MachineName", "PC1"}});
  EXPECT_EQ(commands.MenuState(0), (tables::ListMenuState{false, true, true, true, true}));
  EXPECT_EQ(commands.MenuState(1), tables::ListMenuState{});

  DataTable results{tables::StatusQueueLayout()};
  tables::ListCommands resultCommands(results, dialogs, tables::kStatusInformationFiles);
  EXPECT_EQ(resultCommands.MenuState(0), tables::ListMenuState{});  // always enabled

  dialogs.QueueFile(std::filesystem::path("/nowhere/list"));
  commands.SaveList();
  const auto save = dialogs.Shown().front().file;
  EXPECT_EQ(save.filter, "Failed Computers List|*.fcl");
  EXPECT_TRUE(save.confirmOverwrite);
  EXPECT_TRUE(save.confirmCreate);
}

TEST(ReApplyStateTest, FollowsNewAndLoadedRowsAndUserEmptying) {
  TempDir dir;
  DataTable failed{tables::FailedComputersLayout()};
  base::ScriptedDialogs dialogs;
  tables::ListCommands commands(failed, dialogs, tables::kFailedComputersFiles);
  tables::ReApplyState reApply(failed);
  commands.SetOnEmptiedByUser([&] { reApply.Disable(); });
  EXPECT_FALSE(reApply.Enabled());

  failed.Append({{"MachineName", "PC1"}, {"Action", "SCANPRODUCTKEYS"}});
  EXPECT_TRUE(reApply.Enabled());
  tables::SaveTableFile(failed, dir / "f.fcl");
  dialogs.QueueConfirm(true);
  ASSERT_TRUE(commands.ClearAll());
  EXPECT_FALSE(reApply.Enabled());

  dialogs.QueueFile(dir / "f.fcl");
  ASSERT_TRUE(commands.LoadList());
  EXPECT_TRUE(reApply.Enabled());

  // A delete that leaves rows keeps it; one that empties the list disables it.
  failed.Append({{"MachineName", "PC2"}});
  dialogs.QueueConfirm(true);
  ASSERT_TRUE(commands.DeleteSelected(std::vector{failed.RowAt(0).GetBookmark()}));
  EXPECT_TRUE(reApply.Enabled());
  dialogs.QueueConfirm(true);
  ASSERT_TRUE(commands.DeleteSelected(std::vector{failed.RowAt(0).GetBookmark()}));
  EXPECT_FALSE(reApply.Enabled());
}

}  // namespace
