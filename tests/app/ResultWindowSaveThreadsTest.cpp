// "Save &As..." of the tool windows: the name written for the name and type chosen, each
// type's form read back by an independent reader (the text form byte for byte), the grid's
// columns and order as shown, a name whose replaced extension meets an existing file, a
// cancelled dialog, and a file that cannot be written reaching the general error box.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ResultWindowSave.h"
#include "base/AppTexts.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "export/ExportReader.h"
#include "support/TestSupport.h"
#include "support/Wait.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ResultWindowSaveTest, TheTypeChosenReplacesTheExtensionOfTheName) {
  struct Case {
    const char* chosen;
    int type;
    const char* written;
  };
  const Case cases[] = {
      {"x.txt", 3, "x.xml"},
      {"x.txt", 1, "x.txt"},
      {"x", 2, "x.html"},
      {"x.", 4, "x.xls"},
      {"X.TXT", 2, "X.html"},
      {"report.final.html", 4, "report.final.xls"},
      {"dir.v2/list", 3, "dir.v2/list.xml"},
      {"list.xml", 1, "list.txt"},
      {"list.xml", 0, "list.txt"},  // a type the dialog does not have: the text type
      {"list.xml", 5, "list.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResultFileTarget(c.chosen, ResultFileTypeOf(c.type)), fs::path(c.written))
        << c.chosen << " as type " << c.type;
}

TEST(ResultWindowSaveTest, TheDialogOffersTheFourTypesAndAsksBeforeReplacing) {
  const base::FileDialogOptions options = ResultSaveDialog();
  EXPECT_EQ(options.filter,
            "Text Document|*.txt|HTML Document|*.html|XML Document|*.xml|Microsoft Excel Worksheet|*.xls");
  EXPECT_EQ(options.defaultExt, "txt");
  EXPECT_TRUE(options.confirmOverwrite);
  EXPECT_EQ(options.filterIndex, 1);
}

class ResultWindowSaveThreads : public ::testing::Test {
 protected:
  ResultWindowSaveThreads() {
    save.SetEvents({[this] { ++starts; }, [this] { ++ends; }});
    table.Append({{"MachineName", "PC2"}, {"DomainName", "LAB"}, {"Description", "second"}});
    table.Append({{"MachineName", "PC1"}, {"DomainName", "LAB"}, {"Description", "says \"hi\" – ä"}});
    table.Append({{"MachineName", "PC3"}, {"DomainName", "WORK"}});
  }
  ~ResultWindowSaveThreads() override { EXPECT_TRUE(RunToEnd()); }

  ::testing::AssertionResult RunToEnd() {
    return testsupport::PumpUntil(ui, [this] { return !save.Busy(); }, "the save's end");
  }
  // Machine and Description shown (the ID and domain hidden), by machine.
  static tables::GridLayout Shown() {
    return {.columns = {{.field = 0, .caption = "ID", .visible = false},
                        {.field = 2, .caption = "Machine"},
                        {.field = 1, .caption = "Domain", .visible = false},
                        {.field = 3, .caption = "Description"}},
            .sort = {{.field = 2}}};
  }
  static tables::TableLayout Machines() {
    return {"tbMachines",
            {{"ID", tables::FieldType::AutoInc, 0, ""},
             {"DomainName", tables::FieldType::String, 60, "Domain"},
             {"MachineName", tables::FieldType::String, 60, "Machine"},
             {"Description", tables::FieldType::String, 60, "Description"}}};
  }

  testsupport::TempDir dir;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  ResultWindowSave save{ui, dialogs};
  tables::DataTable table{Machines()};
  int starts = 0;
  int ends = 0;
};

TEST_F(ResultWindowSaveThreads, TheTextFormIsTheCaptionsAnEmptyLineAndTheQuotedCells) {
  dialogs.QueueFile(dir / "machines", 1);
  ASSERT_TRUE(save.SaveAs(table, Shown()));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(testsupport::ReadFile(dir / "machines.txt"),
            "\xEF\xBB\xBF"
            "Machine\tDescription\r\n"
            "\r\n"
            "\"PC1\"\t\"says \"\"hi\"\" – ä\"\r\n"
            "\"PC2\"\t\"second\"\r\n"
            "\"PC3\"\t\"\"\r\n");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

// HTML, XML and the Excel worksheet hold the shown columns and the rows as ordered.
TEST_F(ResultWindowSaveThreads, EachMarkupTypeWritesItsForm) {
  struct Case {
    int type;
    ExportFormat format;
    const char* file;
  };
  const Case cases[] = {{2, ExportFormat::Html, "list.html"},
                        {3, ExportFormat::Xml, "list.xml"},
                        {4, ExportFormat::Xls, "list.xls"}};
  for (const Case& c : cases) {
    dialogs.QueueFile(dir / "list.txt", c.type);
    ASSERT_TRUE(save.SaveAs(table, Shown())) << c.file;
    ASSERT_TRUE(RunToEnd()) << c.file;
    json seen = exporttest::ReadBack(c.format, dir / c.file, true);
    EXPECT_EQ(seen["header"], json::array({"Machine", "Description"})) << c.file;
    // An empty cell reads as nothing in some forms, as empty text in others.
    for (json& line : seen["lines"])
      for (json& cell : line[1])
        if (cell.is_null()) cell = "";
    EXPECT_EQ(seen["lines"], json::array({json::array({"r", json::array({"PC1", "says \"hi\" – ä"})}),
                                          json::array({"r", json::array({"PC2", "second"})}),
                                          json::array({"r", json::array({"PC3", ""})})}))
        << c.file;
  }
  EXPECT_FALSE(fs::exists(dir / "list.txt"));
}

TEST_F(ResultWindowSaveThreads, XmlDocumentWithATxtNameWritesXmlUnderTheXmlName) {
  dialogs.QueueFile(dir / "x.txt", 3);
  ASSERT_TRUE(save.SaveAs(table, Shown()));
  ASSERT_TRUE(RunToEnd());
  EXPECT_FALSE(fs::exists(dir / "x.txt"));
  const std::string written = testsupport::ReadFile(dir / "x.xml");
  EXPECT_EQ(written.rfind("<?xml", 0), 0u) << written.substr(0, 40);
}

// The dialog asked about x.txt; x.xml, which is written, is asked about before it is replaced:
// "No" goes back to the dialog, on the same name and type.
TEST_F(ResultWindowSaveThreads, AnExistingFileUnderTheReplacedNameIsAskedAbout) {
  testsupport::WriteFile(dir / "x.xml", "keep");
  dialogs.QueueFile(dir / "x.txt", 3);
  dialogs.QueueConfirm(false);
  dialogs.QueueFile(std::nullopt);
  EXPECT_FALSE(save.SaveAs(table, Shown()));
  EXPECT_EQ(testsupport::ReadFile(dir / "x.xml"), "keep");
  const std::vector<base::ShownDialog> shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].kind, base::DialogKind::ConfirmYesNo);
  EXPECT_EQ(shown[1].caption, "Save As");
  EXPECT_EQ(shown[1].message, (dir / "x.xml").string() + " already exists.\rDo you want to replace it?");
  EXPECT_EQ(shown[2].file.fileName, dir / "x.txt");
  EXPECT_EQ(shown[2].file.filterIndex, 3);

  dialogs.ClearShown();
  dialogs.QueueFile(dir / "x.txt", 3);
  dialogs.QueueConfirm(true);
  ASSERT_TRUE(save.SaveAs(table, Shown()));
  ASSERT_TRUE(RunToEnd());
  EXPECT_NE(testsupport::ReadFile(dir / "x.xml"), "keep");

  // The name the dialog chose and asked about itself is not asked about again.
  dialogs.ClearShown();
  dialogs.QueueFile(dir / "x.xml", 3);
  ASSERT_TRUE(save.SaveAs(table, Shown()));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(ResultWindowSaveThreads, ACancelledDialogWritesNothing) {
  dialogs.QueueFile(std::nullopt);
  EXPECT_FALSE(save.SaveAs(table, Shown()));
  EXPECT_FALSE(save.Busy());
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(starts, 0);
}

TEST_F(ResultWindowSaveThreads, AFileThatCannotBeWrittenShowsTheGeneralErrorBox) {
  dialogs.QueueFile(dir / "missing" / "list.txt", 2);
  ASSERT_TRUE(save.SaveAs(table, Shown()));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ends, 1);
  const std::vector<base::ShownDialog> shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].kind, base::DialogKind::Error);
  EXPECT_EQ(shown[1].caption, base::kApplicationTitle);
  EXPECT_NE(shown[1].message.find("list.html"), std::string::npos) << shown[1].message;
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace app
