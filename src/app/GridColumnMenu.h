#pragma once
// The menu a data grid opens on a column header: its items, in the order shown, and which
// of them show and carry a check mark for the column it was opened on. The window builds the
// menu from these texts and shows what ColumnMenuStateFor returns.
#include <optional>
#include <string_view>

#include "tables/GridLayout.h"

namespace app {

inline constexpr std::string_view kSortAscending = "Sort &Ascending";
inline constexpr std::string_view kSortDescending = "Sort &Descending";
inline constexpr std::string_view kGroupByThisColumn = "&Group By This Column";
inline constexpr std::string_view kRemoveThisColumn = "&Remove This Column";
inline constexpr std::string_view kColumnSelector = "Column &Selector...";
inline constexpr std::string_view kAlignment = "&Alignment";
inline constexpr std::string_view kAlignLeft = "Align &Left";
inline constexpr std::string_view kAlignRight = "Align &Right";
inline constexpr std::string_view kAlignCenter = "Align &Center";
inline constexpr std::string_view kBestFit = "Best &Fit";
inline constexpr std::string_view kBestFitAllColumns = "Best Fit (All Columns)";

// The column selector window: its hint, short part (the title) and long part.
inline constexpr std::string_view kColumnSelectorTitle = "Drag-and-drop columns";
inline constexpr std::string_view kColumnSelectorHint = "To remove/add any column, drag-and-drop to/from grid";

struct ColumnMenuFacts {
  bool sortsByHeaderClick = false;  // the grid sorts when a header is clicked
  bool groups = false;              // the grid shows its group panel
  bool columnGroupable = false;     // this column's rows can be grouped by it
  // This column's place in the row order: nullopt when the rows are not sorted by it.
  std::optional<bool> sortedDescending{};
  bool selectorOpen = false;  // the column selector window is open
  tables::ColumnAlignment alignment = tables::ColumnAlignment::Left;
};

struct ColumnMenuState {
  bool sortShown = false;  // "Sort &Ascending" and "Sort &Descending"
  bool ascendingChecked = false;
  bool descendingChecked = false;
  bool groupByShown = false;
  bool selectorChecked = false;
  tables::ColumnAlignment alignmentChecked = tables::ColumnAlignment::Left;
  friend bool operator==(const ColumnMenuState&, const ColumnMenuState&) = default;
};

ColumnMenuState ColumnMenuStateFor(const ColumnMenuFacts& facts);

}  // namespace app
