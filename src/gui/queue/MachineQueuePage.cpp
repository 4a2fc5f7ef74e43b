#include "gui/queue/MachineQueuePage.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/GridLayouts.h"
#include "discovery/MachineData.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/machinetree/MachineTreeModel.h"
#include "gui/widgets/CommandGuard.h"
#include "gui/widgets/QtText.h"
#include "queue/ServiceInstallTable.h"
#include "tables/ResultTables.h"

namespace gui {

namespace {

constexpr char kAnalyzeRemoteConnection[] = "Analyze Remote Connection (Machine Queue)";
constexpr char kFailedComputersLabel[] = "Remote computers that failed during scanning.";

struct RemovalItem {
  const char* text;
  const char* name;
  queue::QueueStatus status;
};
constexpr RemovalItem kRemovals[] = {
    {"Remove Failed Computers from Machine Queue", "RemoveFailedComputers", queue::QueueStatus::Offline},
    {"Remove Success Computers from Machine Queue", "RemoveSuccessComputers", queue::QueueStatus::Online},
    {"Remove Unknown Computers from Machine Queue", "RemoveUnknownComputers", queue::QueueStatus::Unknown},
};

TableModel* QueueModel(tables::DataTable& table, base::Dialogs& dialogs) {
  namespace f = queue::service_install;
  std::vector<TableColumn> columns = ColumnsOf(app::MachineQueueGridLayout());
  for (TableColumn& column : columns) {
    column.statusImage = column.field == f::ImageIndex;
    column.editable = column.field == f::OperatingSystem || column.field == f::Descriptions;
  }
  auto* model = new TableModel(table, std::move(columns));
  model->SetEditHandler([&table, &dialogs](tables::Bookmark row, size_t field, const std::string& text) {
    RunCommand(dialogs, [&] { table.Update(row, {{table.Fields().at(field).name, tables::ValueRef(text)}}); });
  });
  return model;
}

TVozDbGrid* FailedComputersGrid(tables::DataTable& table) {
  const tables::GridLayout layout = app::FailedComputersGridLayout();
  auto* grid = new TVozDbGrid(new TableModel(table, ColumnsOf(layout)), layout, {.groupable = true});
  grid->ShowFilterRow(table);
  return grid;
}

}  // namespace

MachineQueuePage::MachineQueuePage(app::MainController& controller, base::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      dialogs_(dialogs),
      queueGrid_(new TVozDbGrid(QueueModel(controller.Queue().Table(), dialogs), app::MachineQueueGridLayout())),
      failedGrid_(FailedComputersGrid(controller.FailedComputers())),
      dropHint_(new QLabel(ToQString(queue::kDropHintText), queueGrid_->viewport())),
      checkConnection_(new QToolButton),
      stop_(new QPushButton(QStringLiteral("Stop"))),
      failedLabel_(new QLabel(QString::fromUtf8(kFailedComputersLabel))),
      management_(new QToolButton),
      reApply_(new QPushButton(QStringLiteral("Re-Apply"))),
      queueMenu_(new QMenu(this)),
      checkConnectionSubmenu_(new QMenu(QStringLiteral("&Check Connection Status"), queueMenu_)),
      checkConnectionMenu_(new QMenu(this)),
      failedMenu_(new QMenu(this)) {
  queueGrid_->setObjectName(QStringLiteral("grdServiceInstall"));
  queueGrid_->setAccessibleName(QStringLiteral("Machine Queue"));
  queueGrid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  queueGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  failedGrid_->setObjectName(QStringLiteral("VozDbGridFailedPC"));
  failedGrid_->setAccessibleName(QStringLiteral("Failed Computers"));
  failedGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  failedGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  dropHint_->setObjectName(QStringLiteral("DropHint"));
  dropHint_->setAutoFillBackground(true);
  dropHint_->setBackgroundRole(QPalette::Base);
  dropHint_->adjustSize();
  queueGrid_->viewport()->installEventFilter(this);

  checkConnection_->setObjectName(QStringLiteral("btnCheckConnectionStatus"));
  checkConnection_->setText(QStringLiteral("Check Connection Status"));
  checkConnection_->setPopupMode(QToolButton::InstantPopup);
  checkConnection_->setMenu(checkConnectionMenu_);
  checkConnection_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  checkConnectionMenu_->setObjectName(QStringLiteral("PopupMenuCheckConnectionStatus"));
  stop_->setObjectName(QStringLiteral("btnStopConnectionCheck"));
  stop_->setEnabled(false);

  failedLabel_->setObjectName(QStringLiteral("lblFailedComputers"));
  management_->setObjectName(QStringLiteral("btnManagement"));
  management_->setText(QStringLiteral("Management"));
  management_->setPopupMode(QToolButton::InstantPopup);
  management_->setMenu(failedMenu_);
  management_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  reApply_->setObjectName(QStringLiteral("btnReApply"));

  BuildQueueMenu();
  BuildFailedMenu();

  auto* queueTop = new QHBoxLayout;
  queueTop->addWidget(checkConnection_);
  queueTop->addWidget(stop_);
  queueTop->addStretch(1);
  auto* queuePanel = new QWidget;
  auto* queueLayout = new QVBoxLayout(queuePanel);
  queueLayout->setContentsMargins(0, 0, 0, 0);
  queueLayout->addLayout(queueTop);
  queueLayout->addWidget(queueGrid_, 1);

  auto* failedTop = new QHBoxLayout;
  failedTop->addWidget(failedLabel_, 1);
  failedTop->addWidget(management_);
  failedTop->addWidget(reApply_);
  auto* failedPanel = new QWidget;
  auto* failedLayout = new QVBoxLayout(failedPanel);
  failedLayout->setContentsMargins(0, 0, 0, 0);
  failedLayout->addLayout(failedTop);
  failedLayout->addWidget(failedGrid_, 1);

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName(QStringLiteral("QueueSplitter"));
  splitter->addWidget(queuePanel);
  splitter->addWidget(failedPanel);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  for (int i = 0; i < splitter->count(); ++i)
    splitter->handle(i)->setAccessibleName(QStringLiteral("Resize machine queue and failed computers"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);

  connect(queueGrid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { queueMenu_->popup(queueGrid_->viewport()->mapToGlobal(at)); });
  connect(failedGrid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { failedMenu_->popup(failedGrid_->viewport()->mapToGlobal(at)); });
  connect(reApply_, &QPushButton::clicked, this, &MachineQueuePage::reApplyRequested);
  connect(stop_, &QPushButton::clicked, this, &MachineQueuePage::stopConnectionCheckRequested);
  // What the list commands may do follows the selected rows.
  for (TVozDbGrid* grid : {queueGrid_, failedGrid_})
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MachineQueuePage::commandStatesWanted);
  Sync();
}

void MachineQueuePage::BuildQueueMenu() {
  queueMenu_->setObjectName(QStringLiteral("PopupMenuServiceInstall"));
  checkConnectionSubmenu_->setObjectName(QStringLiteral("mniCheckConnectionStatus"));
  queueMenu_->addMenu(checkConnectionSubmenu_);
  QAction* menuAnalyze = checkConnectionSubmenu_->addAction(QString::fromUtf8(kAnalyzeRemoteConnection));
  menuAnalyze->setObjectName(QStringLiteral("mmnAnalyzeRemoteConnectionMachineQueueMainForm"));
  QAction* buttonAnalyze = checkConnectionMenu_->addAction(QString::fromUtf8(kAnalyzeRemoteConnection));
  buttonAnalyze->setObjectName(QStringLiteral("AnalyzeRemoteConnection"));
  checkItems_.append(buttonAnalyze);
  for (QAction* analyze : {menuAnalyze, buttonAnalyze}) {
    analyze_.append(analyze);
    connect(analyze, &QAction::triggered, this, &MachineQueuePage::connectionCheckRequested);
  }
  for (const RemovalItem& item : kRemovals) {
    for (QMenu* menu : {checkConnectionSubmenu_, checkConnectionMenu_}) {
      QAction* action = menu->addAction(QString::fromUtf8(item.text));
      action->setObjectName(QString::fromUtf8(item.name));
      removals_.append(action);
      if (menu == checkConnectionMenu_) checkItems_.append(action);
      connect(action, &QAction::triggered, this, [this, status = item.status] {
        RunCommand(dialogs_, [&] { controller_.Queue().RemoveByStatus(status); });
        Sync();
        queueGrid_->MoveToFirstRow();
      });
    }
  }
  noComputers_ = checkConnectionMenu_->addAction(ToQString(queue::kNoComputersInQueue));
  noComputers_->setObjectName(QStringLiteral("mniNoComputersInQueue"));

  queueActions_ = AddListCommands(queueMenu_, controller_.Queue().List(), controller_.ListFiles(), queueGrid_, dialogs_);
  queueMenu_->insertSeparator(queueActions_.deleteSelected);
  queueMenu_->addSeparator();
  addComputers_ = queueMenu_->addAction(QStringLiteral("Add Computer(s) Manually to Machine Queue"));
  addComputers_->setObjectName(QStringLiteral("mmnAddComputersManuallytoMachineQueue"));
  addRange_ = queueMenu_->addAction(QStringLiteral("Add IP's Address Range to Machine Queue"));
  addRange_->setObjectName(QStringLiteral("mmnAddIPsAddressRangetoMachineQueue"));
  connect(addComputers_, &QAction::triggered, this, &MachineQueuePage::addComputersRequested);
  connect(addRange_, &QAction::triggered, this, &MachineQueuePage::addIpRangeRequested);
  connect(queueMenu_, &QMenu::aboutToShow, this, &MachineQueuePage::commandStatesWanted);
  connect(checkConnectionMenu_, &QMenu::aboutToShow, this, &MachineQueuePage::commandStatesWanted);
}

void MachineQueuePage::BuildFailedMenu() {
  failedMenu_->setObjectName(QStringLiteral("PopupMenuFailedPC"));
  failedActions_ = AddListCommands(failedMenu_, controller_.FailedList(), controller_.ListFiles(), failedGrid_, dialogs_);
  connect(failedMenu_, &QMenu::aboutToShow, this, &MachineQueuePage::commandStatesWanted);
}

void MachineQueuePage::Sync() {
  queueGrid_->Model()->Sync();
  failedGrid_->Model()->Sync();
  const bool hint = controller_.Queue().ShowsDropHint();
  if (hint == dropHint_->isHidden()) {
    dropHint_->setVisible(hint);
    PlaceDropHint();
  }
}

void MachineQueuePage::ApplyStates(const app::CommandStates& states) {
  queueGrid_->setEnabled(states.queueGrid);
  checkConnection_->setEnabled(states.checkConnectionStatus);
  stop_->setEnabled(states.stopConnectionCheck);
  failedGrid_->setEnabled(states.failedList);
  failedLabel_->setEnabled(states.failedList);
  management_->setEnabled(states.management);
  reApply_->setEnabled(states.reApply);
  checkConnectionSubmenu_->setEnabled(states.queueMenu.checkConnectionStatus);
  for (QAction* action : removals_) action->setEnabled(states.queueMenu.checkConnectionStatus);
  // One walker at a time: no second check from a queue grid left active.
  for (QAction* action : analyze_)
    action->setEnabled(states.queueMenu.checkConnectionStatus && states.checkConnectionStatus);
  for (QAction* action : checkItems_) action->setVisible(states.checkMenuShowsCommands);
  noComputers_->setVisible(!states.checkMenuShowsCommands);
  queueActions_.Apply(states.queueMenu.list);
  addComputers_->setEnabled(states.queueMenu.addComputers);
  addRange_->setEnabled(states.queueMenu.addIpRange);
  failedActions_.Apply(states.failedMenu);
  dropAllowed_ = states.dropOntoQueue;
}

// Centred in the grid's client area, halved with truncation toward zero.
void MachineQueuePage::PlaceDropHint() {
  const QSize area = queueGrid_->viewport()->size();
  dropHint_->move((area.width() - dropHint_->width()) / 2, (area.height() - dropHint_->height()) / 2);
}

void MachineQueuePage::AcceptDropsFrom(discovery::MachineTreeFrame* tree) {
  tree_ = tree;
  queueGrid_->viewport()->setAcceptDrops(tree != nullptr);
}

size_t MachineQueuePage::DropMachineIds(const QByteArray& ids) {
  if (tree_ == nullptr) return 0;
  std::vector<queue::QueueCandidate> machines;
  for (const QByteArray& line : ids.split('\n')) {
    bool ok = false;
    const int id = line.toInt(&ok);
    if (!ok) continue;
    const tables::Row row = tree_->Table().RowById(id);
    if (!row) continue;
    machines.push_back({std::string(row.Text(discovery::mfProviderName)),
                        std::string(row.Text(discovery::mfDomainName)), std::string(row.Text(discovery::mfMachineName)),
                        (discovery::ContentFlags(row) & discovery::dc::kUnreachable) != 0});
  }
  const size_t added = controller_.Queue().DropMachines(machines);
  Sync();
  return added;
}

bool MachineQueuePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == queueGrid_->viewport() && event->type() == QEvent::Resize) PlaceDropHint();
  if (watched == queueGrid_->viewport() && tree_ != nullptr) {
    const QString type = QString::fromLatin1(kMachineIdsMimeType);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasFormat(type) && dropAllowed_)
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasFormat(type)) return false;
      DropMachineIds(drop->mimeData()->data(type));
      drop->acceptProposedAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gui
