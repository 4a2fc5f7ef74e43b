#pragma once
// The five list commands of a working grid as menu items — "Delete Selected", "Clear All",
// "&Load List", "&Save List", "&Merge List" — forwarded to the core's ListCommands with the
// grid's selection; the three file commands go to ListFileTools, which reads or writes the
// file on a worker.
#include <QMenu>

#include "app/ListFileTools.h"
#include "base/Dialogs.h"
#include "tables/ListCommands.h"

namespace gui {

class TVozDbGrid;

struct ListMenuActions {
  QAction* deleteSelected = nullptr;
  QAction* clearAll = nullptr;
  QAction* loadList = nullptr;
  QAction* saveList = nullptr;
  QAction* mergeList = nullptr;

  void Apply(const tables::ListMenuState& state) const;
};

// Adds the items to `menu`; after each command the grid catches up with its table (the
// files' owner tells when rows read were taken in).
ListMenuActions AddListCommands(QMenu* menu, tables::ListCommands& commands, app::ListFileTools& files, TVozDbGrid* grid,
                                base::Dialogs& dialogs);

}  // namespace gui
