#include "app/export/MachineTreeExport.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace app {

void ExportMachineTree(std::span<const discovery::TreeNode> nodes, const TreeOrder& order, int captionWidth,
                       int valueWidth, ExportWriter& writer) {
  std::unordered_map<discovery::NodeKey, size_t> index;
  for (size_t i = 0; i < nodes.size(); ++i) index.emplace(nodes[i].key, i);
  // Children by the tree's own lists, so a node whose parent is not in the copy is a root.
  std::vector<size_t> roots;
  std::vector<std::vector<size_t>> children(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const auto parent = index.find(nodes[i].parent);
    if (parent == index.end())
      roots.push_back(i);
    else
      children[parent->second].push_back(i);
  }
  const auto sorted = [&](std::vector<size_t>& list) {
    std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
      const discovery::TreeNode& x = nodes[a];
      const discovery::TreeNode& y = nodes[b];
      return discovery::CompareNodes(x.image, order.column == 0 ? x.caption : x.value, y.image,
                                     order.column == 0 ? y.caption : y.value, order.descending) < 0;
    });
  };

  const ExportColumn columns[] = {{kTreeCaptionColumn, tables::FieldType::String, tables::ColumnAlignment::Left, captionWidth},
                                  {kTreeValueColumn, tables::FieldType::String, tables::ColumnAlignment::Left, valueWidth}};
  writer.Begin(columns);
  // Depth first without recursion: a tree is only as deep as its data, but need not be shallow.
  sorted(roots);
  std::vector<std::pair<size_t, uint32_t>> stack;  // node, level
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    const auto [at, level] = stack.back();
    stack.pop_back();
    const discovery::TreeNode& node = nodes[at];
    if (node.image == discovery::kImageProvider || node.image == discovery::kImageDomain) {
      writer.GroupRow(level, node.caption);
    } else {
      const tables::ValueRef cells[] = {tables::ValueRef(node.caption), tables::ValueRef(node.value)};
      writer.DataRow(cells, level);
    }
    std::vector<size_t>& below = children[at];
    sorted(below);
    for (auto it = below.rbegin(); it != below.rend(); ++it) stack.emplace_back(*it, level + 1);
  }
  writer.Finish();
}

}  // namespace app
