#pragma once
// The columns and groups `export` writes, named on the command line: by a field's name or
// by its column's caption, in any letter case ("MachineName" or "machine").
#include <cstddef>
#include <string_view>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/GridLayout.h"

namespace cli {

// The layout with just these columns (comma-separated), shown in this order: a column the
// layout has keeps its caption, width and alignment, a field it has none for gets one under
// the field's caption. Groups and sort stay. Throws UsageError for an unknown or repeated
// name, naming the columns there are.
tables::GridLayout WithColumns(const tables::GridLayout& layout, const std::vector<tables::Field>& fields,
                               std::string_view names);

// The layout grouped by these fields (comma-separated, outermost first, groups ascending) in
// place of its own groups. Throws UsageError as WithColumns does.
tables::GridLayout WithGroups(const tables::GridLayout& layout, const std::vector<tables::Field>& fields,
                              std::string_view names);

// The columns a flat export writes: the layout's visible columns, and a grouped one in its
// place too, since a flat file has no group rows to show its values.
std::vector<tables::GridColumn> FlatColumns(const tables::GridLayout& layout);

}  // namespace cli
