#pragma once
// The grids of the main window (machine queue, failed computers, detailed results): a
// table view over a WorkingTableModel through a sorting proxy, whole-row extended selection,
// sorting by header click, and the selected rows as the core addresses them.
#include <QSortFilterProxyModel>
#include <QTableView>
#include <vector>

#include "gui/grids/WorkingTableModel.h"

namespace gui {

class GridView : public QTableView {
  Q_OBJECT

 public:
  // Sorted ascending by `sortColumn` (-1: table order).
  GridView(WorkingTableModel* model, int sortColumn, QWidget* parent = nullptr);

  WorkingTableModel* Model() const { return model_; }
  // The selected rows, in table order.
  std::vector<tables::Bookmark> SelectedBookmarks() const;
  size_t SelectedCount() const;
  // Makes the first or the last row (in table order) the current one.
  void MoveToFirstRow();
  void MoveToLastRow();
  // The row shown at `viewRow` (sorted order).
  const tables::Row& RowAtView(int viewRow) const;

 private:
  void MoveToRow(int sourceRow);

  WorkingTableModel* model_;
  QSortFilterProxyModel* proxy_;
};

}  // namespace gui
