#pragma once
// The enabled state of every command of the main window — its buttons and menus, the two
// cancel panes, the machine tree's commands, the machine queue page — from what runs and
// what is selected. The window only shows it.
#include <cstddef>

#include "discovery/TreeCommandStates.h"
#include "queue/MachineQueue.h"
#include "tables/ListCommands.h"

namespace app {

struct CommandFacts {
  // What runs.
  bool scanInProgress = false;   // the scan-in-progress flag: from a scan's start to its end
  size_t scanWorkers = 0;        // scan workers in the running list
  bool connectionCheck = false;  // the connection check walks the queue
  bool queueLeftActive = false;  // ... and its options leave the queue grid active meanwhile
  bool treeCommandRuns = false;  // a machine tree command waits on a machine or a file on its worker
  bool listCommandRuns = false;  // a grid's list file is read or written on its worker
  bool exportRuns = false;       // an export writes its file on its worker
  // The machine tree: its selection, tab and table; tree.loaderRuns is "tree busy".
  discovery::TreeFacts tree;
  // The machine queue (tbServiceInstall) and the failed computers, with their grids' selections.
  bool queueEmpty = true;
  size_t queueSelectedRows = 0;
  bool failedListEmpty = true;
  size_t failedSelectedRows = 0;
};

struct CommandStates {
  // Status bars: each cancel pane is enabled and shows its "Cancel" button exactly then.
  bool processingCancel = false;  // ProcessingCancelStatusPane
  bool enumCancel = false;        // EnumCancelStatusPane
  // Button bar and main menu.
  bool scanNow = false;                // btProcessThread "Scan Now"
  bool scanMenuShowsScanners = false;  // else its drop-down shows only kNoComputersInQueue
  bool scanNetwork = false;            // btnEnumerateLAN
  bool addComputers = false;           // btnAddMachine: the tree's aiActionAddMachines
  bool productKeysDatabase = false;    // btnProductKeysDatabase
  bool menus = false;                  // "&File", "&Settings", "&Product Keys Database", "&Live Update", "&Help"
  bool machineListFiles = false;       // the File menu's Open, Merge, Save and Save As Enumerate File
  // The "Machine Queue" tab.
  bool workArea = false;    // the machine tree and the result views are greyed without it
  bool queueGrid = false;   // the queue grid, enabled in its normal colour
  bool exportData = false;  // the three "Export Data" buttons of the result tabs
  bool failedList = false;  // the failed computers grid and its label
  bool management = false;  // btnManagement
  bool reApply = false;
  bool checkConnectionStatus = false;   // the button
  bool checkMenuShowsCommands = false;  // else its drop-down shows only kNoComputersInQueue
  bool stopConnectionCheck = false;     // "Stop"
  queue::QueueMenuState queueMenu;      // PopupMenuServiceInstall; its check items also in the button's drop-down
  bool dropOntoQueue = false;           // the queue grid takes machines dragged from the tree
  tables::ListMenuState failedMenu;     // PopupMenuFailedPC
  tables::ListMenuState resultsMenu;    // the detailed results grid's menu
  // The machine tree's commands.
  discovery::TreeCommandStates tree;
  friend bool operator==(const CommandStates&, const CommandStates&) = default;
};

CommandStates CommandStatesFor(const CommandFacts& facts);

}  // namespace app
