#include "gui/results/ResultsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/GridLayouts.h"
#include "app/export/AdvancedExport.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/printing/Printout.h"
#include "gui/results/AdvancedExportDialog.h"
#include "gui/results/ResultListModel.h"
#include "gui/widgets/CommandGuard.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"
#include "tables/ResultTables.h"

namespace gui {

namespace {

constexpr char kReportCount[] = "<Report Count>";
constexpr char kDetailedTitle[] = "Detailed Results";
constexpr char kDetailedSubtitle[] = "Detailed results of all program actions.";
constexpr char kLiveTitle[] = "Live Results";
constexpr char kMultiTaskingTitle[] = "Multi Tasking Results";
constexpr int kHeaderHeight = 57;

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

QStringList Captions(const std::vector<app::ListColumn>& columns) {
  QStringList captions;
  for (const app::ListColumn& column : columns) captions << ToQString(column.caption);
  return captions;
}

QTreeView* ResultList(const QString& name, const QString& accessibleName, const std::vector<app::ListColumn>& columns,
                      ResultListModel* model) {
  auto* list = new QTreeView;
  list->setObjectName(name);
  list->setAccessibleName(accessibleName);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAlternatingRowColors(true);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  list->header()->setStretchLastSection(false);
  list->setModel(model);
  for (size_t i = 0; i < columns.size(); ++i) list->setColumnWidth(static_cast<int>(i), columns[i].width);
  return list;
}

QWidget* Header(const char* title, const char* subtitle, QStyle::StandardPixmap picture, QWidget* page) {
  QWidget* header = MakeWindowHeader(title, subtitle, page, page->style()->standardIcon(picture));
  header->setFixedHeight(kHeaderHeight);
  return header;
}

void SetHeader(QWidget* header, const std::string& title, const std::string& subtitle) {
  // Empty until the first scan job words them: the placeholders stay.
  if (!title.empty()) header->findChild<QLabel*>(QStringLiteral("lblHeader"))->setText(ToQString(title));
  if (!subtitle.empty()) header->findChild<QLabel*>(QStringLiteral("lblSubHeader"))->setText(ToQString(subtitle));
}

QMenu* ExportMenu(const char* name, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QString::fromUtf8(name));
  // Its items are decided as it opens; a leading separator is part of the empty menu.
  menu->setSeparatorsCollapsible(false);
  return menu;
}

QToolButton* ExportButton(const char* name, QMenu* menu) {
  auto* button = new QToolButton;
  button->setObjectName(QString::fromUtf8(name));
  button->setText(QString::fromUtf8(app::kExportDataButton));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIcon(button->style()->standardIcon(QStyle::SP_DialogSaveButton));
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMenu(menu);
  return button;
}

int TabIndex(scan::ResultTab tab) {
  switch (tab) {
    case scan::ResultTab::Detailed:
      return 0;
    case scan::ResultTab::Live:
      return 1;
    case scan::ResultTab::MultiTasking:
      return 2;
  }
  return 0;
}

}  // namespace

ResultsPage::ResultsPage(app::MainController& controller, base::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      dialogs_(dialogs),
      tabs_(new QTabWidget),
      grid_(StatusGrid(controller.StatusQueue(), dialogs)),
      liveModel_(new ResultListModel(controller.Views().LiveLines(), controller.Views().LiveResets(),
                                     Captions(app::LiveResultListColumns()), this)),
      multiModel_(new ResultListModel(controller.Views().MultiTaskingLines(), controller.Views().MultiTaskingResets(),
                                      Captions(app::MultiTaskingListColumns()), this)),
      summary_(new QLabel(QString::fromUtf8(kReportCount))),
      resultsMenu_(new QMenu(this)),
      multiMenu_(new QMenu(this)) {
  liveList_ = ResultList(QStringLiteral("ListViewStatus"), QStringLiteral("Live Results"), app::LiveResultListColumns(),
                         liveModel_);
  multiList_ = ResultList(QStringLiteral("ListViewMultiTasking"), QStringLiteral("Multi Tasking Results"),
                          app::MultiTaskingListColumns(), multiModel_);
  liveHeader_ = Header(scan::kLiveUpperLabel, scan::kLiveLowerLabel, QStyle::SP_BrowserReload, this);
  multiHeader_ =
      Header(scan::kMultiTaskingUpperLabel, scan::kMultiTaskingLowerLabel, QStyle::SP_FileDialogListView, this);
  tabs_->setObjectName(QStringLiteral("PageControlResult"));
  tabs_->setAccessibleName(QStringLiteral("Results"));
  grid_->setObjectName(QStringLiteral("grdStatus"));
  grid_->setAccessibleName(QStringLiteral("Detailed Results"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  summary_->setObjectName(QStringLiteral("lblComputerOfMultiTasking"));
  summary_->setStyleSheet(QStringLiteral("color: blue"));
  summary_->setTextFormat(Qt::PlainText);

  // PDF, which the core does not write, is laid out here as printed.
  controller_.Exports().SetWriterMaker(MakeDesktopExportWriter);
  const struct {
    scan::ResultTab tab;
    const char* menu;
    const char* button;
  } exports[] = {{scan::ResultTab::Detailed, "PopupMenuExportResult", "btnExportResult"},
                 {scan::ResultTab::Live, "PopupMenuExportLiveResult", "btnExportLiveResult"},
                 {scan::ResultTab::MultiTasking, "PopupMenuExportMultiTaskingResult", "btnExportMultiTaskingResult"}};
  for (const auto& e : exports) {
    QMenu* menu = ExportMenu(e.menu, this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, tab = e.tab] { FillExportMenu(menu, tab); });
    exportButtons_[TabIndex(e.tab)] = gui::ExportButton(e.button, menu);
  }

  QWidget* detailed = Tab(Header(kDetailedTitle, kDetailedSubtitle, QStyle::SP_FileDialogDetailedView, this), grid_,
                          exportButtons_[0], nullptr);
  detailed->setObjectName(QStringLiteral("tsNormalResult"));
  tabs_->addTab(detailed, QString::fromUtf8(kDetailedTitle));
  QWidget* live = Tab(liveHeader_, liveList_, exportButtons_[1], nullptr);
  live->setObjectName(QStringLiteral("tsNormalLiveResult"));
  tabs_->addTab(live, QString::fromUtf8(kLiveTitle));
  QWidget* multi = Tab(multiHeader_, multiList_, exportButtons_[2], summary_);
  multi->setObjectName(QStringLiteral("tsMultiTaskingResult"));
  tabs_->addTab(multi, QString::fromUtf8(kMultiTaskingTitle));

  resultsMenu_->setObjectName(QStringLiteral("PopupMenuResultNormal"));
  resultsActions_ = AddListCommands(resultsMenu_, controller.ResultsList(), controller.ListFiles(), grid_, dialogs);
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { resultsMenu_->popup(grid_->viewport()->mapToGlobal(at)); });
  // The live list's context menu is its "Export Data" menu.
  connect(liveList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { exportButtons_[1]->menu()->popup(liveList_->viewport()->mapToGlobal(at)); });

  multiMenu_->setObjectName(QStringLiteral("PopupMenuListViewMultiTaskingResults"));
  multiMenu_->setSeparatorsCollapsible(false);
  const auto add = [this](const char* text, const char* name, auto command) {
    QAction* action = multiMenu_->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromUtf8(name));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(dialogs_, [&] { command(); }); });
    return action;
  };
  loadFromFile_ = add(app::kLoadFromFile, "mniLoadFromFile", [this] { controller_.LoadMultiTaskingList(); });
  saveToFile_ = add(app::kSaveToFile, "mniSaveToFile", [this] { controller_.SaveMultiTaskingList(); });
  multiMenu_->addSeparator();
  exportData_ = add(app::kExportData, "mniExportData",
                    [this] { ChooseExport(scan::ResultTab::MultiTasking, app::ExportMenuItem::ExportAdvanced); });
  multiMenu_->addSeparator();
  clear_ = add(app::kClearList, "mniClear", [this] {
    controller_.ClearMultiTaskingList();
    multiModel_->Sync();
  });
  connect(multiMenu_, &QMenu::aboutToShow, this, [this] {
    const app::MultiTaskingMenuState state =
        app::MultiTaskingMenuStateFor(!controller_.Views().MultiTaskingLines().empty());
    loadFromFile_->setVisible(state.loadFromFile);
    saveToFile_->setVisible(state.saveToFile);
    exportData_->setVisible(state.exportData);
    clear_->setVisible(state.clear);
  });
  connect(multiList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { multiMenu_->popup(multiList_->viewport()->mapToGlobal(at)); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  Sync();
}

QWidget* ResultsPage::Tab(QWidget* header, QWidget* view, QToolButton* exportButton, QWidget* extra) {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(view, 1);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 4, 4, 4);
  bar->addWidget(exportButton);
  if (extra) {
    bar->addSpacing(12);
    bar->addWidget(extra, 1);
  } else {
    bar->addStretch(1);
  }
  layout->addLayout(bar);
  return tab;
}

QToolButton* ResultsPage::ExportButton(scan::ResultTab tab) const { return exportButtons_[TabIndex(tab)]; }

void ResultsPage::FillExportMenu(QMenu* menu, scan::ResultTab tab) {
  menu->clear();
  const scan::ScanViews& views = controller_.Views();
  const std::vector<app::ExportMenuItem> items =
      tab == scan::ResultTab::Detailed
          ? app::DetailedResultsExportMenu(!controller_.StatusQueue().IsEmpty())
          : app::ResultListExportMenu(
                !(tab == scan::ResultTab::Live ? views.LiveLines() : views.MultiTaskingLines()).empty());
  for (const app::ExportMenuItem item : items) {
    if (item == app::ExportMenuItem::Separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(app::ExportMenuItemText(item)));
    // Chosen, "NO DATA AVAILABLE" does nothing.
    if (item != app::ExportMenuItem::NoData)
      connect(action, &QAction::triggered, this, [this, tab, item] { ChooseExport(tab, item); });
  }
}

void ResultsPage::ChooseExport(scan::ResultTab tab, app::ExportMenuItem item) {
  RunCommand(dialogs_, [&] {
    if (const std::optional<app::ExportFormat> format = app::QuickExportFormat(item)) {
      controller_.Exports().QuickExport(*format, controller_.StatusQueue(), grid_->Layout(),
                                        grid_->SelectedBookmarks());
      return;
    }
    const scan::ScanViews& views = controller_.Views();
    app::AdvancedExport request =
        tab == scan::ResultTab::Detailed ? app::AdvancedExport::OfTable(controller_.StatusQueue(), grid_->Layout())
        : tab == scan::ResultTab::Live
            ? app::AdvancedExport::OfList(app::LiveResultListColumns(), views.LiveLines())
            : app::AdvancedExport::OfList(app::MultiTaskingListColumns(), views.MultiTaskingLines());
    request.SetTitle(tab == scan::ResultTab::Detailed ? kDetailedTitle
                     : tab == scan::ResultTab::Live   ? kLiveTitle
                                                      : kMultiTaskingTitle);
    AdvancedExportDialog dialog(std::move(request), controller_.Exports(), dialogs_, this);
    dialog.exec();
  });
}

std::optional<scan::ResultTab> ResultsPage::Sync() {
  const scan::ScanViews& views = controller_.Views();
  grid_->Model()->Sync();
  liveModel_->Sync();
  multiModel_->Sync();
  SetHeader(liveHeader_, views.LiveUpperLabel(), views.LiveLowerLabel());
  SetHeader(multiHeader_, views.MultiTaskingUpperLabel(), views.MultiTaskingLowerLabel());
  // "<Report Count>" until the first scan writes the summary.
  summaryWritten_ = summaryWritten_ || !views.SummaryLabel().empty();
  if (summaryWritten_) summary_->setText(ToQString(views.SummaryLabel()));
  tabs_->setTabVisible(1, views.LiveTabVisible());
  tabs_->setTabVisible(2, views.MultiTaskingTabVisible());
  if (lastAsked_ == views.TabInFront()) return std::nullopt;
  lastAsked_ = views.TabInFront();
  return views.TabInFront();
}

void ResultsPage::ShowTab(scan::ResultTab tab) { tabs_->setCurrentIndex(TabIndex(tab)); }

void ResultsPage::ApplyStates(const app::CommandStates& states) {
  resultsActions_.Apply(states.resultsMenu);
  for (QToolButton* button : exportButtons_) button->setEnabled(states.exportData);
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
