#pragma once
// The data grid of every editable list of the program — the detailed results, the failed
// computers, the machine queue, the scan rules, the alternate credentials: a table view over
// a TableModel (the table's rows that pass its filter) through a GroupingProxy (the rows
// grouped and ordered), shown as a tables::GridLayout says — columns, captions, widths,
// alignment, groups and order — which the user changes with the mouse:
//  - a click on a header sorts by its column (ANSI order; again: the other way round);
//  - the right button on a header opens the column menu (app/GridColumnMenu.h), elsewhere
//    in the grid the owner's context menu;
//  - headers dragged onto the group panel group the rows, group buttons dragged back onto
//    the headers ungroup them; headers dragged along the header move, dragged onto the
//    column selector hide, and come back from it the same way;
//  - the filter row writes its conditions into the table's filter.
// Whole rows are picked; a picked group row stands for every row under it. A working list
// picks any number and edits cells in place; a dialog's list picks one row at a time and asks
// its owner to edit or delete it. Keys: arrows, Home/End (first and last row), Ctrl+A,
// Left/Right and -/+ collapse and expand a group row, F2 edits, Insert adds a row where the
// owner allows, Delete asks the owner to delete.
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/grids/ColumnDrag.h"
#include "gui/grids/TableModel.h"
#include "tables/GridLayout.h"

class QMenu;

namespace gui {

class ColumnSelector;
class FilterRow;
class GridHeader;
class GroupPanel;
class GroupingProxy;

enum class GridSelection {
  Rows,    // any number of rows; a double click or typing edits the cell in place
  OneRow,  // one row at a time, numbered; a double click asks to edit it, the Delete key to delete it
};

struct GridOptions {
  bool sortable = true;    // a click on a header sorts by its column
  bool groupable = false;  // the group panel shows: rows can be grouped by their columns
  GridSelection selection = GridSelection::Rows;
  bool enterEdits = false;  // OneRow: Enter asks to edit the row as well
};

// How often a grid that follows its table looks at the table's version.
inline constexpr std::chrono::milliseconds kFollowInterval{100};

class TVozDbGrid : public QTableView {
  Q_OBJECT

 public:
  // Takes over the model; the layout's columns must be columns of the model.
  TVozDbGrid(TableModel* model, tables::GridLayout layout, GridOptions options = {}, QWidget* parent = nullptr);
  // Shows the model's columns as they are, in the table's order.
  explicit TVozDbGrid(TableModel* model, GridOptions options = {}, QWidget* parent = nullptr);
  ~TVozDbGrid() override;

  TableModel* Model() const { return model_; }
  GroupingProxy* Proxy() const { return proxy_; }
  // What the grid shows and how, as the user left it.
  const tables::GridLayout& Layout() const;
  void SetLayout(tables::GridLayout layout);

  // Shows the filter row, which filters `table` (the model's).
  void ShowFilterRow(tables::DataTable& table, bool caseInsensitive = true);
  // While the grid is visible it syncs its model by itself every `interval`: for an owner
  // that has no sync of its own (a dialog) and whose table may change while it shows. The
  // grid always syncs when it is shown.
  void FollowTable(std::chrono::milliseconds interval = kFollowInterval);
  // What the Insert key does: the handler adds a row and returns it (nullopt: none was
  // added); the grid then shows it, picked, and edits its first editable cell. Without a
  // handler the key does nothing.
  using InsertHandler = std::function<std::optional<tables::Bookmark>()>;
  void SetInsertHandler(InsertHandler handler) { onInsert_ = std::move(handler); }

  // The picked rows in table order, a picked group row counting as every row under it.
  std::vector<tables::Bookmark> SelectedBookmarks() const;
  size_t SelectedCount() const;
  // The current row, if it is a data row.
  std::optional<tables::Bookmark> CurrentRow() const;
  // Makes the row shown at `viewRow` the current and only picked one.
  void SelectRow(int viewRow);
  // Makes the first or the last row (in table order) the current one, shown.
  void MoveToFirstRow();
  void MoveToLastRow();
  // The data row shown at `viewRow`, as of the last Sync; an empty row for a group row.
  const tables::Row& RowAtView(int viewRow) const;

  GridHeader* Header() const { return header_; }
  GroupPanel* Groups() const { return groupPanel_; }  // null for a grid that does not group
  ColumnSelector* Selector() const { return selector_; }
  FilterRow* Filters() const { return filterRow_; }  // null without a filter row
  QMenu* ColumnMenu() const { return columnMenu_; }
  // Opens the column menu for a column, as the right button on its header does.
  void PopupColumnMenu(int column, const QPoint& globalPos);

 signals:
  void editRequested();    // OneRow grids
  void deleteRequested();  // the Delete key

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildColumnMenu();
  void ApplyLayout();
  void UpdateSpans();
  void EditLayout(const std::function<void(tables::GridLayout&)>& edit);
  void HeaderClicked(int column);
  void ColumnResized(int column, int size);
  // A column dragged from its origin to a target, landing before the target's `position`-th
  // shown column or group button.
  void Drop(const ColumnDrag& drag, ColumnOrigin target, int position);
  void Move(const ColumnDrag& drag, ColumnOrigin target, int position);
  void ToggleSelector();
  void Insert();
  void EditCurrent();
  void RememberSelection();
  void RestoreSelection();
  void MoveToSourceRow(int sourceRow);
  int FirstShownColumn() const;
  bool ToggleGroupAt(const QPoint& position, bool arrowOnly);
  const void* Id() const { return static_cast<const QWidget*>(this); }

  TableModel* model_;
  GroupingProxy* proxy_;
  GridHeader* header_;
  GroupPanel* groupPanel_ = nullptr;
  ColumnSelector* selector_;
  FilterRow* filterRow_ = nullptr;
  QMenu* columnMenu_;
  struct MenuActions;
  std::unique_ptr<MenuActions> actions_;
  int menuColumn_ = -1;
  GridOptions options_;
  InsertHandler onInsert_;
  QTimer follow_;
  bool following_ = false;
  bool applying_ = false;  // the layout is being shown: the header's changes are not the user's
  bool sourceResetting_ = false;
  // The picked rows kept across a reset.
  std::vector<tables::Bookmark> keptSelection_;
  std::optional<tables::Bookmark> keptCurrent_;
  int keptColumn_ = -1;
};

}  // namespace gui
