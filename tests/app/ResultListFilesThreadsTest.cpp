// The multi-tasking list's files on a worker: the dialogs they open, lines that replace the
// list's only when the whole file is read, the two "I/O Error" boxes and the failures that
// pass silently, a save to a new name read back, and one command at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ResultListFiles.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "support/TestSupport.h"
#include "support/Wait.h"
#include "tables/ListViewFile.h"

namespace app {
namespace {

using tables::ListViewLine;

std::vector<ListViewLine> FiveLines() {
  std::vector<ListViewLine> lines;
  for (int i = 1; i <= 5; ++i)
    lines.push_back({"LAB", i % 2, {"PC" + std::to_string(i), i % 2 ? "Failed: Access is denied." : "Done – ä"}});
  return lines;
}

class ResultListFilesThreads : public ::testing::Test {
 protected:
  ResultListFilesThreads() {
    files.SetEvents({[this](const std::string& status) { statuses.push_back(status); }, [this] { ++ends; }});
  }
  ~ResultListFilesThreads() override { EXPECT_TRUE(RunToEnd()); }

  ::testing::AssertionResult RunToEnd() {
    return testsupport::PumpUntil(
        ui, [this] { return !files.Busy(); }, "the list file's end");
  }
  bool Load() {
    return files.Load([this](std::vector<ListViewLine> read) { list = std::move(read); });
  }
  std::vector<base::ShownDialog> Messages() const {
    std::vector<base::ShownDialog> messages;
    for (const base::ShownDialog& shown : dialogs.Shown())
      if (shown.kind != base::DialogKind::OpenFile && shown.kind != base::DialogKind::SaveFile)
        messages.push_back(shown);
    return messages;
  }

  testsupport::TempDir dir;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  ResultListFiles files{ui, dialogs};
  std::vector<ListViewLine> list{{"OLD", 0, {"PC-OLD", "kept"}}};
  std::vector<std::string> statuses;
  int ends = 0;
};

TEST_F(ResultListFilesThreads, ASavedListLoadsBackInPlaceOfTheLinesWhenTheReadIsDone) {
  // A new name typed without extension gets ".dat".
  dialogs.QueueFile(dir / "results");
  ASSERT_TRUE(files.Save(FiveLines()));
  EXPECT_TRUE(files.Saving());
  ASSERT_TRUE(RunToEnd());
  const std::filesystem::path file = dir / "results.dat";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(statuses, std::vector<std::string>{"Saving " + file.string()});

  dialogs.QueueFile(file);
  ASSERT_TRUE(Load());
  EXPECT_FALSE(files.Saving());
  // Nothing reaches the list before the job's end is taken in.
  EXPECT_EQ(list.size(), 1u);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(list, FiveLines());
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(Messages().empty());

  // The dialogs: "Result Data|*.dat"; the open one takes an existing file only, the save one
  // asks before replacing one; neither offers a name of its own.
  const std::vector<base::ShownDialog> shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, base::DialogKind::SaveFile);
  EXPECT_EQ(shown[1].kind, base::DialogKind::OpenFile);
  for (const base::ShownDialog& dialog : shown) {
    EXPECT_EQ(dialog.file.filter, "Result Data|*.dat");
    EXPECT_EQ(dialog.file.defaultExt, "dat");
    EXPECT_TRUE(dialog.file.fileName.empty());
  }
  EXPECT_TRUE(shown[0].file.confirmOverwrite);
  EXPECT_FALSE(shown[0].file.confirmCreate);
  EXPECT_TRUE(shown[1].file.mustExist);
}

TEST_F(ResultListFilesThreads, OnlyAMissingFileAndAnotherKindOfFileAreToldAndTheListStays) {
  testsupport::WriteFile(dir / "other.dat", "TPF0 not a list");
  testsupport::WriteFile(dir / "short.dat", std::string("LVF\x05\x00", 5));  // five lines announced, none there
  struct Case {
    const char* file;
    std::optional<std::string> message;  // shown in an error box titled "I/O Error"; none: silent
  };
  const Case cases[] = {
      {"gone.dat", "File \"gone.dat\" does not exist!"},
      {"other.dat", "\"other.dat\" is not a ListView file!"},
      {"short.dat", std::nullopt},
  };
  for (const Case& c : cases) {
    dialogs.ClearShown();
    dialogs.QueueFile(dir / c.file);
    ASSERT_TRUE(Load()) << c.file;
    ASSERT_TRUE(RunToEnd());
    const std::vector<base::ShownDialog> messages = Messages();
    ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.file;
    if (c.message) {
      EXPECT_EQ(messages[0].kind, base::DialogKind::Error);
      EXPECT_EQ(messages[0].caption, "I/O Error");
      EXPECT_EQ(messages[0].message, *c.message);
    }
    EXPECT_EQ(list, (std::vector<ListViewLine>{{"OLD", 0, {"PC-OLD", "kept"}}})) << c.file;
  }
}

TEST_F(ResultListFilesThreads, AFailedSaveIsPassedOverAndLeavesTheFileAsItWas) {
  const std::filesystem::path kept = dir / "kept.dat";
  testsupport::WriteFile(kept, "previous");
  // A folder in place of the file: it cannot be replaced.
  std::filesystem::create_directory(dir / "folder.dat");
  for (const std::filesystem::path& target : {dir / "missing" / "list.dat", dir / "folder.dat"}) {
    dialogs.QueueFile(target);
    ASSERT_TRUE(files.Save(FiveLines())) << target;
    ASSERT_TRUE(RunToEnd());
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(testsupport::ReadFile(kept), "previous");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.dat"));
}

TEST_F(ResultListFilesThreads, ACancelledDialogOrACommandAtWorkStartsNothing) {
  EXPECT_FALSE(Load());
  EXPECT_FALSE(files.Save(FiveLines()));
  EXPECT_FALSE(files.Busy());
  EXPECT_TRUE(statuses.empty());

  dialogs.QueueFile(dir / "a.dat");
  ASSERT_TRUE(files.Save(FiveLines()));
  // Until its end is taken in on this thread, the first one is at work: no dialog opens.
  dialogs.ClearShown();
  EXPECT_FALSE(Load());
  EXPECT_FALSE(files.Save(FiveLines()));
  EXPECT_TRUE(dialogs.Shown().empty());
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace app
