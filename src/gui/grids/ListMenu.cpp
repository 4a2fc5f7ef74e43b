#include "gui/grids/ListMenu.h"

#include "gui/grids/TVozDbGrid.h"
#include "gui/widgets/CommandGuard.h"

namespace gui {

void ListMenuActions::Apply(const tables::ListMenuState& state) const {
  deleteSelected->setEnabled(state.deleteSelected);
  clearAll->setEnabled(state.clearAll);
  loadList->setEnabled(state.loadList);
  saveList->setEnabled(state.saveList);
  mergeList->setEnabled(state.mergeList);
}

ListMenuActions AddListCommands(QMenu* menu, tables::ListCommands& commands, app::ListFileTools& files, TVozDbGrid* grid,
                                base::Dialogs& dialogs) {
  ListMenuActions actions;
  auto add = [&](const char* text, const char* name, auto command) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromUtf8(name));
    QObject::connect(action, &QAction::triggered, grid, [&commands, &dialogs, grid, command] {
      RunCommand(dialogs, [&] { command(commands, grid); });
      grid->Model()->Sync();
    });
    return action;
  };
  actions.deleteSelected = add("Delete Selected", "DeleteSelected", [](tables::ListCommands& list, TVozDbGrid* view) {
    const std::vector<tables::Bookmark> selected = view->SelectedBookmarks();
    if (!list.DeleteSelected(selected)) return;
    view->clearSelection();
    view->Model()->Sync();
    view->MoveToLastRow();
  });
  // The grid's Delete key is the same command.
  QObject::connect(grid, &TVozDbGrid::deleteRequested, actions.deleteSelected, &QAction::trigger);
  actions.clearAll = add("Clear All", "ClearAll", [](tables::ListCommands& list, TVozDbGrid*) { list.ClearAll(); });
  menu->addSeparator();
  actions.loadList =
      add("&Load List", "LoadList", [&files](tables::ListCommands& list, TVozDbGrid*) { files.Load(list, false); });
  actions.saveList =
      add("&Save List", "SaveList", [&files](tables::ListCommands& list, TVozDbGrid*) { files.Save(list); });
  menu->addSeparator();
  actions.mergeList =
      add("&Merge List", "MergeList", [&files](tables::ListCommands& list, TVozDbGrid*) { files.Load(list, true); });
  return actions;
}

}  // namespace gui
