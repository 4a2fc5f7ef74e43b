#include "gui/machinetree/MachineTreePanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <fstream>
#include <set>

#include "discovery/CurrentLoggedOnUser.h"
#include "discovery/MachineData.h"
#include "gui/machinetree/ActiveMachinesDialog.h"
#include "gui/machinetree/AddMachinesDialog.h"
#include "gui/machinetree/EditBasicDataDialog.h"
#include "gui/machinetree/EnumerateDomainDialog.h"
#include "gui/machinetree/FetchDateDialog.h"
#include "gui/machinetree/RefreshViaIpRangeDialog.h"
#include "gui/widgets/CommandGuard.h"
#include "gui/widgets/QtText.h"

namespace gui {
namespace {

constexpr char kTextFilesFilter[] = "Text files (*.txt)|*.TXT";
constexpr char kTextFilesExt[] = "txt";

// The hourglass while a command works.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

MachineTreePanel::MachineTreePanel(discovery::MachineTreeFrame& frame, base::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      frame_(frame),
      dialogs_(dialogs),
      model_(new MachineTreeModel(frame.Tree(), this)),
      view_(new MachineTreeView(frame, model_)),
      menu_(new QMenu(this)),
      fetchMenu_(new QMenu(QStringLiteral("&Fetch"), menu_)),
      toolsMenu_(new QMenu(QStringLiteral("&Tools"), menu_)),
      namesMenu_(new QMenu(QStringLiteral("&Machine Names to Text"), toolsMenu_)) {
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

  actions_.scanWhole = Add(menu_, "&Scan Whole Network", "aiActionRefreshAll", [this] { ScanWholeNetwork(); });
  Add(menu_, "Scan Network via &Domain Name", "aiActionRefreshviaDomain", [this] { ScanDomain(); });
  Add(menu_, "Scan Network via &IP Range", "aiActionRefreshviaIPRange", [this] { ScanIpRange(); });
  menu_->addMenu(fetchMenu_);
  actions_.fetchNew = Add(fetchMenu_, "&New Machines", "aiFetchNew", [this] { Fetch(0); });
  Add(fetchMenu_, "&Scan Age > 30 days", "aiFetchAged", [this] { Fetch(1); });
  Add(fetchMenu_, "&Custom", "aiFetchCustom", [this] { Fetch(2); });
  menu_->addSeparator();
  actions_.addMachines = Add(menu_, "&Add Machine(s) Manually", "aiActionAddMachines", [this] { AddMachines(); });
  // Its result window comes with the result views.
  Add(menu_, "Add Machine(s) via &IP Range", "aiActionAddMachinesviaIPRange", {})->setEnabled(false);
  menu_->addSeparator();
  actions_.addDescription = Add(menu_, "Add &Description", "aiAdddescription", [this] { AddDescription(); });
  actions_.editData = Add(menu_, "&Edit Data", "aiEditData", [this] { EditData(); });
  menu_->addSeparator();
  actions_.expand = Add(menu_, "Expand All", "aiExpandAll", [this] { view_->expandAll(); });
  actions_.collapse = Add(menu_, "Collapse All", "aiCollapse", [this] { view_->collapseAll(); });
  menu_->addSeparator();
  actions_.removeRed = Add(menu_, "&Remove Red Mark", "aiIgnoreDeadMachine", [this] { RemoveRedMark(); });
  actions_.activeMachines =
      Add(menu_, "Add Active Machines To Queue", "aiAddActiveMachinesToQueue", [this] { AddActiveMachinesToQueue(); });
  actions_.rename = Add(menu_, "R&ename", "aiRename", [this] { RenameSelected(); });
  actions_.deleteSelected = Add(menu_, "Delete", "aiActionDelete", [this] { DeleteSelected(); });
  actions_.deleteSelected->setShortcut(QKeySequence::Delete);
  actions_.deleteSelected->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(actions_.deleteSelected);
  menu_->addSeparator();
  menu_->addMenu(toolsMenu_);
  actions_.currentUser =
      Add(toolsMenu_, "Current logged on &User", "aiToolsCurrentloggedonUser", [this] { CurrentUser(); });
  Add(toolsMenu_, "Am I Member Of Administrators", "aiToolsHaveIAdminRights", {})->setEnabled(false);
  toolsMenu_->addMenu(namesMenu_);
  Add(namesMenu_, "&All Selected", "aiToolsAllMachinesToText", [this] { MachineNamesToText(true); });
  Add(namesMenu_, "&Connected Selected", "aiToolsConnectedMachinesToText", [this] { MachineNamesToText(false); });
  Add(toolsMenu_, "Displa&y Red Machines", "aiToolsDisplayRedMachines", {})->setEnabled(false);
  auto* print = menu_->addMenu(QStringLiteral("&Print"));
  print->setEnabled(false);  // printing comes with the result views
  print->addAction(QStringLiteral("&Print..."));
  print->addAction(QStringLiteral("Pre&view..."));
  menu_->addSeparator();
  actions_.clear = Add(menu_, "&Clear", "aiClear", [this] { ClearAll(); });
  connect(view_, &QWidget::customContextMenuRequested, this, &MachineTreePanel::ShowContextMenu);
}

// The tree may outlive the panel; it must not call into it afterwards.
MachineTreePanel::~MachineTreePanel() { frame_.Tree().SetChangedHandler({}); }

QAction* MachineTreePanel::Add(QMenu* menu, const char* text, const char* name, std::function<void()> run) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromUtf8(name));
  if (run)
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
      RunCommand(dialogs_, run);
      emit treeChanged();
    });
  return action;
}

void MachineTreePanel::FillScanNetworkMenu(QMenu* menu) {
  Add(menu, "Scan Network for Available Computers", "mniScanNetwork", [this] { ScanWholeNetwork(); });
  Add(menu, "Scan Domain for Available Computers", "mniScanDomain", [this] { ScanDomain(); });
  Add(menu, "Scan IP-Range for Available Computers", "mniScanIpRange", [this] { ScanIpRange(); });
  QMenu* fetch = menu->addMenu(QStringLiteral("Fetch new Computers"));
  QAction* fetchNew =
      Add(fetch, "Scan for New Computers from (Selected Provider/Domain)", "mniFetchNew", [this] { Fetch(0); });
  connect(fetch, &QMenu::aboutToShow, this, [this, fetchNew] { fetchNew->setEnabled(States(true).fetch); });
  Add(menu, "&Add Computers(s) from Manually Input", "mniAddManually", [this] { AddMachines(); });
  Add(menu, "Add Computer(s) via &IP Range", "mniAddViaIpRange", {})->setEnabled(false);
}

discovery::NodeKey MachineTreePanel::Current() const {
  return view_->Selected().empty() ? discovery::kNoNode : view_->Selected().front();
}

TreeCommandStates MachineTreePanel::States(bool tabShowing) const {
  TreeCommandStates s;
  const auto& selected = view_->Selected();
  const std::optional<discovery::TreeNode> current = frame_.Tree().Node(Current());
  const int image = current ? current->image : -2;
  const bool busy = frame_.IsBusy();
  const bool hasRows = !frame_.Table().IsEmpty();
  s.fetch = !busy && selected.size() == 1 && (image == discovery::kImageProvider || image == discovery::kImageDomain);
  s.addMachines = tabShowing && !busy;
  s.addDescription = discovery::IsMachineImage(image) && !busy;
  s.expandCollapse = tabShowing && hasRows;
  s.removeRedMark = image == discovery::kImageUnreachable && !busy;
  s.rename = current.has_value() && !busy;
  s.deleteSelected = tabShowing && discovery::IsMachineImage(image) && !busy;
  s.machineNamesToText = !busy && !selected.empty();
  s.clear = tabShowing && current.has_value() && hasRows && !busy;
  s.currentUser = selected.size() == 1 && image == discovery::kImageMachine;
  s.editData = image == discovery::kImageMachine && !current->children.empty() && !busy;
  s.activeMachines = current.has_value() && image >= 0 && image < discovery::kImageUnreachable && activeTarget_ &&
                     ui_ != nullptr && frame_.Services().icmp && frame_.Services().resolver;
  return s;
}

void MachineTreePanel::RefreshStates(bool tabShowing) {
  const TreeCommandStates s = States(tabShowing);
  fetchMenu_->setEnabled(s.fetch);
  actions_.addMachines->setEnabled(s.addMachines);
  actions_.addDescription->setEnabled(s.addDescription);
  actions_.expand->setEnabled(s.expandCollapse);
  actions_.collapse->setEnabled(s.expandCollapse);
  actions_.removeRed->setEnabled(s.removeRedMark);
  actions_.rename->setEnabled(s.rename);
  actions_.deleteSelected->setEnabled(s.deleteSelected);
  namesMenu_->setEnabled(s.machineNamesToText);
  actions_.clear->setEnabled(s.clear);
  actions_.currentUser->setEnabled(s.currentUser);
  actions_.editData->setEnabled(s.editData);
  actions_.activeMachines->setEnabled(s.activeMachines);
}

void MachineTreePanel::ShowContextMenu(const QPoint& at) {
  RefreshStates(isVisible());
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
  base::FileDialogOptions options(kTextFilesFilter, kTextFilesExt);
  options.confirmOverwrite = true;
  const std::optional<std::filesystem::path> file = dialogs_.SaveFile(options);
  if (!file) return;
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  const std::filesystem::path path = base::WithDefaultExtension(*file, kTextFilesExt);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!(out << text) || !out.flush()) dialogs_.ShowError("Cannot write " + path.string(), {});
}

void MachineTreePanel::ClearAll() { frame_.ClearAll(); }

void MachineTreePanel::CurrentUser() {
  const tables::Row row = frame_.RecordOf(Current());
  if (!row) return;
  std::string text;
  {
    WaitCursor wait;
    text = discovery::CurrentLoggedOnUserText(frame_.Services().registry, row.Text(discovery::mfMachineName));
  }
  dialogs_.ShowInformation(text, {});
}

}  // namespace gui

namespace gui {

void MachineTreePanel::EditData() {
  if (!States(true).editData) return;
  const tables::Row row = frame_.RecordOf(Current());
  if (!row) return;
  EditBasicDataDialog dialog(frame_.Table(), row.Id(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  frame_.ReplaceMachineNode(Current());
}

void MachineTreePanel::AddActiveMachinesToQueue() {
  if (!States(true).activeMachines) return;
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
