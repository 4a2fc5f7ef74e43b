#include <gtest/gtest.h>

#include <tuple>

#include "tables/AnsiCollation.h"
#include "tables/GroupedRows.h"

namespace {

using tables::FieldType;
using tables::Value;

int SignOf(int v) { return (v > 0) - (v < 0); }

base::DateTime Day(int year, int month, int day) { return base::MakeDateTime({year, month, day}); }

TEST(AnsiCompareTest, OrdersValuesAsWindowsDoesWesternText) {
  struct Case {
    Value a, b;
    FieldType type;
    int expected;
  };
  const Case cases[] = {
      // Case: a letter's case counts only after the letters and their accents.
      {"a", "b", FieldType::String, -1},
      {"a", "A", FieldType::String, -1},
      {"A", "b", FieldType::String, -1},
      {"B", "a", FieldType::String, 1},
      {"abc", "ABC", FieldType::String, -1},
      {"aBc", "abC", FieldType::String, 1},
      {"abc", "abc", FieldType::Memo, 0},
      {"ab", "abc", FieldType::String, -1},
      // Accents: after the base letters, before the case.
      {"e", "é", FieldType::String, -1},
      {"é", "f", FieldType::String, -1},
      {"É", "e", FieldType::String, 1},
      {"Resume", "résumé", FieldType::String, -1},
      {"coté", "côte", FieldType::String, -1},
      {"Zürich", "Zurich", FieldType::String, 1},
      {"Zürich", "Zurigo", FieldType::String, -1},
      {"o", "Ö", FieldType::String, -1},
      {"Ö", "p", FieldType::String, -1},
      {"ä", "Ä", FieldType::String, -1},
      {"Łódź", "Lodz", FieldType::String, 1},
      {"Łódź", "Lodzi", FieldType::String, -1},
      // Ligatures sort as their two letters; thorn after z.
      {"ss", "ß", FieldType::String, -1},
      {"ß", "st", FieldType::String, -1},
      {"ad", "æ", FieldType::String, -1},
      {"æ", "af", FieldType::String, -1},
      {"z", "þ", FieldType::String, -1},
      // Punctuation and spaces before digits, digits before letters, digit by digit.
      {"9", "a", FieldType::String, -1},
      {"PC10", "PC9", FieldType::String, -1},
      {"10", "9", FieldType::String, -1},
      {" ", "0", FieldType::String, -1},
      {"-", "0", FieldType::String, -1},
      {"_a", "a", FieldType::String, -1},
      {"a b", "ab", FieldType::String, -1},
      {"a-b", "a1", FieldType::String, -1},
      {"²", "3", FieldType::String, -1},
      // Other scripts after Latin letters, with their case last.
      {"z", "ж", FieldType::String, -1},
      {"ж", "Ж", FieldType::String, -1},
      {"Ж", "з", FieldType::String, -1},
      // Empty first: no value and empty text are alike.
      {"", "a", FieldType::String, -1},
      {Value(), "", FieldType::String, 0},
      {Value(), " ", FieldType::String, -1},
      // Numbers, booleans and dates by value.
      {5, 10, FieldType::Integer, -1},
      {-5, 3, FieldType::Integer, -1},
      {7, 7, FieldType::AutoInc, 0},
      {Value(), -100, FieldType::Integer, -1},
      {false, true, FieldType::Boolean, -1},
      {Value(), false, FieldType::Boolean, -1},
      {Day(2024, 1, 2), Day(2024, 1, 10), FieldType::Date, -1},
      {Day(2023, 12, 31), Day(2024, 1, 1), FieldType::DateTime, -1},
      {Value(), Day(1900, 1, 1), FieldType::Date, -1},
      {base::DateTime{0.75}, base::DateTime{0.5}, FieldType::DateTime, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << tables::ValueText(c.a, c.type) << " vs " << tables::ValueText(c.b, c.type));
    EXPECT_EQ(SignOf(tables::AnsiCompare(c.a, c.b, c.type)), c.expected);
    EXPECT_EQ(SignOf(tables::AnsiCompare(c.b, c.a, c.type)), -c.expected);
    if (tables::KindOf(c.type) == tables::ValueKind::Text) {
      // Sorting by keys gives the same order.
      std::string keyA, keyB;
      tables::AppendAnsiSortKey(keyA, c.a.AsText());
      tables::AppendAnsiSortKey(keyB, c.b.AsText());
      EXPECT_EQ(SignOf(keyA.compare(keyB)), c.expected);
    }
  }
}

TEST(AnsiCompareTest, StrayBytesAndCharactersOutsideTheTablesStillOrderTotally) {
  const std::string texts[] = {"\xff", "a\x80z", "\xe9t\xe9", "日本", "€", "\xf0\x9f\x98\x80", "", "a"};
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      EXPECT_EQ(SignOf(tables::AnsiCompareText(a, b)), -SignOf(tables::AnsiCompareText(b, a)));
      EXPECT_EQ(tables::AnsiCompareText(a, b) == 0, a == b) << a << " vs " << b;
    }
}

// Rows as a results grid holds them: status, domain, machine, and a count.
class GroupedRowsTest : public ::testing::Test {
 protected:
  enum : size_t { kId, kMachine, kDomain, kStatus, kCount, kSeen };

  void SetUp() override {
    const std::tuple<const char*, const char*, const char*, Value> data[] = {
        {"pc3", "CORP", "OK", 5},       // 0
        {"PC1", "LAB", "Failed", {}},   // 1
        {"PC2", "LAB", "OK", -2},       // 2
        {"PC1", "CORP", "OK", 5},       // 3
        {"PC4", "CORP", "", 10},        // 4
        {"pc1", "LAB", "Failed", 0},    // 5
        {"PC2", "corp", "OK", {}},      // 6
    };
    int id = 1;
    for (const auto& [machine, domain, status, count] : data) {
      const tables::ValueRef values[] = {id++, machine, domain, status, count};
      rows.push_back(tables::Row::Build(fields, values));
    }
  }

  tables::GroupedRows Group(std::vector<tables::SortKey> groups, std::vector<tables::SortKey> sort) const {
    tables::GridLayout layout;
    layout.groups = std::move(groups);
    layout.sort = std::move(sort);
    return tables::GroupRows(rows, fields, layout);
  }

  std::vector<tables::Field> fields{{"ID", FieldType::AutoInc, 0, ""},
                                    {"MachineName", FieldType::String, 60, ""},
                                    {"DomainName", FieldType::String, 60, ""},
                                    {"Status", FieldType::String, 100, ""},
                                    {"Count", FieldType::Integer, 0, ""},
                                    {"Seen", FieldType::Date, 0, ""}};
  std::vector<tables::Row> rows;
};

using GroupTuple = std::tuple<size_t, uint32_t, int32_t, uint32_t, uint32_t>;  // field, level, parent, begin, end

std::vector<GroupTuple> Tuples(const std::vector<tables::RowGroup>& groups) {
  std::vector<GroupTuple> out;
  for (const tables::RowGroup& g : groups) out.emplace_back(g.field, g.level, g.parent, g.begin, g.end);
  return out;
}

TEST_F(GroupedRowsTest, OrdersAndGroupsRowsAsTheLayoutSays) {
  struct Case {
    const char* name;
    std::vector<tables::SortKey> groups, sort;
    std::vector<uint32_t> order;
    std::vector<GroupTuple> groupRows;
  };
  const Case cases[] = {
      {"no keys: the given order", {}, {}, {0, 1, 2, 3, 4, 5, 6}, {}},
      {"two levels",
       {{kStatus, false}, {kDomain, false}},
       {{kMachine, false}},
       {4, 5, 1, 6, 3, 0, 2},
       {{kStatus, 0, -1, 0, 1},
        {kDomain, 1, 0, 0, 1},
        {kStatus, 0, -1, 1, 3},
        {kDomain, 1, 2, 1, 3},
        {kStatus, 0, -1, 3, 7},
        {kDomain, 1, 4, 3, 4},
        {kDomain, 1, 4, 4, 6},
        {kDomain, 1, 4, 6, 7}}},
      {"descending groups, rows inside ascending and stable",
       {{kStatus, true}},
       {{kMachine, false}},
       {3, 2, 6, 0, 5, 1, 4},
       {{kStatus, 0, -1, 0, 4}, {kStatus, 0, -1, 4, 6}, {kStatus, 0, -1, 6, 7}}},
      {"ungrouped: sorted only, a descending key reverses only itself",
       {},
       {{kDomain, false}, {kMachine, true}},
       {6, 4, 0, 3, 2, 1, 5},
       {}},
      {"ties keep the given order", {}, {{kStatus, false}}, {4, 1, 5, 0, 2, 3, 6}, {}},
      {"ties keep the given order when descending", {}, {{kStatus, true}}, {0, 2, 3, 6, 1, 5, 4}, {}},
      {"numbers, empty first", {}, {{kCount, false}}, {1, 6, 2, 5, 0, 3, 4}, {}},
      {"a field that is empty in every row", {{kSeen, false}}, {{kCount, true}}, {4, 0, 3, 5, 2, 1, 6},
       {{kSeen, 0, -1, 0, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tables::GroupedRows grouped = Group(c.groups, c.sort);
    EXPECT_EQ(grouped.order, c.order);
    EXPECT_EQ(Tuples(grouped.groups), c.groupRows);
  }
}

TEST_F(GroupedRowsTest, AKeyRepeatedManyTimesOrdersAsOnce) {
  std::vector<tables::SortKey> sort;
  for (int i = 0; i < 20; ++i) {
    sort.push_back({kDomain, false});
    sort.push_back({kMachine, true});
  }
  EXPECT_EQ(Group({}, sort).order, (std::vector<uint32_t>{6, 4, 0, 3, 2, 1, 5}));
  EXPECT_EQ(Group({{kStatus, false}}, sort).order, (std::vector<uint32_t>{4, 1, 5, 6, 0, 3, 2}));
}

TEST_F(GroupedRowsTest, GroupsOfManyRowsStayContiguousAndCountTheirRows) {
  // Statuses cycling through three values: each group must gather every third row.
  rows.clear();
  for (int i = 0; i < 3000; ++i) {
    const std::string machine = "PC" + std::to_string(2999 - i);
    const tables::ValueRef values[] = {i + 1, machine, "CORP", i % 3 == 0 ? "b" : (i % 3 == 1 ? "A" : "a")};
    rows.push_back(tables::Row::Build(fields, values));
  }
  const tables::GroupedRows grouped = Group({{kStatus, false}}, {{kId, true}});
  ASSERT_EQ(grouped.groups.size(), 3u);
  const char* expected[] = {"a", "A", "b"};
  for (size_t g = 0; g < 3; ++g) {
    const tables::RowGroup& group = grouped.groups[g];
    EXPECT_EQ(group.RowCount(), 1000u);
    int32_t previousId = 1 << 30;
    for (uint32_t k = group.begin; k < group.end; ++k) {
      const tables::Row& row = rows[grouped.order[k]];
      EXPECT_EQ(row.Text(kStatus), expected[g]);
      EXPECT_LT(row.Int(kId), previousId);
      previousId = row.Int(kId);
    }
  }
}

TEST_F(GroupedRowsTest, ALayoutFieldTheTableLacksIsAnError) {
  struct Case {
    const char* name;
    tables::GridLayout layout;
  };
  const Case cases[] = {
      {"group", {{}, {{99, false}}, {}}},
      {"sort", {{}, {}, {{kMachine, false}, {6, false}}}},
      {"column", {{{99, "Gone"}}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(tables::GroupRows(rows, fields, c.layout), tables::TableError);
  }
}

TEST_F(GroupedRowsTest, NoRowsGiveNoGroups) {
  const tables::GroupedRows grouped = tables::GroupRows({}, fields, {{}, {{kStatus, false}}, {{kMachine, false}}});
  EXPECT_TRUE(grouped.order.empty());
  EXPECT_TRUE(grouped.groups.empty());
}

TEST(GroupRowTextTest, ShowsCaptionValueAndCount) {
  struct Case {
    const char* caption;
    Value value;
    FieldType type;
    uint32_t count;
    const char* expected;
  };
  const Case cases[] = {
      {"Status", "OK", FieldType::String, 4, "Status: OK (4)"},
      {"Status", Value(), FieldType::String, 1, "Status: (empty) (1)"},
      {"Status", "", FieldType::String, 2, "Status: (empty) (2)"},
      {"Online", true, FieldType::Boolean, 2, "Online: True (2)"},
      {"Count", -5, FieldType::Integer, 12, "Count: -5 (12)"},
      {"Seen", Day(2024, 5, 1), FieldType::Date, 3, "Seen: 2024-05-01 (3)"},
      {"Domäne", "Zürich", FieldType::String, 1, "Domäne: Zürich (1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(tables::GroupRowText(c.caption, c.value, c.type, c.count), c.expected);
}

}  // namespace
