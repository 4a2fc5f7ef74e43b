#pragma once
// The "Available Machines" tab: the machine tree list over the core's tree, with its
// selection rule, drag to the queue, context menu and the "Scan Network" drop-down, and
// the commands behind them. What a command changes goes through the tree frame.
#include <QHash>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/MachineTreeTools.h"
#include "app/UserPrefs.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "discovery/MachineTreeFrame.h"
#include "discovery/TreeCommandStates.h"
#include "gui/machinetree/MachineTreeModel.h"
#include "gui/machinetree/MachineTreeView.h"
#include "gui/machinetree/ProviderDomainBoxes.h"
#include "gui/printing/Printout.h"

class QAction;
class QMenu;

namespace gui {

inline constexpr char kTreePrintTitle[] = "Available Machines";

class MachineTreePanel : public QWidget {
  Q_OBJECT

 public:
  // `ui` carries the ends of the commands that run on a worker.
  MachineTreePanel(discovery::MachineTreeFrame& frame, base::Dialogs& dialogs, base::UiQueue& ui,
                   QWidget* parent = nullptr);
  ~MachineTreePanel() override;

  MachineTreeView* View() const { return view_; }
  MachineTreeModel* Model() const { return model_; }
  // The commands that wait on a machine or a file (the File menu's machine list files too).
  app::MachineTreeTools& Tools() { return tools_; }
  // Where "Add Active Machines To Queue" hands the machines that answered, and what its
  // ping thread reports through.
  void SetActiveMachinesTarget(
      std::function<void(const std::vector<std::string>& machines, const std::vector<int32_t>& ids)> target,
      base::UiQueue* ui, app::UserPrefs* prefs) {
    activeTarget_ = std::move(target);
    ui_ = ui;
    prefs_ = prefs;
  }
  // The options word handed to every loader.
  void SetOptions(std::function<uint32_t()> options) { options_ = std::move(options); }
  // Fills the "Scan Network" button's drop-down.
  void FillScanNetworkMenu(QMenu* menu);
  // What the command rule needs to know of the tree; `tabShowing`: the "Available
  // Machines" tab is the current one.
  discovery::TreeFacts Facts(bool tabShowing) const;
  // Enables each command as the core's rule says.
  void ApplyStates(const discovery::TreeCommandStates& states);
  // Runs the command of this action name as its menu item does, for a button bound to it.
  void Trigger(const char* command);

  // The commands.
  void ScanWholeNetwork();
  void ScanDomain();
  void ScanIpRange();
  void Fetch(int mode);  // 0 new, 1 older than 30 days, 2 a chosen age
  void AddMachines();
  void AddMachinesViaIpRange();
  void AddDescription();
  void RenameSelected();
  void DeleteSelected();
  void RemoveRedMark();
  void MachineNamesToText(bool includeUnreachable);
  void ClearAll();
  void CurrentUser();
  void AddActiveMachinesToQueue();
  void EditData();
  // Every node opened, then the whole tree printed (the print dialog first) or previewed.
  void PrintMachineList(bool preview);
  // The tree as printed: every provider, domain and machine with its facts, also of
  // collapsed nodes, in the view's order.
  Printout TreePrintout() const;

 signals:
  // After a command that changed the tree.
  void treeChanged();
  // The commands take their state now: the context menu opens, or the selection changed.
  void commandStatesWanted();
  // A command that worked on the tools' worker has ended (before its result or error shows).
  void commandEnded();

 private:
  ProviderDomainChoice Choice(bool fromCurrentNode) const;
  discovery::NodeKey Current() const;
  void ShowContextMenu(const QPoint& at);
  // A command item; one that runs something takes the state of the command of its name,
  // or of `command`. Items with nothing behind them stay disabled.
  QAction* Add(QMenu* menu, const char* text, const char* name, std::function<void()> run);
  QAction* AddFor(const char* command, QMenu* menu, const char* text, const char* name, std::function<void()> run);
  // While a command works on its worker: the busy cursor and its text in the status line.
  void ShowBusy(const QString& status);
  void EndBusy();

  discovery::MachineTreeFrame& frame_;
  base::Dialogs& dialogs_;
  MachineTreeModel* model_;
  MachineTreeView* view_;
  QMenu* menu_;
  QMenu* fetchMenu_;
  QMenu* toolsMenu_;
  QMenu* namesMenu_;
  std::function<uint32_t()> options_ = [] { return 1u; };
  std::function<void(const std::vector<std::string>&, const std::vector<int32_t>&)> activeTarget_;
  base::UiQueue* ui_ = nullptr;
  app::UserPrefs* prefs_ = nullptr;
  // The items and submenus that follow each command's state, by the command's name.
  QHash<QString, QList<QAction*>> bound_;
  bool busyCursor_ = false;
  app::MachineTreeTools tools_;  // last: its worker is joined before the rest goes
};

}  // namespace gui
