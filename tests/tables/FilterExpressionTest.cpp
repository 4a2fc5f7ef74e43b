#include <gtest/gtest.h>

#include "tables/DataTable.h"
#include "tables/FilterExpression.h"

namespace {

using tables::FieldType;
using tables::FilterCondition;
using tables::FilterGroup;
using tables::FilterJoin;
using tables::FilterOperator;
using tables::Value;
using Op = tables::FilterOperator;

base::DateTime At(int day, int hour = 0, int minute = 0) { return base::MakeDateTime({2024, 5, day, hour, minute}); }

FilterCondition C(const char* field, Op op, Value value = {}) { return {field, op, std::move(value), false}; }
FilterCondition NotC(const char* field, Op op, Value value = {}) { return {field, op, std::move(value), true}; }
FilterGroup And(std::vector<tables::FilterItem> items, bool negated = false) {
  return {FilterJoin::And, negated, std::move(items)};
}
FilterGroup Or(std::vector<tables::FilterItem> items, bool negated = false) {
  return {FilterJoin::Or, negated, std::move(items)};
}

const std::vector<tables::Field> kFields = {{"ID", FieldType::AutoInc, 0, ""},
                                            {"MachineName", FieldType::String, 60, ""},
                                            {"DomainName", FieldType::String, 60, ""},
                                            {"Count", FieldType::Integer, 0, ""},
                                            {"Seen", FieldType::Date, 0, ""},
                                            {"Checked", FieldType::DateTime, 0, ""},
                                            {"Online", FieldType::Boolean, 0, ""},
                                            {"Product Key", FieldType::String, 60, ""},
                                            {"Größe", FieldType::Integer, 0, ""},
                                            {"Like", FieldType::Memo, 0, ""}};

TEST(FilterExpressionTest, WritesTheExpressionOfTheConditions) {
  struct Case {
    const char* name;
    FilterGroup group;
    bool caseInsensitive;
    const char* expected;
  };
  const Case cases[] = {
      {"no conditions", And({}), false, ""},
      {"one", And({C("MachineName", Op::Equal, "PC1")}), false, "(MachineName = 'PC1')"},
      {"and", And({C("MachineName", Op::Like, "PC%"), C("Count", Op::Greater, 5)}), false,
       "(MachineName LIKE 'PC%') AND (Count > 5)"},
      {"or with a nested group",
       Or({C("DomainName", Op::Equal, "CORP"), And({C("Count", Op::GreaterOrEqual, 2), C("Online", Op::Equal, true)})}),
       false, "(DomainName = 'CORP') OR ((Count >= 2) AND (Online = TRUE))"},
      {"negated condition", And({NotC("MachineName", Op::Equal, "PC1")}), false, "NOT ((MachineName = 'PC1'))"},
      {"negated nested group",
       And({C("Online", Op::Equal, false), Or({C("Count", Op::Less, 0), C("Count", Op::IsNull)}, true)}), false,
       "(Online = FALSE) AND NOT (((Count < 0) OR (Count IS NULL)))"},
      {"negated group",
       Or({C("MachineName", Op::Equal, "PC1"), C("MachineName", Op::Equal, "PC2")}, true), false,
       "NOT ((MachineName = 'PC1') OR (MachineName = 'PC2'))"},
      {"empty nested groups write nothing",
       And({C("Count", Op::NotEqual, -5), Or({}), Or({}, true), C("Online", Op::Equal, true)}), false,
       "(Count <> -5) AND (Online = TRUE)"},
      {"quotes doubled", And({C("MachineName", Op::Equal, "O'Brien's ''PC''")}), false,
       "(MachineName = 'O''Brien''s ''''PC''''')"},
      {"every operator",
       And({C("Count", Op::Equal, 1), C("Count", Op::NotEqual, 2), C("Count", Op::Less, 3),
            C("Count", Op::Greater, 4), C("Count", Op::LessOrEqual, 5), C("Count", Op::GreaterOrEqual, 6),
            C("MachineName", Op::Like, "a%"), C("MachineName", Op::NotLike, "_b"), C("DomainName", Op::IsNull, "x"),
            C("DomainName", Op::IsNotNull)}),
       false,
       "(Count = 1) AND (Count <> 2) AND (Count < 3) AND (Count > 4) AND (Count <= 5) AND (Count >= 6) AND "
       "(MachineName LIKE 'a%') AND (MachineName NOT LIKE '_b') AND (DomainName IS NULL) AND "
       "(DomainName IS NOT NULL)"},
      {"no value", And({C("DomainName", Op::NotEqual)}), false, "(DomainName <> NULL)"},
      {"case-insensitive: text fields and their values in UPPER",
       And({C("DomainName", Op::Equal, "corp"), C("MachineName", Op::Like, "pc%"), C("Count", Op::Equal, 3),
            C("DomainName", Op::IsNull), C("Online", Op::Equal, true)}),
       true,
       "(UPPER(DomainName) = UPPER('corp')) AND (UPPER(MachineName) LIKE UPPER('pc%')) AND (Count = 3) AND "
       "(UPPER(DomainName) IS NULL) AND (Online = TRUE)"},
      {"dates quoted, a date field's time only when it has one",
       And({C("Seen", Op::Equal, At(1)), C("Seen", Op::Less, At(2, 13, 45)), C("Checked", Op::Greater, At(3))}),
       true, "(Seen = '2024-05-01') AND (Seen < '2024-05-02 13:45:00') AND (Checked > '2024-05-03 00:00:00')"},
      {"names that are not plain words in brackets",
       And({C("Product Key", Op::Like, "BCD%"), C("Größe", Op::Greater, 1), C("Like", Op::Equal, "x")}), false,
       "([Product Key] LIKE 'BCD%') AND ([Größe] > 1) AND ([Like] = 'x')"},
      {"field names in any case", And({C("machinename", Op::Equal, "a")}), false, "(MachineName = 'a')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tables::WriteFilterExpression(c.group, kFields, c.caseInsensitive), c.expected);
  }
}

TEST(FilterExpressionTest, AFieldItCannotNameIsAnError) {
  EXPECT_THROW(tables::WriteFilterExpression(And({C("Missing", Op::Equal, 1)}), kFields, false), tables::FilterError);
  const std::vector<tables::Field> odd = {{"A]B", FieldType::Integer, 0, ""}};
  EXPECT_THROW(tables::WriteFilterExpression(And({C("A]B", Op::Equal, 1)}), odd, false), tables::FilterError);
}

// Five machines as a results grid may hold them.
class FilterRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.Append({{"MachineName", "PC1"}, {"DomainName", "CORP"}, {"Count", 5}, {"Seen", At(1)},
                  {"Online", true}, {"Product Key", "BCDFG-1"}});
    table.Append({{"MachineName", "pc2"}, {"DomainName", "corp"}, {"Count", -3}, {"Seen", At(2)}, {"Online", false}});
    table.Append({{"MachineName", "SRV1"}, {"DomainName", "LAB"}, {"Online", true}, {"Product Key", "XYZ"}});
    table.Append({{"MachineName", "O'Brien"}, {"Count", 0}, {"Seen", At(4)}, {"Online", false}});
    table.Append({{"MachineName", "Zürich-PC"}, {"DomainName", "zürich"}, {"Count", 12}, {"Seen", At(3)},
                  {"Online", true}, {"Product Key", "bcdfg-2"}});
  }

  std::vector<int32_t> Passing(const FilterGroup& group, bool caseInsensitive) {
    table.SetFilter(tables::WriteFilterExpression(group, kFields, caseInsensitive), caseInsensitive);
    std::vector<int32_t> ids;
    for (const tables::Row& row : table.Filtered()) ids.push_back(row.Id());
    return ids;
  }

  tables::DataTable table{{"tbMachines", kFields}};
};

TEST_F(FilterRoundTripTest, TheTableKeepsTheRowsTheConditionsDescribe) {
  struct Case {
    const char* name;
    FilterGroup group;
    bool caseInsensitive;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"quotes", And({C("MachineName", Op::Equal, "O'Brien")}), false, {4}},
      {"non-ASCII", And({C("MachineName", Op::Like, "Zü%")}), false, {5}},
      {"non-ASCII, letter case differs", And({C("DomainName", Op::Equal, "ZÜRICH")}), false, {}},
      {"non-ASCII, case-insensitive", And({C("DomainName", Op::Equal, "ZÜRICH")}), true, {5}},
      {"case-sensitive", And({C("DomainName", Op::Equal, "corp")}), false, {2}},
      {"case-insensitive", And({C("DomainName", Op::Equal, "corp")}), true, {1, 2}},
      {"case-insensitive like", And({C("Product Key", Op::Like, "BCDFG%")}), true, {1, 5}},
      {"negated condition", And({NotC("Online", Op::Equal, true)}), false, {2, 4}},
      {"nested or",
       Or({C("DomainName", Op::Equal, "LAB"), And({C("Count", Op::Greater, 0), C("Online", Op::Equal, true)})}), false,
       {1, 3, 5}},
      {"negated group", And({Or({C("Count", Op::Less, 0), C("Count", Op::IsNull)}, true)}), false, {1, 4, 5}},
      {"negated outer group", Or({C("Online", Op::Equal, true), C("Count", Op::Equal, 0)}, true), false, {2}},
      {"numbers", And({C("Count", Op::GreaterOrEqual, 5)}), false, {1, 5}},
      {"negative numbers", And({C("Count", Op::Greater, -5)}), false, {1, 2, 4, 5}},
      {"dates", And({C("Seen", Op::Greater, At(2))}), false, {4, 5}},
      {"one day", And({C("Seen", Op::Equal, At(1))}), false, {1}},
      {"a date with a time", And({C("Seen", Op::Less, At(2, 12))}), false, {1, 2}},
      {"booleans", And({C("Online", Op::Equal, false)}), false, {2, 4}},
      {"no value", And({C("DomainName", Op::IsNull)}), true, {4}},
      {"bracketed name", And({C("Product Key", Op::IsNotNull)}), false, {1, 3, 5}},
      {"not like", And({C("MachineName", Op::NotLike, "%1")}), false, {2, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Passing(c.group, c.caseInsensitive), c.ids);
    EXPECT_TRUE(table.IsFiltered());
  }
}

TEST_F(FilterRoundTripTest, NoConditionsLeaveTheTableUnfiltered) {
  table.SetFilter("(Count > 100)");
  EXPECT_EQ(Passing(And({Or({}), And({}, true)}), true), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(table.IsFiltered());
}

TEST_F(FilterRoundTripTest, WhatAUserTypesInTheFilterRowSelectsRows) {
  struct Case {
    const char* field;
    const char* typed;
    bool caseInsensitive;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"MachineName", "PC", false, {1}},
      {"MachineName", "PC", true, {1, 2}},
      {"MachineName", "%1", false, {1, 3}},
      {"MachineName", "<>%1", false, {2, 4, 5}},
      {"MachineName", "=O'Brien", false, {4}},
      {"DomainName", "<>corp", true, {3, 5}},
      {"Count", ">0", false, {1, 5}},
      {"Count", "0", false, {4}},
      {"Seen", ">=2024-05-03", false, {4, 5}},
      {"Online", "no", false, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
    const tables::Field& field = kFields[table.FieldIndex(c.field)];
    const std::optional<FilterCondition> condition = tables::FilterConditionFromText(c.typed, field);
    ASSERT_TRUE(condition);
    EXPECT_EQ(Passing(And({*condition}), c.caseInsensitive), c.ids);
  }
}

TEST(FilterConditionFromTextTest, ReadsTheFilterRowSyntax) {
  const tables::Field text{"MachineName", FieldType::String, 60, ""};
  const tables::Field number{"Count", FieldType::Integer, 0, ""};
  const tables::Field date{"Seen", FieldType::Date, 0, ""};
  const tables::Field flag{"Online", FieldType::Boolean, 0, ""};
  struct Case {
    const char* typed;
    const tables::Field& field;
    std::optional<Op> op;  // nullopt: no condition
    Value value;
  };
  const Case cases[] = {
      {"", text, std::nullopt, {}},
      {"   ", text, std::nullopt, {}},
      {">", number, std::nullopt, {}},
      {"<> ", text, std::nullopt, {}},
      {"abc", text, Op::Like, "abc%"},
      {"  abc  ", text, Op::Like, "abc%"},
      {"a%c", text, Op::Like, "a%c"},
      {"PC_1", text, Op::Like, "PC_1"},
      {"=x", text, Op::Equal, "x"},
      {"= x y ", text, Op::Equal, "x y"},
      {"=a%", text, Op::Equal, "a%"},
      {"<>x", text, Op::NotEqual, "x"},
      {"<>a%", text, Op::NotLike, "a%"},
      {"<x", text, Op::Less, "x"},
      {">=m", text, Op::GreaterOrEqual, "m"},
      {">5", number, Op::Greater, 5},
      {"<=-2", number, Op::LessOrEqual, -2},
      {"<> 3", number, Op::NotEqual, 3},
      {"7", number, Op::Equal, 7},
      {">=2024-05-01", date, Op::GreaterOrEqual, At(1)},
      {"<2024-05-02 13:45", date, Op::Less, At(2, 13, 45)},
      {"yes", flag, Op::Equal, true},
      {"=False", flag, Op::Equal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<FilterCondition> condition = tables::FilterConditionFromText(c.typed, c.field);
    ASSERT_EQ(condition.has_value(), c.op.has_value());
    if (!condition) continue;
    EXPECT_EQ(condition->field, c.field.name);
    EXPECT_EQ(condition->op, *c.op);
    EXPECT_EQ(condition->value, c.value);
    EXPECT_FALSE(condition->negated);
  }
}

TEST(FilterConditionFromTextTest, AValueOfAnotherTypeIsAnError) {
  struct Case {
    const char* typed;
    tables::Field field;
  };
  const Case cases[] = {
      {">abc", {"Count", FieldType::Integer, 0, ""}},
      {"1.5", {"Count", FieldType::Integer, 0, ""}},
      {"maybe", {"Online", FieldType::Boolean, 0, ""}},
      {"2024-13-01", {"Seen", FieldType::Date, 0, ""}},
  };
  for (const Case& c : cases)
    EXPECT_THROW(tables::FilterConditionFromText(c.typed, c.field), tables::FilterError) << c.typed;
}

}  // namespace
