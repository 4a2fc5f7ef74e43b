// What the exports hand the writers: a grid's shown columns, group rows and order with the
// selection rule, a table's rows streamed one at a time, a result list's lines.
#include "app/export/GridExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExportReader.h"
#include "app/GridLayouts.h"
#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using nlohmann::json;

// Writes what it is handed as text: "begin Machine(150)|...", "g0 Status: X (2)",
// "r1 PC1|WORK|...", "finish".
class RecordingWriter final : public app::ExportWriter {
 public:
  explicit RecordingWriter(Lines* log = nullptr) : log_(log ? log : &own_) {}
  void Begin(std::span<const app::ExportColumn> columns) override {
    std::string text = "begin ";
    for (size_t i = 0; i < columns.size(); ++i) {
      text += (i ? "|" : "") + columns[i].caption + "(" + std::to_string(columns[i].width) + ")";
      types_.push_back(columns[i].type);
    }
    log_->push_back(text);
  }
  void GroupRow(uint32_t level, std::string_view text) override {
    log_->push_back("g" + std::to_string(level) + " " + std::string(text));
  }
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override {
    std::string text = "r" + std::to_string(level) + " ";
    for (size_t i = 0; i < cells.size(); ++i)
      text += (i ? "|" : "") + (cells[i].IsNull() ? std::string("-") : tables::ValueText(cells[i], types_[i]));
    log_->push_back(text);
  }
  void Finish() override { log_->push_back("finish"); }
  const Lines& Log() const { return *log_; }

 private:
  Lines own_;
  Lines* log_;
  std::vector<tables::FieldType> types_;
};

constexpr char kColumns[] =
    "begin Machine(150)|DomainName(110)|Scanned from key(150)|Product key value(300)|Product key data(500)";

class GridExportTest : public ::testing::Test {
 protected:
  GridExportTest() : table_(tables::StatusQueueLayout()) {
    Add("PC3", "WORK", "Windows XP", "KEY-3");
    Add("PC1", "WORK", "Office 2003", "KEY-1");
    Add("PC5", "HOME", "Windows XP", "KEY-5");
    Add("PC2", "HOME", "Windows XP", "KEY-2");
    Add("PC4", "WORK", "Office 2003", "KEY-4");
    table_.Append({{"MachineName", "PC6"}, {"DomainName", "WORK"}, {"RegKey", "SOFTWARE"}});  // no status
  }
  void Add(const char* machine, const char* domain, const char* status, const char* key) {
    table_.Append({{"MachineName", machine},
                   {"DomainName", domain},
                   {"Status", status},
                   {"RegKey", "SOFTWARE"},
                   {"RegKeyValue", "DigitalProductId"},
                   {"RegKeyValueData", key}});
  }
  tables::Bookmark Of(const char* machine) const {
    for (const tables::Row& row : table_.Rows())
      if (row.Text(tables::status_queue::MachineName) == machine) return row.GetBookmark();
    throw std::logic_error("no such machine");
  }
  Lines Grid(const std::vector<tables::Bookmark>& selected, const tables::GridLayout& layout = app::StatusQueueGridLayout()) {
    RecordingWriter writer;
    const std::vector<tables::Row> rows = table_.Filtered();
    EXPECT_TRUE(app::ExportGrid(table_.Fields(), rows, layout, selected, writer));
    return writer.Log();
  }

  tables::DataTable table_;
};

// The results grid as it starts: grouped by Status (ascending, the empty group first),
// sorted by Machine, ID and Status not shown as columns.
TEST_F(GridExportTest, TheQuickExportWritesTheGridWithTheSelectionRule) {
  const std::string office = "g0 Status: Office 2003 ", xp = "g0 Status: Windows XP ";
  const std::string pc1 = "r1 PC1|WORK|SOFTWARE|DigitalProductId|KEY-1", pc2 = "r1 PC2|HOME|SOFTWARE|DigitalProductId|KEY-2",
                    pc3 = "r1 PC3|WORK|SOFTWARE|DigitalProductId|KEY-3", pc4 = "r1 PC4|WORK|SOFTWARE|DigitalProductId|KEY-4",
                    pc5 = "r1 PC5|HOME|SOFTWARE|DigitalProductId|KEY-5", pc6 = "r1 PC6|WORK|SOFTWARE|-|-";
  struct Case {
    const char* what;
    std::vector<const char*> selected;
    Lines written;
  };
  const Case cases[] = {
      {"none selected: every row",
       {},
       {kColumns, "g0 Status: (empty) (1)", pc6, office + "(2)", pc1, pc4, xp + "(3)", pc2, pc3, pc5, "finish"}},
      {"two rows in different groups: those and their group rows",
       {"PC5", "PC1"},
       {kColumns, office + "(1)", pc1, xp + "(1)", pc5, "finish"}},
      {"a selected group row: every row under it (the grid selects them)",
       {"PC2", "PC3", "PC5"},
       {kColumns, xp + "(3)", pc2, pc3, pc5, "finish"}},
  };
  for (const Case& c : cases) {
    std::vector<tables::Bookmark> selected;
    for (const char* machine : c.selected) selected.push_back(Of(machine));
    EXPECT_EQ(Grid(selected), c.written) << c.what;
  }
}

// Rows outside the grid's filter are not written: the caller hands the rows that pass it.
TEST_F(GridExportTest, TheFilteredTableGivesOnlyTheRowsThatPass) {
  table_.SetFilter("MachineName <= 'PC3'");
  EXPECT_EQ(Grid({}), (Lines{kColumns, "g0 Status: Office 2003 (1)", "r1 PC1|WORK|SOFTWARE|DigitalProductId|KEY-1",
                             "g0 Status: Windows XP (2)", "r1 PC2|HOME|SOFTWARE|DigitalProductId|KEY-2",
                             "r1 PC3|WORK|SOFTWARE|DigitalProductId|KEY-3", "finish"}));

  RecordingWriter writer;
  const std::vector<tables::Row> rows = table_.Filtered();
  const std::vector<tables::GridColumn> columns = {{.field = tables::status_queue::MachineName, .caption = "Machine"}};
  EXPECT_TRUE(app::ExportRows(table_.Fields(), columns, rows, writer));
  EXPECT_EQ(writer.Log(), (Lines{"begin Machine(100)", "r0 PC3", "r0 PC1", "r0 PC2", "finish"}));  // table order
}

// Nested groups, each worded by its column's caption, or by the field's label when the
// grid has no column for it; a grouped column is not a column.
TEST_F(GridExportTest, NestedGroupsTakeTheirColumnCaptionOrTheFieldLabel) {
  namespace f = tables::status_queue;
  tables::GridLayout layout = app::StatusQueueGridLayout();
  layout.groups = {{.field = f::DomainName, .descending = true}, {.field = f::RegKeyValue}};
  layout.columns.erase(layout.columns.begin() + 5);  // "Product key value": no column left for it
  layout.columns[4].visible = false;                 // "Scanned from key"
  EXPECT_EQ(Grid({Of("PC4"), Of("PC2"), Of("PC6")}, layout),
            (Lines{"begin Machine(150)|Product key data(500)", "g0 DomainName: WORK (2)", "g1 RegKeyValue: (empty) (1)",
                   "r2 PC6|-", "g1 RegKeyValue: DigitalProductId (1)", "r2 PC4|KEY-4", "g0 DomainName: HOME (1)",
                   "g1 RegKeyValue: DigitalProductId (1)", "r2 PC2|KEY-2", "finish"}));
}

// The command line streams: each row is written before the next is asked for.
TEST_F(GridExportTest, RowsAreWrittenAsTheyAreHandedOut) {
  Lines log;
  RecordingWriter writer(&log);
  int handedOut = 0;
  const app::RowSource next = [&](tables::Row& row) {
    if (handedOut == 3) return false;
    log.push_back("next");
    row = table_.RowAt(static_cast<size_t>(handedOut++));
    return true;
  };
  const std::vector<tables::GridColumn> columns = {
      {.field = tables::status_queue::ID, .visible = false},
      {.field = tables::status_queue::MachineName},  // no caption: the field's label
      {.field = tables::status_queue::ID, .caption = "#", .width = 40},
  };
  EXPECT_TRUE(app::ExportRows(table_.Fields(), columns, next, writer));
  EXPECT_EQ(log, (Lines{"begin Machine Name(100)|#(40)", "next", "r0 PC3|1", "next", "r0 PC1|2", "next", "r0 PC5|3",
                        "finish"}));
  const std::vector<tables::GridColumn> unknown = {{.field = 99}};
  EXPECT_THROW(app::ExportRows(table_.Fields(), unknown, table_.Rows(), writer), tables::TableError);
}

// A stopped export is not finished, so the writer never replaces the target.
TEST_F(GridExportTest, AStoppedExportIsNotFinished) {
  const auto stopAfterTwo = [](size_t written, size_t total) {
    EXPECT_EQ(total, 6u);
    return written < 2;
  };
  const std::vector<tables::Row> rows = table_.Rows();
  const std::vector<tables::GridColumn> columns = {{.field = tables::status_queue::MachineName}};
  const std::vector<tables::ListViewLine> lines(6, tables::ListViewLine{"WORK", 0, {"PC1", "done"}});
  RecordingWriter grid, flat, list;
  EXPECT_FALSE(app::ExportGrid(table_.Fields(), rows, app::StatusQueueGridLayout(), {}, grid, stopAfterTwo));
  EXPECT_FALSE(app::ExportRows(table_.Fields(), columns, rows, flat, stopAfterTwo));
  EXPECT_FALSE(app::ExportListLines(lines, app::MultiTaskingListColumns(), list, stopAfterTwo));
  for (const RecordingWriter* writer : {&grid, &flat, &list}) {
    EXPECT_EQ(std::count_if(writer->Log().begin(), writer->Log().end(), [](const std::string& l) { return l[0] == 'r'; }), 2);
    EXPECT_NE(writer->Log().back(), "finish");
  }

  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "kept.xml", "old");
  auto writer = app::MakeExportWriter(app::ExportFormat::Xml, dir / "kept.xml");
  EXPECT_FALSE(app::ExportGrid(table_.Fields(), rows, app::StatusQueueGridLayout(), {}, *writer, stopAfterTwo));
  writer.reset();
  EXPECT_EQ(testsupport::ReadFile(dir / "kept.xml"), "old");
}

TEST_F(GridExportTest, AListIsWrittenAsShown) {
  const std::vector<tables::ListViewLine> lines = {
      {"WORK", 0, {"PC1", "Scanned"}},
      {"HOME", 1, {"PC2"}},                      // a sub-item short: an empty cell
      {"", 0, {"PC3", "Failed", "extra"}},       // one too many: not a column
  };
  RecordingWriter writer;
  EXPECT_TRUE(app::ExportListLines(lines, app::MultiTaskingListColumns(), writer));
  EXPECT_EQ(writer.Log(), (Lines{"begin Domain(130)|Computer(150)|Status(2000)", "r0 WORK|PC1|Scanned", "r0 HOME|PC2|-",
                                 "r0 |PC3|Failed", "finish"}));
}

// Two rows selected in different groups, read back from each quick export's file: those
// two rows under their two group rows.
TEST_F(GridExportTest, QuickExportFilesHoldTheSelectedRowsUnderTheirGroups) {
  testsupport::TempDir dir;
  const std::vector<tables::Row> rows = table_.Filtered();
  const std::vector<tables::Bookmark> selected = {Of("PC5"), Of("PC1")};
  const json expected = {
      {"g", 0, "Status: Office 2003 (1)"},
      {"r", {"PC1", "WORK", "SOFTWARE", "DigitalProductId", "KEY-1"}},
      {"g", 0, "Status: Windows XP (1)"},
      {"r", {"PC5", "HOME", "SOFTWARE", "DigitalProductId", "KEY-5"}},
  };
  for (const app::ExportFormat format : {app::ExportFormat::Html, app::ExportFormat::Xls, app::ExportFormat::Xml}) {
    SCOPED_TRACE(std::string(app::InfoOf(format).name));
    const fs::path file = dir / ("grid." + std::string(app::InfoOf(format).extension));
    auto writer = app::MakeExportWriter(format, file);
    ASSERT_TRUE(app::ExportGrid(table_.Fields(), rows, app::StatusQueueGridLayout(), selected, *writer));
    const json seen = exporttest::ReadBack(format, file, true);
    EXPECT_EQ(seen["header"], json({"Machine", "DomainName", "Scanned from key", "Product key value", "Product key data"}));
    EXPECT_EQ(seen["lines"], expected);
  }
}

}  // namespace
