#pragma once
// How a grid shows a table: which fields are columns, in what order, under what caption,
// how wide and aligned, and whether they show; the fields the rows are grouped by and the
// order of the rows. The desktop grids and the exports of both front ends read the same
// layout, so a file written from a grid holds what the grid shows.
//
// A grouped field is shown as the group rows, not as a column: a column whose field is
// grouped is left out of the shown columns and of grouped exports.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tables {

enum class ColumnAlignment : uint8_t { Left, Right, Center };

struct GridColumn {
  size_t field = 0;  // index in the table's fields
  std::string caption{};
  int width = 100;  // pixels
  bool visible = true;
  ColumnAlignment alignment = ColumnAlignment::Left;
  friend bool operator==(const GridColumn&, const GridColumn&) = default;
};

struct SortKey {
  size_t field = 0;
  bool descending = false;
  friend bool operator==(const SortKey&, const SortKey&) = default;
};

struct GridLayout {
  std::vector<GridColumn> columns{};  // in the order shown
  // Grouped by these fields, outermost first; a key's direction orders its groups.
  std::vector<SortKey> groups{};
  // The order of the rows inside their innermost group (of all rows when ungrouped), first
  // key first; rows equal in every key keep their table order.
  std::vector<SortKey> sort{};

  bool IsGrouped(size_t field) const {
    for (const SortKey& key : groups)
      if (key.field == field) return true;
    return false;
  }
  // The columns shown as columns (visible and not grouped), in order: indexes into `columns`.
  std::vector<size_t> ShownColumns() const {
    std::vector<size_t> shown;
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].visible && !IsGrouped(columns[i].field)) shown.push_back(i);
    return shown;
  }
  // The column of a field, if the layout has one.
  std::optional<size_t> ColumnOf(size_t field) const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].field == field) return i;
    return std::nullopt;
  }
  friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

}  // namespace tables
