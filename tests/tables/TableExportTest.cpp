#include <gtest/gtest.h>

#include <sstream>

#include "tables/DataTable.h"
#include "tables/TableExport.h"
#include "tables/TableFile.h"
#include "tables/TableImport.h"

namespace {

using tables::FieldType;

tables::TableLayout Layout() {
  return {"tbExport",
          {{"ID", FieldType::AutoInc, 0, ""},
           {"Name", FieldType::String, 40, "Machine"},
           {"Count", FieldType::Integer, 0, ""},
           {"Flag", FieldType::Boolean, 0, ""},
           {"Day", FieldType::Date, 0, ""},
           {"When", FieldType::DateTime, 0, ""}}};
}

void Fill(tables::DataTable& t) {
  t.Append({{"Name", "plain"},
            {"Count", -5},
            {"Flag", true},
            {"Day", base::MakeDateTime({2024, 5, 1})},
            {"When", base::MakeDateTime({2024, 5, 1, 13, 45, 7, 250})}});
  t.Append({{"Name", "a, \"quoted\"\nline"}, {"Flag", false}});
  t.Append({});
}

TEST(TableExport, CsvQuotesOnlyWhatNeedsQuotingAndLeavesEmptyFieldsEmpty) {
  tables::DataTable t(Layout());
  Fill(t);
  std::ostringstream out;
  tables::ExportCsv(t, out);
  EXPECT_EQ(out.str(),
            "ID,Name,Count,Flag,Day,When\r\n"
            "1,plain,-5,True,2024-05-01,2024-05-01 13:45:07.250\r\n"
            "2,\"a, \"\"quoted\"\"\nline\",,False,,\r\n"
            "3,,,,,\r\n");
  std::ostringstream labels;
  tables::ExportCsv(t, labels, {.delimiter = ';', .labels = true});
  EXPECT_TRUE(labels.str().starts_with("ID;Machine;Count;Flag;Day;When\r\n"));
}

// Text a spreadsheet would calculate goes behind an apostrophe; a plain number stays a
// number, whatever its sign.
TEST(TableExport, SpreadsheetSafeMarksFormulasAndLeavesPlainNumbers) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      // plain numbers, signed or not
      {"-123456", "-123456"},
      {"+1.5", "+1.5"},
      {"-2147483648", "-2147483648"},  // a DWORD shown signed
      {"-.5", "-.5"},
      {"-5.", "-5."},
      {"-2.5e-3", "-2.5e-3"},
      {"+1E+5", "+1E+5"},
      {"1e5", "1e5"},
      {"42", "42"},
      // what a spreadsheet would run
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+A1", "'+A1"},
      {"-2+3", "'-2+3"},
      {"-1e5+A1", "'-1e5+A1"},
      {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\r1", "'\r1"},
      // a sign with no plain number after it
      {"-", "'-"},
      {"+", "'+"},
      {"-.", "'-."},
      {"--5", "'--5"},
      {"- 5", "'- 5"},
      {"-1e", "'-1e"},
      {"-1.2.3", "'-1.2.3"},
      {"-0x1F", "'-0x1F"},
      {"-5%", "'-5%"},
      {"+1 ", "'+1 "},
      // harmless text
      {"", ""},
      {"AB-12", "AB-12"},
      {"a=b", "a=b"},
      {" =1", " =1"},
  };
  for (const Case& c : cases) EXPECT_EQ(tables::SpreadsheetSafe(c.text), c.written) << c.text;
}

TEST(TableExport, JsonHasOneObjectPerRowWithTypedValues) {
  tables::DataTable t(Layout());
  Fill(t);
  std::ostringstream out;
  tables::ExportJson(t, out);
  EXPECT_EQ(out.str(),
            "[\n"
            "{\"ID\":1,\"Name\":\"plain\",\"Count\":-5,\"Flag\":true,\"Day\":\"2024-05-01\","
            "\"When\":\"2024-05-01 13:45:07.250\"},\n"
            "{\"ID\":2,\"Name\":\"a, \\\"quoted\\\"\\nline\",\"Count\":null,\"Flag\":false,\"Day\":null,\"When\":null},\n"
            "{\"ID\":3,\"Name\":null,\"Count\":null,\"Flag\":null,\"Day\":null,\"When\":null}\n"
            "]\n");
  std::ostringstream empty;
  tables::WriteJson(empty, t.Fields(), {});
  EXPECT_EQ(empty.str(), "[]\n");
}

TEST(TableImport, CsvAndJsonReadBackWhatTheExportsWrite) {
  tables::DataTable t(Layout());
  Fill(t);
  for (const bool json : {false, true}) {
    std::ostringstream out;
    json ? tables::ExportJson(t, out) : tables::ExportCsv(t, out);
    const auto rows = json ? tables::ParseJsonRows(out.str(), t.Fields()) : tables::ParseCsvRows(out.str(), t.Fields());
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i].SameValues(t.RowAt(i))) << i << (json ? " json" : " csv");
  }
  // Columns in any order and case; missing ones stay empty; LF line ends.
  const auto rows = tables::ParseCsvRows("count,name\n7,x\n", t.Fields());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Int(2), 7);
  EXPECT_TRUE(rows[0].IsNull(0));
}

TEST(TableImport, MistakesNameTheLineAndField) {
  const auto fields = Layout().fields;
  const auto problem = [&](std::string_view text, bool json) {
    try {
      json ? tables::ParseJsonRows(text, fields) : tables::ParseCsvRows(text, fields);
    } catch (const tables::TableFileError& e) {
      return e.Problem();
    }
    return std::string("no error");
  };
  EXPECT_EQ(problem("Name,Count\nx,seven\n", false), "line 2, field \"Count\": \"seven\" is not a valid Integer value");
  EXPECT_EQ(problem("Name,Colour\n", false), "the table has no field \"Colour\"");
  EXPECT_EQ(problem("Name,Count\nx\n", false), "line 2 has 1 values, the header has 2");
  EXPECT_EQ(problem("Name\n\"open\n", false), "the quoted value that starts on line 2 is not closed");
  EXPECT_EQ(problem("Name\n\xFF\n", false), "the text is not UTF-8");
  EXPECT_EQ(problem("[{\"Count\": 3000000000}]", true), "row 1, field \"Count\": \"3000000000\" is not a valid Integer value");
  EXPECT_EQ(problem("{\"Count\": 1}", true), "the JSON text is not an array of rows");
  EXPECT_EQ(problem("[{\"Flag\": \"maybe\"}]", true), "row 1, field \"Flag\": \"maybe\" is not a valid Boolean value");
  EXPECT_TRUE(problem("[{", true).starts_with("not valid JSON"));
}

}  // namespace
