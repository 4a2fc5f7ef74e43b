// The results page's exports on a worker: the advanced export's workbook read back by an
// independent reader with its sheet and footer, the same bytes as the command line's, a
// quick export that cannot be written shown in the general error box with the table
// untouched, a stopped export that leaves its target as it was, and one export at a time.
#include <gtest/gtest.h>

#include "ExportReader.h"
#include "app/GridLayouts.h"
#include "app/export/ExportTools.h"
#include "base/AppTexts.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "support/GatedExportWriter.h"
#include "support/TestSupport.h"
#include "support/Wait.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace app {
namespace {

using nlohmann::json;

class ExportToolsThreads : public ::testing::Test {
 protected:
  ExportToolsThreads() {
    tools.SetEvents({[this](const std::string& status) { statuses.push_back(status); }, {}, [this] { ++ends; }});
    for (const char* machine : {"PC1", "PC2"})
      table.Append({{"MachineName", machine}, {"DomainName", "LAB"}, {"Status", "Windows XP"}});
  }
  ~ExportToolsThreads() override { EXPECT_TRUE(RunToEnd()); }

  ::testing::AssertionResult RunToEnd() {
    return testsupport::PumpUntil(
        ui, [this] { return !tools.Busy(); }, "the export's end");
  }

  testsupport::TempDir dir;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  ExportTools tools{ui, dialogs};
  tables::DataTable table{tables::StatusQueueLayout()};
  std::vector<std::string> statuses;
  int ends = 0;
};

TEST_F(ExportToolsThreads, TheAdvancedExportWritesAWorkbookWithItsSheetAndFooter) {
  const std::string missing = exporttest::WorkbookReaderMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  AdvancedExport request = AdvancedExport::OfList(MultiTaskingListColumns(), {{"CORP", 0, {"PC-1", "Done – ä"}}});
  request.SetFormat(ExportFormat::Xlsx);
  request.SetTarget(dir / "list");
  std::optional<JobEnd> end;
  ASSERT_TRUE(tools.RunAdvanced(request, {}, [&end](const JobEnd& e) { end = e; }));
  ASSERT_TRUE(RunToEnd());
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, JobEnd::Kind::Done) << end->error;
  // The advanced export tells its own caller only.
  EXPECT_TRUE(statuses.empty());

  const json seen = exporttest::ReadBack(ExportFormat::Xlsx, dir / "list.xlsx", true);
  EXPECT_EQ(seen["meta"]["sheets"], json::array({"Sheet 1"}));
  EXPECT_EQ(seen["meta"]["footer"], "Page &P of &N");
  EXPECT_EQ(seen["header"], json::array({"Domain", "Computer", "Status"}));
  EXPECT_EQ(seen["lines"], json::array({json::array({"r", json::array({"CORP", "PC-1", "Done – ä"})})}));
}

// The desktop program's exports of the results as their grid starts write the bytes the
// command line writes for the same rows saved to a .sif file.
TEST_F(ExportToolsThreads, TheExportsWriteWhatTheCommandLineWritesForTheSameRows) {
  table.Append({{"MachineName", "PC3"},
                {"DomainName", "WORK"},
                {"Status", "Office 2003"},
                {"RegKeyValueData", "=1+2; \"x\" & <ä>"}});
  const std::filesystem::path sif = dir / "results.sif";
  tables::SaveTableFile(table, sif);
  for (const ExportFormatInfo& info : ExportFormats()) {
    if (info.format == ExportFormat::Xlsx) continue;  // a workbook holds the moment it was written
    const std::filesystem::path desktop = dir / ("desktop." + std::string(info.extension));
    const std::filesystem::path cli = dir / ("cli." + std::string(info.extension));
    if (info.grouped) {
      dialogs.QueueFile(desktop);
      ASSERT_TRUE(tools.QuickExport(info.format, table, StatusQueueGridLayout(), {})) << info.name;
    } else {
      AdvancedExport request = AdvancedExport::OfTable(table, StatusQueueGridLayout());
      request.SetFormat(info.format);
      request.SetTarget(desktop);
      ASSERT_TRUE(tools.RunAdvanced(request, {}, {})) << info.name;
    }
    ASSERT_TRUE(RunToEnd());
    const testsupport::ProcessResult run =
        testsupport::RunCliProcess({"export", sif.string(), "--format", std::string(info.name), "-o", cli.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(testsupport::ReadFile(desktop), testsupport::ReadFile(cli)) << info.name;
  }
  EXPECT_EQ(dialogs.Shown().size(), 3u);  // the three quick exports' save dialogs, no message
}

TEST_F(ExportToolsThreads, AQuickExportThatCannotBeWrittenIsShownAndTheTableStays) {
  const uint64_t version = table.Version();
  dialogs.QueueFile(dir / "missing" / "results.html");
  ASSERT_TRUE(tools.QuickExport(ExportFormat::Html, table, StatusQueueGridLayout(), {}));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(statuses, std::vector<std::string>{"Exporting " + (dir / "missing" / "results.html").string()});
  EXPECT_EQ(ends, 1);
  const std::vector<base::ShownDialog> shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].kind, base::DialogKind::Error);
  EXPECT_EQ(shown[1].caption, base::kApplicationTitle);
  EXPECT_NE(shown[1].message.find("results.html"), std::string::npos) << shown[1].message;
  EXPECT_EQ(table.Version(), version);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(ExportToolsThreads, AStoppedExportLeavesItsTargetAsItWas) {
  testsupport::GatedExportWriter gate;
  tools.SetWriterMaker(gate.Maker());
  const std::filesystem::path target = dir / "kept.html";
  testsupport::WriteFile(target, "previous");
  std::optional<JobEnd> end;
  for (bool quick : {true, false}) {
    gate.Close();
    if (quick) {
      dialogs.QueueFile(target);
      ASSERT_TRUE(tools.QuickExport(ExportFormat::Html, table, StatusQueueGridLayout(), {}));
    } else {
      AdvancedExport request = AdvancedExport::OfTable(table, StatusQueueGridLayout());
      request.SetFormat(ExportFormat::Html);
      request.SetTarget(target);
      ASSERT_TRUE(tools.RunAdvanced(request, {}, [&end](const JobEnd& e) { end = e; }));
    }
    ASSERT_TRUE(gate.WaitHeld());
    tools.Stop();
    gate.Open();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(testsupport::ReadFile(target), "previous") << (quick ? "quick" : "advanced");
  }
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, JobEnd::Kind::Stopped);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(dialogs.Shown().size(), 1u);  // the quick export's save dialog, no message
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file left
}

TEST_F(ExportToolsThreads, OneExportAtATime) {
  dialogs.QueueFile(dir / "first.xml");
  ASSERT_TRUE(tools.QuickExport(ExportFormat::Xml, table, StatusQueueGridLayout(), {}));
  // Until its end is taken in on this thread, the first is at work: no dialog opens.
  dialogs.ClearShown();
  EXPECT_FALSE(tools.QuickExport(ExportFormat::Html, table, StatusQueueGridLayout(), {}));
  AdvancedExport request = AdvancedExport::OfTable(table, StatusQueueGridLayout());
  request.SetTarget(dir / "second.csv");
  EXPECT_FALSE(tools.RunAdvanced(request, {}, {}));
  EXPECT_TRUE(dialogs.Shown().empty());
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(std::filesystem::exists(dir / "first.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir / "second.csv"));
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace app
