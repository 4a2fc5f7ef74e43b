#pragma once
// The "Results" tab: the page control PageControlResult with "Detailed Results" (a plain
// grid over tbStatusQueue with its list commands), "Live Results" and "Multi Tasking
// Results" (the scan's lists, with their heading labels and the summary label).
#include <QWidget>
#include <optional>

#include "app/MainController.h"
#include "base/Dialogs.h"
#include "gui/grids/ListMenu.h"
#include "scan/ScanViews.h"

class QLabel;
class QTabWidget;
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
  QMenu* ResultsMenu() const { return resultsMenu_; }

  // Brings the grid, the lists, their labels and the visible tabs up to date with the
  // core; returns the tab the scan asks for when that changed since the last call.
  std::optional<scan::ResultTab> Sync();
  // The views are greyed while a scan runs; the grid stays usable.
  void SetGreyed(bool greyed);
  void ShowTab(scan::ResultTab tab);
  void ApplyStates(const tables::ListMenuState& resultsMenu) { resultsActions_.Apply(resultsMenu); }

 private:
  QWidget* ListTab(QTreeView* list, QLabel* upper, QLabel* lower, QWidget* bottom);

  app::MainController& controller_;
  QTabWidget* tabs_;
  TVozDbGrid* grid_;
  QTreeView* liveList_;
  QTreeView* multiList_;
  ResultListModel* liveModel_;
  ResultListModel* multiModel_;
  QLabel* liveUpper_;
  QLabel* liveLower_;
  QLabel* multiUpper_;
  QLabel* multiLower_;
  QLabel* summary_;
  QMenu* resultsMenu_;
  ListMenuActions resultsActions_;
  std::optional<scan::ResultTab> lastAsked_;
  bool summaryWritten_ = false;
};

}  // namespace gui
