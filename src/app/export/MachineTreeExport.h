#pragma once
// The machine tree as a printout writes it: fully expanded, whatever the view shows open.
// Under the tree list's two columns, each provider and domain is a group row (providers at
// level 0, their domains at 1), each machine and each of its fact rows a data row of its
// caption and value, indented by its depth. Siblings are in the order the tree list sorts
// them (discovery::CompareNodes by the sort column).
#include <span>

#include "app/export/ExportWriter.h"
#include "discovery/MachineTree.h"

namespace app {

inline constexpr char kTreeCaptionColumn[] = "Caption";
inline constexpr char kTreeValueColumn[] = "Value";

struct TreeOrder {
  int column = 0;  // 0 by caption, 1 by value
  bool descending = false;
};

// `nodes` as MachineTree::Snapshot gives them (parents first); `widths` of the two columns
// in pixels. Writes Begin, the rows and Finish.
void ExportMachineTree(std::span<const discovery::TreeNode> nodes, const TreeOrder& order, int captionWidth,
                       int valueWidth, ExportWriter& writer);

}  // namespace app
