// The advanced export's choices and what it hands the writer: a table's passing rows as they
// were when it was made, with the chosen fields under their labels; a result list's lines
// with the chosen columns; the target's extension following the format; what keeps it from
// being written; the settings every advanced export writes with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GridLayouts.h"
#include "app/export/AdvancedExport.h"
#include "tables/ResultTables.h"

namespace app {
namespace {

using Lines = std::vector<std::string>;

// Writes what it is handed as text: "begin A|B", "r C|D" ("-" for an empty cell), "finish".
class RecordingWriter final : public ExportWriter {
 public:
  void Begin(std::span<const ExportColumn> columns) override {
    std::string text = "begin ";
    for (size_t i = 0; i < columns.size(); ++i) {
      text += (i ? "|" : "") + columns[i].caption;
      types_.push_back(columns[i].type);
    }
    log.push_back(text);
  }
  void GroupRow(uint32_t, std::string_view text) override { log.push_back("g " + std::string(text)); }
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t) override {
    std::string text = "r ";
    for (size_t i = 0; i < cells.size(); ++i)
      text += (i ? "|" : "") + (cells[i].IsNull() ? std::string("-") : tables::ValueText(cells[i], types_[i]));
    log.push_back(text);
  }
  void Finish() override { log.push_back("finish"); }

  Lines log;

 private:
  std::vector<tables::FieldType> types_;
};

Lines Written(const AdvancedExport& request) {
  RecordingWriter writer;
  EXPECT_TRUE(request.Write(writer));
  return writer.log;
}

TEST(AdvancedExportTest, ATableGivesTheRowsThatPassedItsFilterWithTheGridsColumns) {
  tables::DataTable table(tables::StatusQueueLayout());
  for (const char* machine : {"LAB-1", "PC-2", "LAB-3"})
    table.Append({{"MachineName", machine}, {"DomainName", "LAB"}, {"Status", "Windows XP"}, {"RegKey", "SOFTWARE"}});
  table.SetFilter("MachineName LIKE 'LAB%'");
  tables::GridLayout layout = StatusQueueGridLayout();
  layout.columns[2].visible = false;  // DomainName, hidden in the grid
  layout.columns[4].caption.clear();  // RegKey, under its field's label
  AdvancedExport request = AdvancedExport::OfTable(table, layout);
  // What changes afterwards is not in the export it made.
  table.Append({{"MachineName", "LAB-4"}});
  table.SetFilter("");

  EXPECT_EQ(request.Columns(), (std::vector<std::string>{"ID", "Machine", "DomainName", "Status", "RegKey",
                                                         "Product key value", "Product key data"}));
  EXPECT_EQ(request.RowCount(), 2u);
  // What the grid shows is chosen: not ID and DomainName; Status, which it groups by, is.
  const std::vector<bool> chosen{false, true, false, true, true, true, true};
  for (size_t column = 0; column < chosen.size(); ++column) EXPECT_EQ(request.IsChosen(column), chosen[column]);
  for (size_t column : {5u, 6u}) request.Choose(column, false);
  request.Choose(0, true);
  EXPECT_EQ(Written(request), (Lines{"begin ID|Machine|Status|RegKey", "r 1|LAB-1|Windows XP|SOFTWARE",
                                     "r 3|LAB-3|Windows XP|SOFTWARE", "finish"}));
}

// PDF is the table's grid as printed: the chosen columns under the grid's group rows, in
// the grid's order; a group whose column is not chosen is left out. A list stays flat.
TEST(AdvancedExportTest, PdfWritesATablesGridWithItsGroups) {
  tables::DataTable table(tables::StatusQueueLayout());
  table.Append({{"MachineName", "PC-3"}, {"DomainName", "WORK"}, {"Status", "Windows XP"}});
  table.Append({{"MachineName", "PC-1"}, {"DomainName", "HOME"}, {"Status", "Windows XP"}});
  table.Append({{"MachineName", "PC-2"}, {"DomainName", "WORK"}, {"Status", "Office 2003"}});
  table.Append({{"MachineName", "LAB-9"}, {"DomainName", "LAB"}, {"Status", "Office 2003"}});
  table.SetFilter("MachineName LIKE 'PC%'");
  AdvancedExport request = AdvancedExport::OfTable(table, StatusQueueGridLayout());
  request.SetFormat(ExportFormat::Pdf);
  for (size_t column : {4u, 5u, 6u}) request.Choose(column, false);
  EXPECT_EQ(Written(request), (Lines{"begin Machine|DomainName", "g Status: Office 2003 (1)", "r PC-2|WORK",
                                     "g Status: Windows XP (2)", "r PC-1|HOME", "r PC-3|WORK", "finish"}));
  request.Choose(3, false);  // Status
  EXPECT_EQ(Written(request), (Lines{"begin Machine|DomainName", "r PC-1|HOME", "r PC-2|WORK", "r PC-3|WORK", "finish"}));
  // Any other format: flat, in table order.
  request.Choose(3, true);
  request.SetFormat(ExportFormat::Html);
  EXPECT_EQ(Written(request), (Lines{"begin Machine|DomainName|Status", "r PC-3|WORK|Windows XP",
                                     "r PC-1|HOME|Windows XP", "r PC-2|WORK|Office 2003", "finish"}));

  AdvancedExport list = AdvancedExport::OfList(MultiTaskingListColumns(), {{"CORP", 0, {"PC-1", "Done"}}});
  list.SetFormat(ExportFormat::Pdf);
  EXPECT_EQ(Written(list), (Lines{"begin Domain|Computer|Status", "r CORP|PC-1|Done", "finish"}));
}

TEST(AdvancedExportTest, AListGivesItsLinesAsShownWithTheChosenColumns) {
  const std::vector<tables::ListViewLine> lines{{"CORP", 0, {"PC-1", "Done"}}, {"LAB", 1, {"PC-2"}}};
  AdvancedExport request = AdvancedExport::OfList(MultiTaskingListColumns(), lines);
  EXPECT_EQ(request.Columns(), (std::vector<std::string>{"Domain", "Computer", "Status"}));
  EXPECT_EQ(request.RowCount(), 2u);
  // A line with fewer sub-items than the list has columns has empty cells.
  EXPECT_EQ(Written(request), (Lines{"begin Domain|Computer|Status", "r CORP|PC-1|Done", "r LAB|PC-2|-", "finish"}));
  request.Choose(0, false);
  EXPECT_EQ(Written(request), (Lines{"begin Computer|Status", "r PC-1|Done", "r PC-2|-", "finish"}));
  request.Choose(0, true);
  request.Choose(1, false);
  request.Choose(2, false);
  EXPECT_EQ(Written(request), (Lines{"begin Domain", "r CORP", "r LAB", "finish"}));
}

TEST(AdvancedExportTest, TheTargetTakesTheExtensionOfTheFormat) {
  struct Case {
    const char* typed;
    ExportFormat from, to;
    const char* target;  // as the dialog then shows it
    const char* file;    // what is written
  };
  const Case cases[] = {
      {"out/report.csv", ExportFormat::Csv, ExportFormat::Xlsx, "out/report.xlsx", "out/report.xlsx"},
      {"out/REPORT.CSV", ExportFormat::Csv, ExportFormat::Html, "out/REPORT.html", "out/REPORT.html"},
      {"out/report", ExportFormat::Csv, ExportFormat::Json, "out/report", "out/report.json"},
      // Another extension is the user's choice.
      {"out/report.log", ExportFormat::Csv, ExportFormat::Text, "out/report.log", "out/report.log"},
  };
  for (const Case& c : cases) {
    AdvancedExport request = AdvancedExport::OfList(LiveResultListColumns(), {});
    request.SetFormat(c.from);
    request.SetTarget(c.typed);
    request.SetFormat(c.to);
    EXPECT_EQ(request.Target(), std::filesystem::path(c.target)) << c.typed;
    EXPECT_EQ(request.File(), std::filesystem::path(c.file)) << c.typed;
    const base::FileDialogOptions browse = request.TargetDialog();
    EXPECT_EQ(browse.defaultExt, InfoOf(c.to).extension);
    EXPECT_EQ(browse.filter, std::string(InfoOf(c.to).description) + "|*." + std::string(InfoOf(c.to).extension));
    EXPECT_EQ(browse.fileName, std::filesystem::path(c.target));
    EXPECT_TRUE(browse.confirmOverwrite);
  }
}

TEST(AdvancedExportTest, NoColumnOrNoFileKeepsItFromBeingWritten) {
  struct Case {
    const char* target;
    bool anyColumn;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"out.csv", true, std::nullopt},
      {"out.csv", false, kNoColumnChosen},
      {"", true, kNoTargetFile},
      {"folder/", true, kNoTargetFile},
  };
  for (const Case& c : cases) {
    AdvancedExport request = AdvancedExport::OfList(LiveResultListColumns(), {});
    request.SetTarget(c.target);
    for (size_t column = 0; column < request.Columns().size(); ++column) request.Choose(column, c.anyColumn);
    EXPECT_EQ(request.Problem(), c.problem) << "'" << c.target << "' columns " << c.anyColumn;
  }
}

TEST(AdvancedExportTest, EveryAdvancedExportWritesWithTheSameSettings) {
  AdvancedExport request = AdvancedExport::OfList(LiveResultListColumns(), {});
  for (bool header : {true, false}) {
    request.SetHeaderRow(header);
    const ExportSettings settings = request.Settings();
    EXPECT_EQ(settings.csvDelimiter, ';');
    EXPECT_EQ(settings.sheetName, "Sheet 1");
    EXPECT_EQ(settings.pageFooter, "Page &P of &N");
    EXPECT_EQ(settings.headerRow, header);
    EXPECT_EQ(settings.title, "");
  }
  request.SetTitle("Live Results");
  EXPECT_EQ(request.Settings().title, "Live Results");
}

}  // namespace
}  // namespace app
