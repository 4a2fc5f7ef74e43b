#include "discovery/TreeCommandStates.h"

namespace discovery {

TreeFacts SelectionFacts(const MachineTree& tree, std::span<const NodeKey> selected) {
  TreeFacts facts;
  facts.selectedCount = selected.size();
  if (selected.empty()) return facts;
  if (const std::optional<TreeNode> current = tree.Node(selected.front())) {
    facts.currentImage = current->image;
    facts.currentHasChildren = !current->children.empty();
  }
  return facts;
}

TreeCommandStates TreeCommandStatesFor(const TreeFacts& f) {
  const bool selected = f.selectedCount > 0;
  const int image = selected ? f.currentImage : kImageDetail;
  const bool machine = IsMachineImage(image);
  const bool providerOrDomain = image == kImageProvider || image == kImageDomain;
  const bool notRed = image == kImageProvider || image == kImageMachine || image == kImageDomain;
  const bool hasRecords = !f.tableEmpty;
  // A loader holds the table: what would change it, or start a second loader, waits.
  const bool free = !f.loaderRuns;

  TreeCommandStates s;
  s.aiActionRefreshAll = s.aiActionRefreshviaDomain = s.aiActionRefreshviaIPRange = s.aiActionAddMachinesviaIPRange =
      true;
  s.aiActionRefreshSelected = s.aiActionUpdateAllSelected = s.aiActionUpdateExistingScanDate30 =
      s.aiActionUpdateExistingCustom = selected;
  s.fetchMenu = s.aiActionFetchNew = s.aiActionFetchAged30Days = s.aiActionFetchCustom =
      free && f.selectedCount == 1 && providerOrDomain;
  s.aiActionAddMachines = free && f.tabShowing;
  s.aiAdddescription = free && machine;
  s.aiEditData = free && image == kImageMachine && f.currentHasChildren;
  s.aiExpandAll = s.aiCollapse = f.tabShowing && hasRecords;
  s.aiIgnoreDeadMachine = free && image == kImageUnreachable;
  s.aiAddActiveMachinesToQueue = notRed && f.canPing;
  s.aiActionRename = free && selected;
  s.aiActionDelete = free && f.tabShowing && machine;
  s.aiToolsCurrentloggedonUser = f.selectedCount == 1 && image == kImageMachine;
  s.aiToolsHaveIAdminRights = notRed;
  s.machineNamesToTextMenu = free && selected;
  s.aiToolsAllMachinesToText = s.aiToolsConnectedMachinesToText = selected;
  s.aiToolsDisplayRedMachines = selected && hasRecords;
  s.printMenu = free && selected;
  s.aiPrintMachineList = s.aiPrintPreviewMachineList = f.tabShowing && hasRecords;
  s.aiClear = free && f.tabShowing && selected && hasRecords;
  return s;
}

}  // namespace discovery
