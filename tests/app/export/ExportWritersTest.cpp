// Every export format written and read back by an independent reader: the captions, the
// values (non-ASCII text, quotes, markup characters, delimiters, tabs, line breaks, empty
// cells, numbers, dates) and, in the grouped formats, the group rows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ExportReader.h"
#include "app/export/ExportWriter.h"
#include "support/TestSupport.h"
#include "tables/TableExport.h"

namespace {

namespace fs = std::filesystem;
using app::ExportColumn;
using app::ExportFormat;
using nlohmann::json;
using tables::ColumnAlignment;
using tables::FieldType;
using tables::Value;
using testsupport::TempDir;

// A group row (text set) or a data row.
struct Line {
  uint32_t level = 0;
  std::optional<std::string> group;
  std::vector<Value> cells;
};

base::DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return base::MakeDateTime({year, month, day, hour, minute, second, 0});
}

const std::vector<ExportColumn>& Columns() {
  static const std::vector<ExportColumn> columns = {
      {"Machine", FieldType::String, ColumnAlignment::Left, 150},
      {"Scanned from key", FieldType::String, ColumnAlignment::Left, 210},
      {"Z\xC3\xA4hler \xE2\x82\xAC", FieldType::Integer, ColumnAlignment::Right, 80},
      {"Installed", FieldType::Date, ColumnAlignment::Center, 90},
      {"Last seen", FieldType::DateTime, ColumnAlignment::Left, 130},
      {"Active", FieldType::Boolean, ColumnAlignment::Left, 60},
      {"Product key data; <\"raw\"> & more", FieldType::String, ColumnAlignment::Left, 300},
  };
  return columns;
}

// What the results grid holds, grouped by Status and then by domain.
std::vector<Line> Sample() {
  return {
      {0, "Status: Windows XP & <Office> (2)", {}},
      {1, "DomainName: WORK \xE2\x82\xAC (1)", {}},
      {2,
       {},
       {"PC-\xC3\xA4", "SOFTWARE\\Microsoft\\Windows NT", 42, At(2024, 5, 1), At(2024, 5, 1, 13, 45, 30), true,
        "BCDFG-\"HJKMP\" <b> & ;semi"}},
      {1, "DomainName: (empty) (1)", {}},
      {2,
       {},
       {"\xE6\x97\xA5\xE6\x9C\xAC-PC", "", -123456, Value(), Value(), false, "line1\r\nline2\ttab \x01 and \xE4"}},
      {0, "Status: \"quoted\" (1)", {}},
      {1, {}, {Value(), "HKLM", 0, At(1850, 1, 1), Value(), Value(), "=SUM(A1:A9)"}},
  };
}

void Write(ExportFormat format, const fs::path& target, const app::ExportSettings& settings,
           const std::vector<Line>& lines) {
  auto writer = app::MakeExportWriter(format, target, settings);
  writer->Begin(Columns());
  for (const Line& line : lines) {
    if (line.group) {
      writer->GroupRow(line.level, *line.group);
      continue;
    }
    std::vector<tables::ValueRef> cells(line.cells.begin(), line.cells.end());
    writer->DataRow(cells, line.level);
  }
  writer->Finish();
}

bool IsMarkup(ExportFormat f) { return f == ExportFormat::Html || f == ExportFormat::Xml || f == ExportFormat::Xls; }
bool IsSpreadsheet(ExportFormat f) { return f == ExportFormat::Xls || f == ExportFormat::Xlsx; }
bool KeepsLayout(ExportFormat f) { return f == ExportFormat::Html || IsSpreadsheet(f); }

// Text as the reader sees it: well-formed UTF-8 (the stray byte 0xE4 is Windows-1252 "ä")
// and, in markup, U+FFFD for a control character XML cannot hold.
std::string SeenText(ExportFormat format, std::string text) {
  for (size_t at = text.find('\xE4'); at != std::string::npos; at = text.find('\xE4', at + 2))
    text.replace(at, 1, "\xC3\xA4");
  if (IsMarkup(format))
    for (size_t at = text.find('\x01'); at != std::string::npos; at = text.find('\x01', at))
      text.replace(at, 1, "\xEF\xBF\xBD");
  return text;
}

json ExpectedCell(ExportFormat format, const Value& value, FieldType type) {
  const std::string text = tables::ValueText(value, type);
  switch (format) {
    case ExportFormat::Csv:
    case ExportFormat::Text:
      return value.Kind() == tables::ValueKind::Text ? tables::SpreadsheetSafe(SeenText(format, text)) : text;
    case ExportFormat::Html:
      return SeenText(format, text);
    case ExportFormat::Xml:
      return value.IsNull() ? json() : json(SeenText(format, text));
    case ExportFormat::Json:
      if (value.Kind() == tables::ValueKind::Integer) return value.AsInt();
      if (value.Kind() == tables::ValueKind::Boolean) return value.AsBool();
      return value.IsNull() ? json() : json(SeenText(format, text));
    case ExportFormat::Xls:
    case ExportFormat::Xlsx:
    case ExportFormat::Pdf:  // not among the formats these tests write
      break;
  }
  switch (value.Kind()) {
    case tables::ValueKind::Null:
      return json();
    case tables::ValueKind::Integer:
      return value.AsInt();
    case tables::ValueKind::Boolean:
      return value.AsBool();
    case tables::ValueKind::Date: {
      const base::CivilTime c = base::ToCivil(value.AsDate());
      if (c.year < 1900) return text;  // a spreadsheet holds no earlier date
      char iso[32];
      std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
      return {{"date", iso}, {"format", type == FieldType::Date ? "yyyy-mm-dd" : "yyyy-mm-dd hh:mm:ss"}};
    }
    case tables::ValueKind::Text:
      break;
  }
  // A workbook keeps no empty text: the cell is empty.
  if (format == ExportFormat::Xlsx && text.empty()) return json();
  return SeenText(format, text);
}

json Expected(ExportFormat format, const std::vector<Line>& lines, bool headerRow) {
  json header;
  if (headerRow) {
    header = json::array();
    for (const ExportColumn& column : Columns()) header.push_back(column.caption);
  }
  json seen = json::array();
  for (const Line& line : lines) {
    if (line.group) {
      if (app::InfoOf(format).grouped) seen.push_back({"g", line.level, *line.group});
      continue;
    }
    json cells = json::array();
    for (size_t i = 0; i < line.cells.size(); ++i) cells.push_back(ExpectedCell(format, line.cells[i], Columns()[i].type));
    seen.push_back({"r", cells});
  }
  return {{"header", header}, {"lines", seen}};
}

std::string AlignmentName(ColumnAlignment alignment) {
  switch (alignment) {
    case ColumnAlignment::Right:
      return "right";
    case ColumnAlignment::Center:
      return "center";
    case ColumnAlignment::Left:
      break;
  }
  return "left";
}

class ExportWriters : public ::testing::Test {
 protected:
  // False (with the case skipped) for the workbook format when its reader is missing.
  bool CanRead(ExportFormat format) {
    if (format != ExportFormat::Xlsx) return true;
    missing_ = exporttest::WorkbookReaderMissing();
    return missing_.empty();
  }
  void TearDown() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_;
  }
  std::string missing_;
};

TEST_F(ExportWriters, EveryFormatReadsBackWithTheCaptionsValuesAndGroups) {
  TempDir dir;
  app::ExportSettings settings;
  settings.sheetName = "Ergebnisse \xC3\xA4";
  for (const app::ExportFormatInfo& info : app::ExportFormats()) {
    SCOPED_TRACE(std::string(info.name));
    if (!CanRead(info.format)) continue;
    const fs::path file = dir / ("results." + std::string(info.extension));
    Write(info.format, file, settings, Sample());
    const json seen = exporttest::ReadBack(info.format, file, true);
    const json expected = Expected(info.format, Sample(), true);
    EXPECT_EQ(seen["header"], expected["header"]);
    EXPECT_EQ(seen["lines"], expected["lines"]) << "seen:     " << seen["lines"].dump() << "\nexpected: " << expected["lines"].dump();

    const json& meta = seen["meta"];
    if (KeepsLayout(info.format)) {
      ASSERT_EQ(meta["widths"].size(), Columns().size());
      for (size_t i = 0; i < Columns().size(); ++i) {
        EXPECT_NEAR(meta["widths"][i].get<double>(), Columns()[i].width, 1.0) << Columns()[i].caption;
        EXPECT_EQ(meta["align"][i], AlignmentName(Columns()[i].alignment)) << Columns()[i].caption;
      }
    }
    if (IsSpreadsheet(info.format)) {
      EXPECT_EQ(meta["sheets"], json::array({settings.sheetName}));
      EXPECT_TRUE(meta["header_bold"].get<bool>());
    }
    switch (info.format) {
      case ExportFormat::Xlsx:
        EXPECT_EQ(meta["footer"], "Page &P of &N");
        EXPECT_EQ(meta["merged"], json::array());
        break;
      case ExportFormat::Xls:
        EXPECT_EQ(meta["footer"], "&CPage &P of &N");
        EXPECT_EQ(meta["pi"], "<?mso-application progid=\"Excel.Sheet\"?>");
        break;
      case ExportFormat::Html:
        EXPECT_EQ(meta["charset"], "utf-8");
        break;
      case ExportFormat::Xml:
        EXPECT_EQ(meta["types"], json::array({"String", "String", "Integer", "Date", "DateTime", "Boolean", "String"}));
        break;
      case ExportFormat::Csv:
      case ExportFormat::Text:
        EXPECT_TRUE(meta["bom"].get<bool>());
        EXPECT_TRUE(testsupport::ReadFile(file).ends_with("'=SUM(A1:A9)\r\n"));  // CR LF
        break;
      case ExportFormat::Json:
      case ExportFormat::Pdf:
        break;
    }
  }
}

TEST_F(ExportWriters, WithoutAHeaderRowTheFirstLineIsData) {
  TempDir dir;
  app::ExportSettings settings;
  settings.headerRow = false;
  const std::vector<Line> lines = {
      {0, "Status: OK (2)", {}},
      {1, {}, {"PC1", "SOFTWARE", 1, At(2020, 1, 2), At(2020, 1, 2, 3, 4, 5), true, "a"}},
      {1, {}, {"PC2", "SYSTEM", 2, At(2021, 1, 2), At(2021, 1, 2, 3, 4, 5), false, "b"}},
  };
  for (const app::ExportFormatInfo& info : app::ExportFormats()) {
    SCOPED_TRACE(std::string(info.name));
    if (!CanRead(info.format)) continue;
    const fs::path file = dir / ("bare." + std::string(info.extension));
    Write(info.format, file, settings, lines);
    const json seen = exporttest::ReadBack(info.format, file, false);
    const json expected = Expected(info.format, lines, false);
    EXPECT_EQ(seen["header"], json());
    EXPECT_EQ(seen["lines"], expected["lines"]);
    EXPECT_EQ(testsupport::ReadFile(file).find("Scanned from key"), std::string::npos) << "a caption is in the file";
  }
}

// The markup forms nest groups as the grid does, also when a row follows its group's
// subgroups or comes before any group.
TEST_F(ExportWriters, GroupedFormatsKeepTheNesting) {
  TempDir dir;
  const std::vector<Line> lines = {
      {0, {}, {"outside", "", 1, Value(), Value(), Value(), ""}},
      {0, "A (3)", {}},
      {1, "A1 (1)", {}},
      {2, {}, {"a1", "", 2, Value(), Value(), Value(), ""}},
      {1, {}, {"a", "", 3, Value(), Value(), Value(), ""}},
      {0, "B (1)", {}},
      {1, "B1 (1)", {}},
      {2, "B1x (1)", {}},
      {3, {}, {"b", "", 4, Value(), Value(), Value(), ""}},
  };
  for (const ExportFormat format : {ExportFormat::Html, ExportFormat::Xls, ExportFormat::Xml}) {
    SCOPED_TRACE(std::string(app::InfoOf(format).name));
    const fs::path file = dir / ("nested." + std::string(app::InfoOf(format).extension));
    Write(format, file, {}, lines);
    EXPECT_EQ(exporttest::ReadBack(format, file, true)["lines"], Expected(format, lines, true)["lines"]);
  }
  // In XML the row of level 1 after A1's row is A's own, not A1's.
  EXPECT_EQ(exporttest::ReadBack(ExportFormat::Xml, dir / "nested.xml", true)["meta"]["row_depths"],
            json::array({0, 2, 1, 3}));
}

// An existing file is replaced only by a complete export: a failure while writing, or an
// export given up before Finish, leaves it as it was and no temporary file beside it.
TEST_F(ExportWriters, AFailedOrAbandonedExportLeavesTheTargetAsItWas) {
  TempDir dir;
  TempDir scratch;  // where the workbook library writes before Finish
  ASSERT_EQ(setenv("TMPDIR", scratch.path().c_str(), 1), 0);
  const std::vector<Value> row = {"PC", std::string(200, 'k'), 1, At(2024, 1, 1), Value(), true, "data"};
  const std::vector<tables::ValueRef> cells(row.begin(), row.end());
  for (const app::ExportFormatInfo& info : app::ExportFormats()) {
    SCOPED_TRACE(std::string(info.name));
    const fs::path target = dir / ("kept." + std::string(info.extension));
    testsupport::WriteFile(target, "old");
    {
      auto writer = app::MakeExportWriter(info.format, target);
      writer->Begin(Columns());
      for (int i = 0; i < 100; ++i) writer->DataRow(cells, 0);
      EXPECT_THROW(writer->DataRow(std::span(cells).first(3), 0), std::invalid_argument);
    }
    EXPECT_TRUE(testsupport::ReadFile(target) == "old") << "the target was replaced";

    // Files may grow to 16 KiB only: the export fails part way (the signal that would
    // end the program is ignored, so the write reports the error instead).
    const rlimit small{16 * 1024, RLIM_INFINITY};
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      auto writer = app::MakeExportWriter(info.format, target);
      writer->Begin(Columns());
      for (int i = 0; i < 2000; ++i) writer->DataRow(cells, 0);
      writer->Finish();
      ADD_FAILURE() << "an export beyond the file size limit succeeded";
    } catch (const app::ExportError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(target.string() + ": ")) << e.what();
      EXPECT_NE(std::string(e.what()).find("large"), std::string::npos) << e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(testsupport::ReadFile(target) == "old") << "the target was replaced";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(entry.path().filename().string().starts_with("kept.")) << "left beside the target: " << entry.path();
    EXPECT_TRUE(fs::is_empty(scratch.path())) << "the workbook's scratch file is left";
  }
  unsetenv("TMPDIR");
}

TEST_F(ExportWriters, ErrorsNameTheFileAndTheReason) {
  TempDir dir;
  testsupport::WriteFile(dir / "plain", "");
  struct Case {
    fs::path target;
    std::string reason;
  };
  const Case cases[] = {
      {"/dev/full", "No space left on device"},
      {dir / "plain" / "out.file", "Not a directory"},
      {dir.path(), "this is a folder, not a file"},
  };
  for (const app::ExportFormatInfo& info : app::ExportFormats())
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(info.name) + " to " + c.target.string());
      try {
        auto writer = app::MakeExportWriter(info.format, c.target);
        writer->Begin(Columns());
        writer->Finish();
        ADD_FAILURE() << "the export succeeded";
      } catch (const app::ExportError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with(c.target.string() + ": ")) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      }
    }
}

// A spreadsheet refuses a file with a cell of more than 32,767 characters: the workbooks cut
// the text there (a whole character), the other formats keep it.
TEST_F(ExportWriters, TextLongerThanACellHoldsIsCutInTheWorkbooksOnly) {
  TempDir dir;
  std::string longText;
  for (int i = 0; i < 40'000; ++i) longText += "\xE6\x97\xA5";
  const std::vector<Line> lines = {{0, {}, {"PC", longText, 1, Value(), Value(), Value(), ""}}};
  for (const ExportFormat format : {ExportFormat::Xls, ExportFormat::Xlsx, ExportFormat::Json}) {
    SCOPED_TRACE(std::string(app::InfoOf(format).name));
    if (!CanRead(format)) continue;
    const fs::path file = dir / ("long." + std::string(app::InfoOf(format).extension));
    Write(format, file, {}, lines);
    const std::string seen = exporttest::ReadBack(format, file, true)["lines"][0][1][1].get<std::string>();
    EXPECT_EQ(seen, IsSpreadsheet(format) ? longText.substr(0, 3 * 32'767) : longText);
  }
}

TEST(ExportSheetSettings, AWorkbookRefusesASheetNameASpreadsheetWouldRefuse) {
  TempDir dir;
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {
      {"Sheet 1", true},
      {std::string(31, 'x'), true},
      {"\xE6\x97\xA5\xE6\x9C\xAC", true},
      {"", false},
      {std::string(32, 'x'), false},
      {"a/b", false},
      {"[x]", false},
      {"'quoted'", false},
  };
  for (const ExportFormat format : {ExportFormat::Xls, ExportFormat::Xlsx})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(app::InfoOf(format).name) + " \"" + c.name + "\"");
      app::ExportSettings settings;
      settings.sheetName = c.name;
      const fs::path target = dir / ("sheet." + std::string(app::InfoOf(format).extension));
      if (c.taken) {
        auto writer = app::MakeExportWriter(format, target, settings);
        writer->Begin(Columns());
        writer->Finish();
      } else {
        EXPECT_THROW(app::MakeExportWriter(format, target, settings), app::ExportError);
      }
    }
}

// The same rows and settings give the same bytes: the command line and the desktop program
// write the same file.
TEST(ExportBytes, TheSameExportWritesTheSameBytes) {
  TempDir dir;
  app::ExportSettings settings;
  settings.created = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
  for (const app::ExportFormatInfo& info : app::ExportFormats()) {
    SCOPED_TRACE(std::string(info.name));
    const fs::path a = dir / ("a." + std::string(info.extension)), b = dir / ("b." + std::string(info.extension));
    Write(info.format, a, settings, Sample());
    Write(info.format, b, settings, Sample());
    EXPECT_EQ(testsupport::ReadBytes(a), testsupport::ReadBytes(b));
  }
}

}  // namespace
