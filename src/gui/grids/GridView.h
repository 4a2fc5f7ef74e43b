#pragma once
// The grid of every list over a table: a table view over a TableModel through a sorting
// proxy, whole rows selected, the selected and current rows as the core addresses them.
// The working lists of the main window pick any number of rows and edit cells in place; a
// dialog's list picks one row at a time and asks its owner to edit or delete it.
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <optional>
#include <vector>

#include "gui/grids/TableModel.h"

namespace gui {

enum class GridSelection {
  Rows,    // any number of rows; a double click or typing edits the cell in place
  OneRow,  // one row at a time, numbered; a double click asks to edit it, the Delete key to delete it
};

struct GridOptions {
  bool sortable = true;  // a click on a header sorts by its column
  int sortColumn = -1;   // sortable: sorted ascending by this column at first; -1: the table's order
  GridSelection selection = GridSelection::Rows;
  bool enterEdits = false;  // OneRow: Enter asks to edit the row as well
};

// How often a grid that follows its table looks at the table's version.
inline constexpr std::chrono::milliseconds kFollowInterval{100};

class GridView : public QTableView {
  Q_OBJECT

 public:
  // Takes over the model.
  explicit GridView(TableModel* model, GridOptions options = {}, QWidget* parent = nullptr);

  TableModel* Model() const { return model_; }
  // While the grid is visible it syncs its model by itself every `interval`: for an owner
  // that has no sync of its own (a dialog) and whose table may change while it shows. The
  // grid always syncs when it is shown.
  void FollowTable(std::chrono::milliseconds interval = kFollowInterval);

  // The selected rows, in table order.
  std::vector<tables::Bookmark> SelectedBookmarks() const;
  size_t SelectedCount() const;
  // The current row, if any.
  std::optional<tables::Bookmark> CurrentRow() const;
  // Makes the row shown at `viewRow` (sorted order) the current and only selected one.
  void SelectRow(int viewRow);
  // Makes the first or the last row (in table order) the current one.
  void MoveToFirstRow();
  void MoveToLastRow();
  // The row shown at `viewRow` (sorted order), as of the last Sync.
  const tables::Row& RowAtView(int viewRow) const;

 signals:
  // OneRow grids only.
  void editRequested();
  void deleteRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void MoveToRow(int sourceRow);

  TableModel* model_;
  QSortFilterProxyModel* proxy_;
  GridOptions options_;
  QTimer follow_;
  bool following_ = false;
};

}  // namespace gui
