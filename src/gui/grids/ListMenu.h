#pragma once
// The five list commands of a working grid as menu items — "Delete Selected", "Clear All",
// "&Load List", "&Save List", "&Merge List" — forwarded to the core's ListCommands with the
// grid's selection.
#include <QMenu>

#include "base/Dialogs.h"
#include "tables/ListCommands.h"

namespace gui {

class GridView;

struct ListMenuActions {
  QAction* deleteSelected = nullptr;
  QAction* clearAll = nullptr;
  QAction* loadList = nullptr;
  QAction* saveList = nullptr;
  QAction* mergeList = nullptr;

  void Apply(const tables::ListMenuState& state) const;
};

// Adds the items to `menu`; after each command the grid catches up with its table.
ListMenuActions AddListCommands(QMenu* menu, tables::ListCommands& commands, GridView* grid, base::Dialogs& dialogs);

}  // namespace gui
