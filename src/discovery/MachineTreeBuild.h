#pragma once
// Keeping the machine tree in step with the machine table: the whole tree from every
// record, or one machine's node with its detail rows.
#include <string>
#include <string_view>
#include <vector>

#include "discovery/MachineTree.h"
#include "tables/DataTable.h"

namespace discovery {

// The caption of the folder of installed applications.
inline constexpr char kInstalledAppsCaption[] = "Installed Apps";

// Empties the tree and rebuilds it from every record in table order. Providers are found
// by name ignoring case; domains by name alone, not per provider, so a domain name under
// two providers hangs below the provider of the first record that names it.
void BuildTree(tables::DataTable& table, MachineTree& tree);

// Finds or makes the provider and domain nodes of the record and adds a new machine node
// with its detail rows; the record's Node field then names the new node. Returns it.
NodeKey AddMachineNode(tables::DataTable& table, MachineTree& tree, const tables::Row& record);

// The detail rows a record shows below its machine node, as (caption, value) pairs, in
// order; the installed applications separately, one per line.
struct MachineDetails {
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::string> installedApps;
};
MachineDetails DetailsOf(const tables::DataTable& table, const tables::Row& record);

// The lines of a text (CR LF, LF or CR ends a line); blank lines are kept out.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace discovery
