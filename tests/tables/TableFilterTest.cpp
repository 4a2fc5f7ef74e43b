#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tables/DataTable.h"
#include "tables/TableExport.h"
#include "tables/TableFilter.h"

namespace {

using tables::FieldType;

// Four machines: PC1 CORP, PC2 corp, SRV1 LAB, O'Brien without domain.
void FillMachines(tables::DataTable& t) {
  const auto day = [](int d) { return base::MakeDateTime({2024, 5, d}); };
  t.Append({{"MachineName", "PC1"}, {"DomainName", "CORP"}, {"Online", true}, {"ScanDate", day(1)}});
  t.Append({{"MachineName", "PC2"}, {"DomainName", "corp"}, {"Online", false}, {"ScanDate", day(2)}});
  t.Append({{"MachineName", "SRV1"}, {"DomainName", "LAB"}, {"Online", true}});
  t.Append({{"MachineName", "O'Brien"}, {"Online", false}, {"ScanDate", day(4)}});
}

class TableFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { FillMachines(t); }
  tables::DataTable t{{"tbTest",
                       {{"ID", FieldType::AutoInc, 0, ""},
                        {"MachineName", FieldType::String, 60, ""},
                        {"DomainName", FieldType::String, 60, ""},
                        {"Online", FieldType::Boolean, 0, ""},
                        {"ScanDate", FieldType::Date, 0, ""}}}};
};

std::vector<int32_t> Ids(const tables::DataTable& t) {
  std::vector<int32_t> ids;
  for (const tables::Row& row : t.Filtered()) ids.push_back(row.Id());
  return ids;
}

TEST_F(TableFilterTest, SelectsTheRowsAGridFilterDescribes) {
  struct Case {
    const char* expression;
    bool caseInsensitive;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"(MachineName = 'PC1')", false, {1}},
      {"MachineName <> 'PC1'", false, {2, 3, 4}},
      {"(MachineName LIKE 'PC%')", false, {1, 2}},
      {"MachineName LIKE '_C_'", false, {1, 2}},
      {"MachineName NOT LIKE '%1'", false, {2, 4}},
      {"(DomainName = 'CORP')", false, {1}},
      {"(DomainName = 'CORP')", true, {1, 2}},
      {"(UPPER(DomainName) = UPPER('corp'))", false, {1, 2}},
      {"(DomainName = 'corp') OR (MachineName = 'SRV1')", false, {2, 3}},
      {"(Online = TRUE) AND NOT ((MachineName = 'SRV1'))", false, {1}},
      {"Online = 'False'", false, {2, 4}},
      {"ID > 2", false, {3, 4}},
      {"ID >= '2' AND ID < 4", false, {2, 3}},
      {"ScanDate > '2024-05-01'", false, {2, 4}},
      {"ScanDate <= '2024-05-02'", false, {1, 2}},
      {"DomainName IS NULL", false, {4}},
      {"ScanDate IS NOT NULL AND DomainName <> 'LAB'", false, {1, 2}},
      {"DomainName <> 'CORP'", false, {2, 3}},  // an empty field never compares
      {"MachineName = 'O''Brien'", false, {4}},
      {"[MachineName] = 'PC2'", false, {2}},
      {"  ", false, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    t.SetFilter(c.expression, c.caseInsensitive);
    EXPECT_EQ(Ids(t), c.ids) << c.expression;
  }
  EXPECT_FALSE(t.IsFiltered());
}

TEST_F(TableFilterTest, BadExpressionsAreRefusedAndTheOldFilterStays) {
  t.SetFilter("MachineName = 'PC1'");
  for (const char* bad : {"Machine = 'x'", "MachineName = 'x", "MachineName 'x'", "(ID = 1", "ID = 'abc'",
                          "ScanDate = 'yesterday'", "ID = 1 AND", "ID ! 1", "ID = 1 )"}) {
    EXPECT_THROW(t.SetFilter(bad), tables::FilterError) << bad;
  }
  EXPECT_EQ(t.Filter(), "MachineName = 'PC1'");
  EXPECT_EQ(Ids(t), (std::vector<int32_t>{1}));

  std::string deep(5000, '(');
  EXPECT_THROW(t.SetFilter(deep + "ID = 1" + std::string(5000, ')')), tables::FilterError);
  std::string many = "ID = 1";
  for (int i = 0; i < 5000; ++i) many += " OR ID = 1";
  EXPECT_THROW(t.SetFilter(many), tables::FilterError);
}

TEST_F(TableFilterTest, ExportsWriteOnlyFilteredRowsButAllRowsStayInTheTable) {
  t.SetFilter("MachineName LIKE 'PC%' OR MachineName = 'SRV1'");
  std::ostringstream csv;
  tables::ExportCsv(t, csv);
  const std::string text = csv.str();
  EXPECT_EQ(std::ranges::count(text, '\n'), 4);  // header + three rows
  EXPECT_EQ(t.RowCount(), 4u);
}

TEST(TableFilter, LikeMatchesByCharacters) {
  EXPECT_TRUE(tables::LikeMatch("Größe", "Gr_ße"));
  EXPECT_TRUE(tables::LikeMatch("abcabc", "%bc"));
  EXPECT_TRUE(tables::LikeMatch("", "%"));
  EXPECT_FALSE(tables::LikeMatch("abc", "a_"));
  EXPECT_TRUE(tables::LikeMatch("a%c", "a%c"));
  EXPECT_FALSE(tables::LikeMatch(std::string(30, 'a'), std::string(15, '%') + "b"));
}

}  // namespace
