#pragma once
// The rows of a grid in the order it shows them: grouped by the layout's group fields
// (groups ordered by their value in the key's direction), and inside the innermost group
// ordered by the layout's sort keys; rows equal in every key keep their given order.
// Values compare in ANSI order (AnsiCompare). Only indexes are kept, never row copies, so
// a grid over many rows costs a few bytes a row.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/GridLayout.h"
#include "tables/Row.h"

namespace tables {

// Orders two values of a field of this type: empty first; numbers, booleans and dates by
// value; text as Windows' locale-aware comparison orders Western text (letters by their
// base letter regardless of case and accents, then accents, then lower before upper case).
// Negative, zero or positive.
int AnsiCompare(const ValueRef& a, const ValueRef& b, FieldType type);

struct RowGroup {
  size_t field = 0;     // the grouped field
  uint32_t level = 0;   // 0: outermost
  int32_t parent = -1;  // index in GroupedRows::groups; -1 for an outermost group
  // The group's rows, subgroups included: GroupedRows::order[begin, end).
  uint32_t begin = 0;
  uint32_t end = 0;
  uint32_t RowCount() const { return end - begin; }
};

struct GroupedRows {
  std::vector<uint32_t> order;   // indexes into the rows given, in shown order
  std::vector<RowGroup> groups;  // depth first, each before its subgroups, in shown order
};

// Throws TableError for a layout field that `fields` does not have.
GroupedRows GroupRows(std::span<const Row> rows, const std::vector<Field>& fields, const GridLayout& layout);

// What a group row shows: "<caption>: <value> (<row count>)", the value as ValueText
// writes it, "(empty)" for an empty one.
std::string GroupRowText(std::string_view caption, const ValueRef& value, FieldType type, uint32_t rowCount);

}  // namespace tables
