#include "gui/machinetree/MachineTreePanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <set>

#include "app/export/MachineTreeExport.h"
#include "discovery/MachineData.h"
#include "gui/machinetree/ActiveMachinesDialog.h"
#include "gui/machinetree/AddMachinesDialog.h"
#include "gui/machinetree/EditBasicDataDialog.h"
#include "gui/machinetree/EnumerateDomainDialog.h"
#include "gui/machinetree/FetchDateDialog.h"
#include "gui/machinetree/RefreshViaIpRangeDialog.h"
#include "gui/printing/Printout.h"
#include "gui/toolwindows/AddViaIpRangeWindow.h"
#include "gui/widgets/CommandGuard.h"
#include "gui/widgets/QtText.h"

namespace gui {
namespace {

// The view shows a fact's value beside its caption; on paper it has a column of its own.
constexpr int kPrintedCaptionWidth = 2;
constexpr int kPrintedValueWidth = 3;

// The hourglass while a command works.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

MachineTreePanel::MachineTreePanel(discovery::MachineTreeFrame& frame, base::Dialogs& dialogs, base::UiQueue& ui,
                                   QWidget* parent)
    : QWidget(parent),
      frame_(frame),
      dialogs_(dialogs),
      model_(new MachineTreeModel(frame.Tree(), this)),
      view_(new MachineTreeView(frame, model_)),
      menu_(new QMenu(this)),
      fetchMenu_(new QMenu(QStringLiteral("&Fetch"), menu_)),
      toolsMenu_(new QMenu(QStringLiteral("&Tools"), menu_)),
      namesMenu_(new QMenu(QStringLiteral("&Machine Names to Text"), toolsMenu_)),
      tools_(frame, ui, dialogs) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  // The tree reports changes from any thread; the view takes a new copy on its own.
  auto pending = std::make_shared<std::atomic<bool>>(false);
  frame_.Tree().SetChangedHandler([this, pending] {
    if (pending->exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this, pending] {
          pending->store(false);
          model_->Reload();
        },
        Qt::QueuedConnection);
  });

  // Expanded and selected nodes survive a new copy; a rebuilt tree opens its domains.
  auto expanded = std::make_shared<std::set<discovery::NodeKey>>();
  auto selection = std::make_shared<std::vector<discovery::NodeKey>>();
  connect(model_, &MachineTreeModel::aboutToReload, this, [this, expanded, selection] {
    expanded->clear();
    for (const discovery::TreeNode& node : frame_.Tree().Snapshot()) {
      const QModelIndex index = model_->IndexOf(node.key);
      if (index.isValid() && view_->isExpanded(index)) expanded->insert(node.key);
    }
    *selection = view_->Selected();
  });
  connect(model_, &MachineTreeModel::reloaded, this, [this, expanded, selection] {
    bool any = false;
    for (const discovery::NodeKey key : *expanded) {
      const QModelIndex index = model_->IndexOf(key);
      if (index.isValid()) {
        view_->setExpanded(index, true);
        any = true;
      }
    }
    if (!any) view_->expandToDepth(1);
    view_->SelectKeys(*selection);
  });

  Add(menu_, "&Scan Whole Network", "aiActionRefreshAll", [this] { ScanWholeNetwork(); });
  Add(menu_, "Scan Network via &Domain Name", "aiActionRefreshviaDomain", [this] { ScanDomain(); });
  Add(menu_, "Scan Network via &IP Range", "aiActionRefreshviaIPRange", [this] { ScanIpRange(); });
  bound_[QStringLiteral("fetchMenu")].append(menu_->addMenu(fetchMenu_));
  Add(fetchMenu_, "&New Machines", "aiActionFetchNew", [this] { Fetch(0); });
  Add(fetchMenu_, "&Scan Age > 30 days", "aiActionFetchAged30Days", [this] { Fetch(1); });
  Add(fetchMenu_, "&Custom", "aiActionFetchCustom", [this] { Fetch(2); });
  menu_->addSeparator();
  Add(menu_, "&Add Machine(s) Manually", "aiActionAddMachines", [this] { AddMachines(); });
  Add(menu_, "Add Machine(s) via &IP Range", "aiActionAddMachinesviaIPRange", [this] { AddMachinesViaIpRange(); });
  menu_->addSeparator();
  Add(menu_, "Add &Description", "aiAdddescription", [this] { AddDescription(); });
  Add(menu_, "&Edit Data", "aiEditData", [this] { EditData(); });
  menu_->addSeparator();
  Add(menu_, "Expand All", "aiExpandAll", [this] { view_->expandAll(); });
  Add(menu_, "Collapse All", "aiCollapse", [this] { view_->collapseAll(); });
  menu_->addSeparator();
  Add(menu_, "&Remove Red Mark", "aiIgnoreDeadMachine", [this] { RemoveRedMark(); });
  Add(menu_, "Add Active Machines To Queue", "aiAddActiveMachinesToQueue", [this] { AddActiveMachinesToQueue(); });
  Add(menu_, "R&ename", "aiActionRename", [this] { RenameSelected(); });
  QAction* deleteSelected = Add(menu_, "Delete", "aiActionDelete", [this] { DeleteSelected(); });
  deleteSelected->setShortcut(QKeySequence::Delete);
  deleteSelected->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(deleteSelected);
  menu_->addSeparator();
  menu_->addMenu(toolsMenu_);
  Add(toolsMenu_, "Current logged on &User", "aiToolsCurrentloggedonUser", [this] { CurrentUser(); });
  Add(toolsMenu_, "Am I Member Of Administrators", "aiToolsHaveIAdminRights", {});
  bound_[QStringLiteral("machineNamesToTextMenu")].append(toolsMenu_->addMenu(namesMenu_));
  Add(namesMenu_, "&All Selected", "aiToolsAllMachinesToText", [this] { MachineNamesToText(true); });
  Add(namesMenu_, "&Connected Selected", "aiToolsConnectedMachinesToText", [this] { MachineNamesToText(false); });
  Add(toolsMenu_, "Displa&y Red Machines", "aiToolsDisplayRedMachines", {});
  QMenu* print = menu_->addMenu(QStringLiteral("&Print"));
  bound_[QStringLiteral("printMenu")].append(print->menuAction());
  AddFor("aiPrintMachineList", print, "&Print...", "mniPrintMachineList", [this] { PrintMachineList(false); });
  AddFor("aiPrintPreviewMachineList", print, "Pre&view...", "mniPrintPreviewMachineList",
         [this] { PrintMachineList(true); });
  menu_->addSeparator();
  Add(menu_, "&Clear", "aiClear", [this] { ClearAll(); });
  connect(view_, &QWidget::customContextMenuRequested, this, &MachineTreePanel::ShowContextMenu);
  // The commands follow the selection at once, so that the Del key finds Delete in step.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MachineTreePanel::commandStatesWanted);

  app::MachineTreeTools::Events events;
  events.started = [this](const std::string& status) {
    ShowBusy(ToQString(status) + QStringLiteral("..."));
    emit commandStatesWanted();  // the commands that would wait for it are off meanwhile
  };
  events.progress = [this](const std::string& status, int percent) {
    ShowBusy(ToQString(status) + QStringLiteral("... %1%").arg(percent));
  };
  events.ended = [this] {
    EndBusy();
    emit commandEnded();
  };
  events.treeChanged = [this] { emit treeChanged(); };
  tools_.SetEvents(std::move(events));
}

// The tree may outlive the panel; it must not call into it afterwards. A command still
// working is stopped and joined with tools_.
MachineTreePanel::~MachineTreePanel() {
  frame_.Tree().SetChangedHandler({});
  if (busyCursor_) QApplication::restoreOverrideCursor();
}

void MachineTreePanel::ShowBusy(const QString& status) {
  if (!busyCursor_) QApplication::setOverrideCursor(Qt::BusyCursor);
  busyCursor_ = true;
  // A status tip travels up to the main window, which shows it in its message pane.
  QStatusTipEvent tip(status);
  QCoreApplication::sendEvent(this, &tip);
}

void MachineTreePanel::EndBusy() {
  if (busyCursor_) QApplication::restoreOverrideCursor();
  busyCursor_ = false;
  QStatusTipEvent tip{QString()};
  QCoreApplication::sendEvent(this, &tip);
}

QAction* MachineTreePanel::Add(QMenu* menu, const char* text, const char* name, std::function<void()> run) {
  return AddFor(name, menu, text, name, std::move(run));
}

QAction* MachineTreePanel::AddFor(const char* command, QMenu* menu, const char* text, const char* name,
                                  std::function<void()> run) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromUtf8(name));
  if (!run) {
    action->setEnabled(false);
    return action;
  }
  bound_[QString::fromUtf8(command)].append(action);
  connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
    RunCommand(dialogs_, run);
    emit treeChanged();
  });
  return action;
}

void MachineTreePanel::FillScanNetworkMenu(QMenu* menu) {
  // The same commands as the context menu's.
  AddFor("aiActionRefreshAll", menu, "Scan Network for Available Computers", "mniScanNetwork",
         [this] { ScanWholeNetwork(); });
  AddFor("aiActionRefreshviaDomain", menu, "Scan Domain for Available Computers", "mniScanDomain",
         [this] { ScanDomain(); });
  AddFor("aiActionRefreshviaIPRange", menu, "Scan IP-Range for Available Computers", "mniScanIpRange",
         [this] { ScanIpRange(); });
  QMenu* fetch = menu->addMenu(QStringLiteral("Fetch new Computers"));
  AddFor("aiActionFetchNew", fetch, "Scan for New Computers from (Selected Provider/Domain)", "mniFetchNew",
         [this] { Fetch(0); });
  AddFor("aiActionAddMachines", menu, "&Add Computers(s) from Manually Input", "mniAddManually",
         [this] { AddMachines(); });
  AddFor("aiActionAddMachinesviaIPRange", menu, "Add Computer(s) via &IP Range", "mniAddViaIpRange",
         [this] { AddMachinesViaIpRange(); });
}

discovery::NodeKey MachineTreePanel::Current() const {
  return view_->Selected().empty() ? discovery::kNoNode : view_->Selected().front();
}

discovery::TreeFacts MachineTreePanel::Facts(bool tabShowing) const {
  discovery::TreeFacts facts = discovery::SelectionFacts(frame_.Tree(), view_->Selected());
  facts.tabShowing = tabShowing;
  facts.tableEmpty = frame_.Table().IsEmpty();
  facts.loaderRuns = frame_.IsBusy();
  facts.canPing = activeTarget_ && ui_ != nullptr && frame_.Services().icmp && frame_.Services().resolver;
  return facts;
}

void MachineTreePanel::ApplyStates(const discovery::TreeCommandStates& states) {
  for (const auto& [name, member] : discovery::kTreeCommands)
    for (QAction* action : bound_.value(QString::fromUtf8(name))) action->setEnabled(states.*member);
}

void MachineTreePanel::Trigger(const char* command) {
  const QList<QAction*> items = bound_.value(QString::fromUtf8(command));
  if (!items.isEmpty()) items.front()->trigger();
}

Printout MachineTreePanel::TreePrintout() const {
  // The nodes as they are now; the printing reads only this copy.
  const app::TreeOrder order{view_->header()->sortIndicatorSection() == 1 ? 1 : 0,
                             view_->header()->sortIndicatorOrder() == Qt::DescendingOrder};
  return {QString::fromUtf8(kTreePrintTitle), [nodes = frame_.Tree().Snapshot(), order](app::ExportWriter& pages) {
            app::ExportMachineTree(nodes, order, kPrintedCaptionWidth, kPrintedValueWidth, pages);
          }};
}

void MachineTreePanel::PrintMachineList(bool preview) {
  view_->expandAll();
  if (preview)
    ShowPrintPreview(window(), TreePrintout());
  else
    PrintWithDialog(window(), TreePrintout());
}

void MachineTreePanel::ShowContextMenu(const QPoint& at) {
  emit commandStatesWanted();
  menu_->popup(view_->viewport()->mapToGlobal(at));
}

ProviderDomainChoice MachineTreePanel::Choice(bool fromCurrentNode) const {
  ProviderDomainChoice choice;
  choice.providers = frame_.ProviderNames();
  choice.domains = frame_.DomainNames();
  choice.defaultProvider = frame_.DefaultProviderName();
  if (fromCurrentNode) {
    if (const tables::Row row = frame_.RecordOf(Current())) {
      choice.provider = std::string(row.Text(discovery::mfProviderName));
      choice.domain = std::string(row.Text(discovery::mfDomainName));
    }
  }
  return choice;
}

void MachineTreePanel::ScanWholeNetwork() { frame_.LoadNetwork(options_()); }

void MachineTreePanel::ScanDomain() {
  ProviderDomainChoice choice = Choice(true);
  choice.provider = choice.defaultProvider;
  choice.domain.clear();
  EnumerateDomainDialog dialog(choice, this);
  if (dialog.exec() != QDialog::Accepted) return;
  frame_.LoadDomain(dialog.Provider(), dialog.Domain(), options_());
}

void MachineTreePanel::ScanIpRange() {
  ProviderDomainChoice choice = Choice(true);
  choice.provider = choice.defaultProvider;
  choice.domain.clear();
  RefreshViaIpRangeDialog dialog(choice, dialogs_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  frame_.LoadIPRange(dialog.Provider(), dialog.Domain(), dialog.First(), dialog.Last(), dialog.Ignored(), options_());
}

void MachineTreePanel::Fetch(int mode) {
  std::optional<int> age;
  if (mode == 1) age = discovery::kDefaultFetchAgeDays;
  if (mode == 2) {
    FetchDateDialog dialog(QString::fromUtf8(discovery::kFetchDateTitle), QDate::currentDate(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    age = dialog.Days();
  }
  WaitCursor wait;
  frame_.FetchMachines(Current(), age, options_());
}

void MachineTreePanel::AddMachines() {
  AddMachinesDialog dialog(Choice(true), this);
  // A name the table holds brings the dialog back with what was typed.
  while (dialog.exec() == QDialog::Accepted) {
    if (frame_.AddComputers(dialog.Provider(), dialog.Domain(), dialog.Names())) return;
  }
}

void MachineTreePanel::AddMachinesViaIpRange() {
  if (!frame_.Services().resolver) return;
  AddViaIpRangeWindow dialog(Choice(true), *frame_.Services().resolver, dialogs_, window());
  if (dialog.exec() != QDialog::Accepted) return;
  frame_.AddFoundMachines(dialog.Table());
}

void MachineTreePanel::AddDescription() {
  bool ok = false;
  const QString text =
      QInputDialog::getText(this, QString::fromUtf8(discovery::kDescriptionTitle),
                            QString::fromUtf8(discovery::kDescriptionPrompt), QLineEdit::Normal, {}, &ok);
  if (!ok) return;
  frame_.AddDescription(view_->Selected(), ToStdString(text));
}

void MachineTreePanel::RenameSelected() {
  const std::optional<discovery::TreeNode> node = frame_.Tree().Node(Current());
  if (!node) return;
  bool ok = false;
  const QString text = QInputDialog::getText(this, QString::fromUtf8(discovery::kRenameTitle),
                                             QString::fromUtf8(discovery::kRenamePrompt), QLineEdit::Normal,
                                             ToQString(node->caption), &ok);
  frame_.RenameNode(node->key, ok ? std::optional(ToStdString(text)) : std::nullopt);
}

void MachineTreePanel::DeleteSelected() { frame_.DeleteSelected(view_->Selected()); }

void MachineTreePanel::RemoveRedMark() { frame_.RemoveUnreachableMarks(view_->Selected()); }

void MachineTreePanel::MachineNamesToText(bool includeUnreachable) {
  std::vector<int32_t> ids;
  std::vector<std::string> names;
  {
    WaitCursor wait;
    frame_.SelectedMachineIDs(view_->Selected(), includeUnreachable, ids);
    names = frame_.MachineNames(ids);
  }
  tools_.WriteMachineNames(std::move(names));
}

void MachineTreePanel::ClearAll() { frame_.ClearAll(); }

void MachineTreePanel::CurrentUser() {
  const tables::Row row = frame_.RecordOf(Current());
  if (!row) return;
  tools_.ShowCurrentUser(std::string(row.Text(discovery::mfMachineName)));
}

}  // namespace gui

namespace gui {

void MachineTreePanel::EditData() {
  if (!discovery::TreeCommandStatesFor(Facts(true)).aiEditData) return;
  const tables::Row row = frame_.RecordOf(Current());
  if (!row) return;
  EditBasicDataDialog dialog(frame_.Table(), row.Id(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  frame_.ReplaceMachineNode(Current());
}

void MachineTreePanel::AddActiveMachinesToQueue() {
  if (!discovery::TreeCommandStatesFor(Facts(true)).aiAddActiveMachinesToQueue) return;
  std::vector<int32_t> ids;
  frame_.SelectedMachineIDs(view_->Selected(), false, ids);
  ActiveMachinesDialog dialog(frame_.MachineNames(ids), *frame_.Services().icmp, *frame_.Services().resolver, *ui_,
                              prefs_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::vector<std::string> active = dialog.ActiveMachines();
  std::vector<int32_t> activeIds;
  for (const int32_t id : ids) {
    const tables::Row row = frame_.Table().RowById(id);
    if (row && std::find(active.begin(), active.end(), row.Text(discovery::mfMachineName)) != active.end())
      activeIds.push_back(id);
  }
  activeTarget_(active, activeIds);
}

}  // namespace gui
