#pragma once
// The layout each working grid starts with (column layouts are not stored: every run starts
// with these), and the layout the command line exports a file with by default.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tables/GridLayout.h"

namespace app {

// grdStatus over tbStatusQueue: ID and Status hidden, grouped by Status (ascending), sorted
// by Machine.
tables::GridLayout StatusQueueGridLayout();
// VozDbGridFailedPC over tbFailedComputers.
tables::GridLayout FailedComputersGridLayout();
// The machine queue grid over tbServiceInstall (its first column the status image).
tables::GridLayout MachineQueueGridLayout();
// The machine records of a machine list file: every field under its label.
tables::GridLayout MachineDataGridLayout();

// The result lists: "Domain", "Computer" and the third column's caption ("Action" for the
// live list, "Status" for the multi-tasking list), with their widths.
struct ListColumn {
  std::string caption;
  int width = 100;
};
std::vector<ListColumn> LiveResultListColumns();
std::vector<ListColumn> MultiTaskingListColumns();

}  // namespace app
