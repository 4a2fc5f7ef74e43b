#pragma once
// A grid's filter conditions as data, and the filter expression they make for the grid's
// table (TableFilter.h reads it back):
//   (MachineName LIKE 'PC%') AND NOT ((Status = 'OK'))
//   (UPPER(DomainName) = UPPER('corp')) OR ((ID > 10) AND ([Product Key] IS NOT NULL))
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/TableFilter.h"  // FilterError

namespace tables {

enum class FilterOperator : uint8_t {
  Equal,
  NotEqual,
  Less,
  Greater,
  LessOrEqual,
  GreaterOrEqual,
  Like,  // % any run of characters, _ one character
  NotLike,
  IsNull,  // the value is not used
  IsNotNull,
};

struct FilterCondition {
  std::string field;  // the field's name
  FilterOperator op = FilterOperator::Equal;
  Value value{};
  bool negated = false;
};

enum class FilterJoin : uint8_t { And, Or };

struct FilterItem;

struct FilterGroup {
  FilterJoin join = FilterJoin::And;
  bool negated = false;
  std::vector<FilterItem> items;  // conditions and nested groups
};

struct FilterItem {
  FilterItem(FilterCondition condition) : item(std::move(condition)) {}
  FilterItem(FilterGroup group) : item(std::move(group)) {}
  std::variant<FilterCondition, FilterGroup> item;
};

// The expression of a group: each condition in parentheses as field, operator and value,
// joined by " AND " or " OR ", nested groups in parentheses, a negated condition or group
// inside "NOT (" and ")". Text and dates are quoted ('' for a quote inside), numbers plain,
// booleans TRUE / FALSE, no value NULL. With caseInsensitive, a text field and the text it
// is compared with are each written inside UPPER(). Field names that are not plain words
// are written in brackets. A group without conditions (also nested) writes nothing, so an
// empty result means "not filtered". Throws FilterError for a field `fields` does not have
// or a name the expression cannot hold (one with "]").
std::string WriteFilterExpression(const FilterGroup& group, const std::vector<Field>& fields, bool caseInsensitive);

// What a user types in a column's cell of a grid's filter row, as a condition on its field:
//   abc    a text field: begins with "abc" (LIKE 'abc%'); other fields: equal to the value
//   a%c _x a text with % or _ : LIKE as typed
//   =x     equal;  <>x  not equal (on a text field with % or _ : NOT LIKE)
//   <x >x <=x >=x   compared
// The value is read as the field's type (numbers, TRUE / FALSE / yes / no / 1 / 0, dates as
// 2024-05-01 or 2024-05-01 13:45). Spaces around the text and after the operator do not
// count. Empty text, or an operator alone, is no condition (nullopt). Throws FilterError when
// the value is no value of the field's type.
std::optional<FilterCondition> FilterConditionFromText(std::string_view text, const Field& field);

}  // namespace tables
