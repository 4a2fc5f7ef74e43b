#include "app/CommandStates.h"

namespace app {

CommandStates CommandStatesFor(const CommandFacts& f) {
  const bool treeBusy = f.tree.loaderRuns;
  // No scan starts while the tree loads or a check walks the queue.
  const bool idle = !f.scanInProgress && !treeBusy && !f.connectionCheck;
  const bool scanning = f.scanInProgress;
  // A scan job or the connection check goes through the queue row by row.
  const bool queueWalked = scanning || f.connectionCheck;

  CommandStates s;
  // The queue's pane stops the scan's workers, a list file and an export at work.
  s.processingCancel = f.scanWorkers > 0 || f.listCommandRuns || f.exportRuns;
  // The tree's pane stops its loader and its commands that work on a worker.
  s.enumCancel = treeBusy || f.treeCommandRuns;
  s.scanNow = s.scanNetwork = s.productKeysDatabase = s.management = s.menus = idle;
  s.scanMenuShowsScanners = s.checkMenuShowsCommands = !f.queueEmpty;

  s.workArea = s.failedList = !queueWalked;
  // A check may leave the grid to scroll in; a scan never does.
  s.queueGrid = s.workArea || (f.connectionCheck && f.queueLeftActive && !scanning);
  // One export at a time.
  s.exportData = s.workArea && !f.exportRuns;
  s.reApply = idle && !f.failedListEmpty;
  s.checkConnectionStatus = !queueWalked;
  s.stopConnectionCheck = f.connectionCheck;
  s.queueMenu = queue::MachineQueue::MenuStateFor(!f.queueEmpty, f.queueSelectedRows);
  s.dropOntoQueue = f.tree.selectedCount > 0;
  s.failedMenu =
      tables::ListCommands::MenuStateFor(tables::kFailedComputersFiles, !f.failedListEmpty, f.failedSelectedRows);
  s.resultsMenu = tables::ListCommands::MenuStateFor(tables::kStatusInformationFiles, true, 0);
  s.tree = discovery::TreeCommandStatesFor(f.tree);
  // "Add Computer(s)" runs the tree's "&Add Machine(s) Manually" and follows its rule too.
  s.addComputers = idle && s.tree.aiActionAddMachines;

  // The queue keeps the rows its walker was started over: nothing joins or leaves it.
  if (queueWalked) {
    s.queueMenu.checkConnectionStatus = false;
    s.queueMenu.list.deleteSelected = s.queueMenu.list.clearAll = false;
    s.queueMenu.list.loadList = s.queueMenu.list.mergeList = false;
    s.queueMenu.addComputers = s.queueMenu.addIpRange = false;
    s.dropOntoQueue = false;
    s.tree.aiAddActiveMachinesToQueue = false;
  }
  // While a scan runs its workers write the failed computers, and the tree keeps the
  // machines the queue was filled from: nothing removes or renames them.
  if (scanning) {
    s.failedMenu.deleteSelected = s.failedMenu.clearAll = false;
    s.failedMenu.loadList = s.failedMenu.mergeList = false;
    s.tree.aiActionDelete = s.tree.aiClear = s.tree.aiActionRename = false;
  }
  // A tree command at work: the others that would wait on a machine or a file wait for it.
  s.machineListFiles = !f.treeCommandRuns;
  if (f.treeCommandRuns) {
    s.tree.aiToolsCurrentloggedonUser = false;
    s.tree.aiToolsAllMachinesToText = s.tree.aiToolsConnectedMachinesToText = false;
  }
  // A list file at work: the grids' lists wait for it (a second one, or a change that a
  // load would undo), and no scan starts to write them meanwhile.
  if (f.listCommandRuns) {
    s.scanNow = s.reApply = false;
    for (tables::ListMenuState* list : {&s.queueMenu.list, &s.failedMenu, &s.resultsMenu})
      list->deleteSelected = list->clearAll = list->loadList = list->saveList = list->mergeList = false;
  }
  return s;
}

}  // namespace app
