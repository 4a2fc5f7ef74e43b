#include "gui/results/ResultsPage.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/GridLayouts.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/results/ResultListModel.h"
#include "gui/widgets/CommandGuard.h"
#include "gui/widgets/QtText.h"
#include "tables/ResultTables.h"

namespace gui {

namespace {

constexpr char kReportCount[] = "<Report Count>";

// grdStatus: every column of its layout; cells edited in place, rows added with Insert,
// the filter row filtering the results table.
TVozDbGrid* StatusGrid(tables::DataTable& table, base::Dialogs& dialogs) {
  namespace f = tables::status_queue;
  const tables::GridLayout layout = app::StatusQueueGridLayout();
  std::vector<TableColumn> columns = ColumnsOf(layout);
  for (TableColumn& column : columns) {
    column.editable = column.field != f::ID;
    if (column.field == f::RegKeyValueData) column.foreground = QColor(Qt::blue);
  }
  auto* model = new TableModel(table, std::move(columns));
  model->SetEditHandler([&table, &dialogs](tables::Bookmark row, size_t field, const std::string& text) {
    RunCommand(dialogs, [&] { table.Update(row, {{table.Fields().at(field).name, tables::ValueRef(text)}}); });
  });
  auto* grid = new TVozDbGrid(model, layout, {.groupable = true});
  grid->ShowFilterRow(table);
  grid->SetInsertHandler([&table] { return std::optional(table.RowById(table.Append({})).GetBookmark()); });
  return grid;
}

QTreeView* ResultList(const QString& name, const QString& accessibleName) {
  auto* list = new QTreeView;
  list->setObjectName(name);
  list->setAccessibleName(accessibleName);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAlternatingRowColors(true);
  list->header()->setStretchLastSection(false);
  return list;
}

void SetColumnWidths(QTreeView* list) {
  list->setColumnWidth(0, 130);
  list->setColumnWidth(1, 150);
  list->setColumnWidth(2, 2000);
}

QWidget* Header(QLabel* title, QLabel* subtitle) {
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* header = new QWidget;
  header->setFixedHeight(57);
  header->setAutoFillBackground(true);
  header->setBackgroundRole(QPalette::Base);
  auto* layout = new QVBoxLayout(header);
  layout->addWidget(title);
  layout->addWidget(subtitle);
  return header;
}

}  // namespace

ResultsPage::ResultsPage(app::MainController& controller, base::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      tabs_(new QTabWidget),
      grid_(StatusGrid(controller.StatusQueue(), dialogs)),
      liveList_(ResultList(QStringLiteral("ListViewStatus"), QStringLiteral("Live Results"))),
      multiList_(ResultList(QStringLiteral("ListViewMultiTasking"), QStringLiteral("Multi Tasking Results"))),
      liveModel_(new ResultListModel(controller.Views().LiveLines(), controller.Views().LiveResets(),
                                     {QStringLiteral("Domain"), QStringLiteral("Computer"), QStringLiteral("Action")},
                                     this)),
      multiModel_(new ResultListModel(controller.Views().MultiTaskingLines(), controller.Views().MultiTaskingResets(),
                                      {QStringLiteral("Domain"), QStringLiteral("Computer"), QStringLiteral("Status")},
                                      this)),
      liveUpper_(new QLabel(QString::fromUtf8(scan::kLiveUpperLabel))),
      liveLower_(new QLabel(QString::fromUtf8(scan::kLiveLowerLabel))),
      multiUpper_(new QLabel(QString::fromUtf8(scan::kMultiTaskingUpperLabel))),
      multiLower_(new QLabel(QString::fromUtf8(scan::kMultiTaskingLowerLabel))),
      summary_(new QLabel(QString::fromUtf8(kReportCount))),
      resultsMenu_(new QMenu(this)) {
  tabs_->setObjectName(QStringLiteral("PageControlResult"));
  tabs_->setAccessibleName(QStringLiteral("Results"));
  grid_->setObjectName(QStringLiteral("grdStatus"));
  grid_->setAccessibleName(QStringLiteral("Detailed Results"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  liveList_->setModel(liveModel_);
  multiList_->setModel(multiModel_);
  SetColumnWidths(liveList_);
  SetColumnWidths(multiList_);
  summary_->setObjectName(QStringLiteral("lblComputerOfMultiTasking"));
  summary_->setStyleSheet(QStringLiteral("color: blue"));
  summary_->setTextFormat(Qt::PlainText);

  auto* detailed = new QWidget;
  detailed->setObjectName(QStringLiteral("tsNormalResult"));
  auto* detailedLayout = new QVBoxLayout(detailed);
  detailedLayout->setContentsMargins(0, 0, 0, 0);
  detailedLayout->addWidget(Header(new QLabel(QStringLiteral("Detailed Results")),
                                   new QLabel(QStringLiteral("Detailed results of all program actions."))));
  detailedLayout->addWidget(grid_, 1);
  tabs_->addTab(detailed, QStringLiteral("Detailed Results"));

  QWidget* live = ListTab(liveList_, liveUpper_, liveLower_, nullptr);
  live->setObjectName(QStringLiteral("tsNormalLiveResult"));
  tabs_->addTab(live, QStringLiteral("Live Results"));
  QWidget* multi = ListTab(multiList_, multiUpper_, multiLower_, summary_);
  multi->setObjectName(QStringLiteral("tsMultiTaskingResult"));
  tabs_->addTab(multi, QStringLiteral("Multi Tasking Results"));

  resultsMenu_->setObjectName(QStringLiteral("PopupMenuResultNormal"));
  resultsActions_ = AddListCommands(resultsMenu_, controller.ResultsList(), controller.ListFiles(), grid_, dialogs);
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { resultsMenu_->popup(grid_->viewport()->mapToGlobal(at)); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  Sync();
}

QWidget* ResultsPage::ListTab(QTreeView* list, QLabel* upper, QLabel* lower, QWidget* bottom) {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Header(upper, lower));
  layout->addWidget(list, 1);
  if (bottom) layout->addWidget(bottom);
  return tab;
}

std::optional<scan::ResultTab> ResultsPage::Sync() {
  const scan::ScanViews& views = controller_.Views();
  grid_->Model()->Sync();
  liveModel_->Sync();
  multiModel_->Sync();
  if (!views.LiveUpperLabel().empty()) liveUpper_->setText(ToQString(views.LiveUpperLabel()));
  if (!views.LiveLowerLabel().empty()) liveLower_->setText(ToQString(views.LiveLowerLabel()));
  if (!views.MultiTaskingUpperLabel().empty()) multiUpper_->setText(ToQString(views.MultiTaskingUpperLabel()));
  if (!views.MultiTaskingLowerLabel().empty()) multiLower_->setText(ToQString(views.MultiTaskingLowerLabel()));
  // "<Report Count>" until the first scan writes the summary.
  summaryWritten_ = summaryWritten_ || !views.SummaryLabel().empty();
  if (summaryWritten_) summary_->setText(ToQString(views.SummaryLabel()));
  tabs_->setTabVisible(1, views.LiveTabVisible());
  tabs_->setTabVisible(2, views.MultiTaskingTabVisible());
  if (lastAsked_ == views.TabInFront()) return std::nullopt;
  lastAsked_ = views.TabInFront();
  return views.TabInFront();
}

void ResultsPage::ShowTab(scan::ResultTab tab) {
  switch (tab) {
    case scan::ResultTab::Detailed:
      tabs_->setCurrentIndex(0);
      break;
    case scan::ResultTab::Live:
      tabs_->setCurrentIndex(1);
      break;
    case scan::ResultTab::MultiTasking:
      tabs_->setCurrentIndex(2);
      break;
  }
}

void ResultsPage::SetGreyed(bool greyed) {
  for (QWidget* view :
       {static_cast<QWidget*>(grid_), static_cast<QWidget*>(liveList_), static_cast<QWidget*>(multiList_)}) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base,
                     greyed ? palette.color(QPalette::Button) : QWidget::palette().color(QPalette::Base));
    view->setPalette(palette);
  }
}

}  // namespace gui
