// quorvane-cli tree FILE.nml: the machine tree of a machine list file as text, as the
// desktop program shows it: providers, their domains, their machines with the collected
// facts below them, siblings in the tree's order.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/MachineListInput.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTree.h"
#include "discovery/MachineTreeBuild.h"

namespace cli {
namespace {

constexpr char kUnreachableMark[] = "  [unreachable]";

void Print(const discovery::MachineTree& tree, const std::vector<discovery::NodeKey>& keys, int depth,
           std::ostream& out) {
  std::vector<discovery::TreeNode> nodes;
  for (const discovery::NodeKey key : keys)
    if (auto node = tree.Node(key)) nodes.push_back(std::move(*node));
  std::ranges::stable_sort(nodes, [](const discovery::TreeNode& a, const discovery::TreeNode& b) {
    return discovery::CompareNodes(a.image, a.caption, b.image, b.caption, false) < 0;
  });
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const discovery::TreeNode& node : nodes) {
    out << indent << node.caption;
    if (node.image == discovery::kImageDetail && depth == 3) out << ": " << node.value;
    else if (!node.value.empty()) out << "  (" << node.value << ")";
    if (node.image == discovery::kImageUnreachable) out << kUnreachableMark;
    out << "\n";
    Print(tree, node.children, depth + 1, out);
  }
}

int RunTree(const ArgList& args, Io& io) {
  if (args.Positionals().size() != 1) throw UsageError("tree needs one FILE.nml (see 'quorvane-cli help tree')");
  tables::DataTable table(discovery::MachineDataLayout());
  ReadMachineList(args.Positionals()[0], table);
  discovery::MachineTree tree;
  discovery::BuildTree(table, tree);
  Print(tree, tree.Roots(), 0, io.out);
  return kExitOk;
}

CommandRegistration reg{
    {"tree",
     "Print the machine tree of a machine list file",
     {{"FILE.nml", "", "a machine list file (from discover or the desktop program)"}},
     RunTree,
     "Machines whose registry could not be connected are marked [unreachable]; their facts are not shown."}};

}  // namespace
}  // namespace cli
