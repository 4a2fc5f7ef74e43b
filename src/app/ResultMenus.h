#pragma once
// The menus of the results page that decide their items as they open: the three "Export
// Data" drop-downs (PopupMenuExportResult, PopupMenuExportLiveResult,
// PopupMenuExportMultiTaskingResult) and the multi-tasking list's context menu
// (PopupMenuListViewMultiTaskingResults). The window builds what these return.
#include <optional>
#include <string_view>
#include <vector>

#include "app/export/ExportFormat.h"

namespace app {

inline constexpr char kExportAsHtml[] = "Export as HTML";
inline constexpr char kExportAsExcel[] = "Export as EXCEL";
inline constexpr char kExportAsXml[] = "Export as XML";
inline constexpr char kExportAdvanced[] = "&Export Advanced";
// Shown in place of the exports when there is nothing to export; choosing it does nothing.
inline constexpr char kNoDataAvailable[] = "NO DATA AVAILABLE";
inline constexpr char kExportDataButton[] = "Export Data";

inline constexpr char kLoadFromFile[] = "&Load from File";
inline constexpr char kSaveToFile[] = "&Save to File";
inline constexpr char kExportData[] = "&Export Data";
inline constexpr char kClearList[] = "&Clear";

enum class ExportMenuItem { ExportHtml, ExportExcel, ExportXml, ExportAdvanced, NoData, Separator };

// The detailed results' menu: `hasData` when tbStatusQueue holds rows.
std::vector<ExportMenuItem> DetailedResultsExportMenu(bool hasData);
// The live and the multi-tasking list's menu: `hasData` when the list has lines.
std::vector<ExportMenuItem> ResultListExportMenu(bool hasData);
// The item's text; empty for a separator.
std::string_view ExportMenuItemText(ExportMenuItem item);
// The format a quick export item writes.
std::optional<ExportFormat> QuickExportFormat(ExportMenuItem item);

// Which items of the multi-tasking list's context menu show when it opens ("&Load from File",
// "&Save to File", separator, "&Export Data", separator, "&Clear").
struct MultiTaskingMenuState {
  bool loadFromFile = true;
  bool saveToFile = true;
  bool exportData = true;
  bool clear = true;
  friend bool operator==(const MultiTaskingMenuState&, const MultiTaskingMenuState&) = default;
};

MultiTaskingMenuState MultiTaskingMenuStateFor(bool hasLines);

}  // namespace app
