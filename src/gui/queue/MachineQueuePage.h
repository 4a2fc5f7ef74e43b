#pragma once
// The "Machine Queue" tab: the queue grid over tbServiceInstall with its drop hint, its
// context menu and the connection check's buttons above it; below, the failed computers grid
// over tbFailedComputers with "Management" and "Re-Apply". The commands are the core's
// (MachineQueue, ListCommands); this page shows and forwards.
#include <QWidget>

#include "app/MainController.h"
#include "base/Dialogs.h"
#include "discovery/MachineTreeFrame.h"
#include "gui/grids/ListMenu.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;

namespace gui {

class TVozDbGrid;

class MachineQueuePage : public QWidget {
  Q_OBJECT

 public:
  MachineQueuePage(app::MainController& controller, base::Dialogs& dialogs, QWidget* parent = nullptr);

  TVozDbGrid* QueueGrid() const { return queueGrid_; }
  TVozDbGrid* FailedGrid() const { return failedGrid_; }
  QMenu* QueueMenu() const { return queueMenu_; }
  QMenu* FailedMenu() const { return failedMenu_; }

  // Brings the grids and the drop hint up to date.
  void Sync();
  // Enables the page's commands as the core's rule says.
  void ApplyStates(const app::CommandStates& states);
  // Machines dragged from this tree may be dropped onto the queue grid.
  void AcceptDropsFrom(discovery::MachineTreeFrame* tree);
  // A drop of the machine tree's data: the machines of these IDs not queued yet and not
  // marked unreachable join the queue. Returns how many did.
  size_t DropMachineIds(const QByteArray& ids);

 signals:
  void addComputersRequested();
  void addIpRangeRequested();
  void reApplyRequested();
  // "Analyze Remote Connection (Machine Queue)" in either menu, and "Stop".
  void connectionCheckRequested();
  void stopConnectionCheckRequested();
  // The commands take their state now: a menu of the page opens, or a grid's selection changed.
  void commandStatesWanted();

 private:
  void BuildQueueMenu();
  void BuildFailedMenu();
  void PlaceDropHint();
  bool eventFilter(QObject* watched, QEvent* event) override;

  app::MainController& controller_;
  base::Dialogs& dialogs_;
  TVozDbGrid* queueGrid_;
  TVozDbGrid* failedGrid_;
  QLabel* dropHint_;
  QToolButton* checkConnection_;
  QPushButton* stop_;
  QLabel* failedLabel_;
  QToolButton* management_;
  QPushButton* reApply_;
  QMenu* queueMenu_;
  QMenu* checkConnectionSubmenu_;
  QMenu* checkConnectionMenu_;  // the button's drop-down
  QMenu* failedMenu_;
  QList<QAction*> analyze_;  // "Analyze Remote Connection (Machine Queue)" in both menus
  QAction* noComputers_ = nullptr;
  discovery::MachineTreeFrame* tree_ = nullptr;
  QList<QAction*> checkItems_;  // the button's drop-down: analyse and the three removals
  QList<QAction*> removals_;    // the removals by status, in both menus
  QAction* addComputers_ = nullptr;
  QAction* addRange_ = nullptr;
  bool dropAllowed_ = false;
  ListMenuActions queueActions_;
  ListMenuActions failedActions_;
};

}  // namespace gui
