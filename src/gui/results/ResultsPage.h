#pragma once
// The "Results" tab: the page control PageControlResult with "Detailed Results" (grdStatus
// over tbStatusQueue with its list commands), "Live Results" and "Multi Tasking Results"
// (the scan's lists). Each tab has its header, its view and a bottom bar with the "Export
// Data" drop-down, whose items are decided as it opens; the multi-tasking bar also holds the
// summary label, and its list's context menu loads, saves, exports and clears it.
#include <QWidget>
#include <optional>

#include "app/CommandStates.h"
#include "app/MainController.h"
#include "app/ResultMenus.h"
#include "base/Dialogs.h"
#include "gui/grids/ListMenu.h"
#include "scan/ScanViews.h"

class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace gui {

class TVozDbGrid;
class ResultListModel;

class ResultsPage : public QWidget {
  Q_OBJECT

 public:
  ResultsPage(app::MainController& controller, base::Dialogs& dialogs, QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return tabs_; }
  TVozDbGrid* DetailedGrid() const { return grid_; }
  QTreeView* LiveList() const { return liveList_; }
  QTreeView* MultiTaskingList() const { return multiList_; }
  QLabel* SummaryLabel() const { return summary_; }
  // PopupMenuResultNormal, the detailed results grid's context menu.
  QMenu* ResultsMenu() const { return resultsMenu_; }
  // The "Export Data" button of a tab; its menu is built as it opens.
  QToolButton* ExportButton(scan::ResultTab tab) const;
  // PopupMenuListViewMultiTaskingResults.
  QMenu* MultiTaskingMenu() const { return multiMenu_; }

  // Brings the grid, the lists, their labels and the visible tabs up to date with the
  // core; returns the tab the scan asks for when that changed since the last call.
  std::optional<scan::ResultTab> Sync();
  // The views are greyed while a scan runs; the grid stays usable.
  void SetGreyed(bool greyed);
  void ShowTab(scan::ResultTab tab);
  // The grid's list commands and the "Export Data" buttons (off while a scan runs).
  void ApplyStates(const app::CommandStates& states);

 private:
  QWidget* Tab(QWidget* header, QWidget* view, QToolButton* exportButton, QWidget* extra);
  void FillExportMenu(QMenu* menu, scan::ResultTab tab);
  void ChooseExport(scan::ResultTab tab, app::ExportMenuItem item);

  app::MainController& controller_;
  base::Dialogs& dialogs_;
  QTabWidget* tabs_;
  TVozDbGrid* grid_;
  QTreeView* liveList_;
  QTreeView* multiList_;
  ResultListModel* liveModel_;
  ResultListModel* multiModel_;
  QWidget* liveHeader_;
  QWidget* multiHeader_;
  QLabel* summary_;
  QMenu* resultsMenu_;
  ListMenuActions resultsActions_;
  QToolButton* exportButtons_[3];
  QMenu* multiMenu_;
  QAction* loadFromFile_;
  QAction* saveToFile_;
  QAction* exportData_;
  QAction* clear_;
  std::optional<scan::ResultTab> lastAsked_;
  bool summaryWritten_ = false;
};

}  // namespace gui
