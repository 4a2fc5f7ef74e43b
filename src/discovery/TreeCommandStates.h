#pragma once
// When the machine tree's commands are enabled: its context menu with the "&Fetch",
// "&Tools", "&Machine Names to Text" and "&Print" submenus, and the tree's items of the
// "Scan Network" drop-down. A rule over plain facts, so that it holds the same for the
// window and for tests; what a running scan adds to it is the main controller's.
#include <cstddef>
#include <span>
#include <utility>

#include "discovery/MachineTree.h"

namespace discovery {

// What the rule looks at.
struct TreeFacts {
  size_t selectedCount = 0;
  int currentImage = kImageDetail;  // of the first selected node; not looked at when none is selected
  bool currentHasChildren = false;  // the first selected node has child rows
  bool tabShowing = true;           // the "Available Machines" tab is the current one
  bool tableEmpty = true;           // tbMachineData holds no record
  bool loaderRuns = false;          // a loader thread writes the table (IsBusy)
  bool canPing = true;              // the network pings and resolves names ("Add Active Machines To Queue")
};

// The selection part of the facts: how many nodes are selected, the first one's image and
// whether it has child rows.
TreeFacts SelectionFacts(const MachineTree& tree, std::span<const NodeKey> selected);

// Each command under its action's name; the submenus under their own.
struct TreeCommandStates {
  bool aiActionRefreshAll = false;  // "&Scan Whole Network"
  bool aiActionRefreshviaDomain = false;
  bool aiActionRefreshviaIPRange = false;
  bool aiActionAddMachinesviaIPRange = false;
  bool aiActionRefreshSelected = false;
  bool aiActionUpdateAllSelected = false;
  bool aiActionUpdateExistingScanDate30 = false;
  bool aiActionUpdateExistingCustom = false;
  bool fetchMenu = false;  // "&Fetch"
  bool aiActionFetchNew = false;
  bool aiActionFetchAged30Days = false;
  bool aiActionFetchCustom = false;
  bool aiActionAddMachines = false;  // "&Add Machine(s) Manually"
  bool aiAdddescription = false;
  bool aiEditData = false;
  bool aiExpandAll = false;
  bool aiCollapse = false;
  bool aiIgnoreDeadMachine = false;  // "&Remove Red Mark"
  bool aiAddActiveMachinesToQueue = false;
  bool aiActionRename = false;
  bool aiActionDelete = false;
  bool aiToolsCurrentloggedonUser = false;  // in "&Tools", as the next four
  bool aiToolsHaveIAdminRights = false;
  bool machineNamesToTextMenu = false;  // "&Machine Names to Text"
  bool aiToolsAllMachinesToText = false;
  bool aiToolsConnectedMachinesToText = false;
  bool aiToolsDisplayRedMachines = false;
  bool printMenu = false;  // "&Print"
  bool aiPrintMachineList = false;
  bool aiPrintPreviewMachineList = false;
  bool aiClear = false;
  friend bool operator==(const TreeCommandStates&, const TreeCommandStates&) = default;
};

TreeCommandStates TreeCommandStatesFor(const TreeFacts& facts);

// Every field with its name, which is also the name of the window's action.
using TreeCommand = std::pair<const char*, bool TreeCommandStates::*>;
inline constexpr TreeCommand kTreeCommands[] = {
    {"aiActionRefreshAll", &TreeCommandStates::aiActionRefreshAll},
    {"aiActionRefreshviaDomain", &TreeCommandStates::aiActionRefreshviaDomain},
    {"aiActionRefreshviaIPRange", &TreeCommandStates::aiActionRefreshviaIPRange},
    {"aiActionAddMachinesviaIPRange", &TreeCommandStates::aiActionAddMachinesviaIPRange},
    {"aiActionRefreshSelected", &TreeCommandStates::aiActionRefreshSelected},
    {"aiActionUpdateAllSelected", &TreeCommandStates::aiActionUpdateAllSelected},
    {"aiActionUpdateExistingScanDate30", &TreeCommandStates::aiActionUpdateExistingScanDate30},
    {"aiActionUpdateExistingCustom", &TreeCommandStates::aiActionUpdateExistingCustom},
    {"fetchMenu", &TreeCommandStates::fetchMenu},
    {"aiActionFetchNew", &TreeCommandStates::aiActionFetchNew},
    {"aiActionFetchAged30Days", &TreeCommandStates::aiActionFetchAged30Days},
    {"aiActionFetchCustom", &TreeCommandStates::aiActionFetchCustom},
    {"aiActionAddMachines", &TreeCommandStates::aiActionAddMachines},
    {"aiAdddescription", &TreeCommandStates::aiAdddescription},
    {"aiEditData", &TreeCommandStates::aiEditData},
    {"aiExpandAll", &TreeCommandStates::aiExpandAll},
    {"aiCollapse", &TreeCommandStates::aiCollapse},
    {"aiIgnoreDeadMachine", &TreeCommandStates::aiIgnoreDeadMachine},
    {"aiAddActiveMachinesToQueue", &TreeCommandStates::aiAddActiveMachinesToQueue},
    {"aiActionRename", &TreeCommandStates::aiActionRename},
    {"aiActionDelete", &TreeCommandStates::aiActionDelete},
    {"aiToolsCurrentloggedonUser", &TreeCommandStates::aiToolsCurrentloggedonUser},
    {"aiToolsHaveIAdminRights", &TreeCommandStates::aiToolsHaveIAdminRights},
    {"machineNamesToTextMenu", &TreeCommandStates::machineNamesToTextMenu},
    {"aiToolsAllMachinesToText", &TreeCommandStates::aiToolsAllMachinesToText},
    {"aiToolsConnectedMachinesToText", &TreeCommandStates::aiToolsConnectedMachinesToText},
    {"aiToolsDisplayRedMachines", &TreeCommandStates::aiToolsDisplayRedMachines},
    {"printMenu", &TreeCommandStates::printMenu},
    {"aiPrintMachineList", &TreeCommandStates::aiPrintMachineList},
    {"aiPrintPreviewMachineList", &TreeCommandStates::aiPrintPreviewMachineList},
    {"aiClear", &TreeCommandStates::aiClear},
};

}  // namespace discovery
