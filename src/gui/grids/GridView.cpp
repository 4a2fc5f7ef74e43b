/*
 * Shows a TableModel through a sorting proxy and translates between the rows on screen and the
 * rows of the model. View rows follow the sort and source rows follow the table, so each lookup in
 * the model passes through mapToSource first. The selection option chosen at construction decides
 * the edit triggers and whether keys and double clicks become requests to the owner. The model is
 * synced when the grid is shown and, if following is on, by a timer that runs only while it is
 * visible.
 */
#include "gui/grids/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace gui {

GridView::GridView(TableModel* model, GridOptions options, QWidget* parent)
    : QTableView(parent), model_(model), proxy_(new QSortFilterProxyModel(this)), options_(options) {
  // As the view's child, the model is deleted with it.
  model_->setParent(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(kSortRole);
  setModel(proxy_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  const auto& columns = model_->Columns();
  for (size_t i = 0; i < columns.size(); ++i) setColumnWidth(static_cast<int>(i), columns[i].width);

  if (options_.selection == GridSelection::OneRow) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false);
    connect(this, &QTableView::doubleClicked, this, [this] { emit editRequested(); });
    // A reset (a new filter, the list replaced) forgets the current row; the first row
    // takes its place, so that the owner's commands still have one.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
      if (proxy_->rowCount() > 0 && !currentIndex().isValid()) SelectRow(0);
    });
  } else {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
  }

  if (options_.sortable) {
    // Without a sort column the grid shows the table's order until a header is clicked.
    horizontalHeader()->setSortIndicator(options_.sortColumn, Qt::AscendingOrder);
    setSortingEnabled(true);
    // Enabling sorting sorts at once by the indicator; sorting by column -1 puts the proxy back
    // into the model's own order.
    if (options_.sortColumn < 0) proxy_->sort(-1);
  }

  connect(&follow_, &QTimer::timeout, model_, &TableModel::Sync);
}

void GridView::FollowTable(std::chrono::milliseconds interval) {
  // Remembered because hideEvent stops the timer and showEvent must know whether to start it
  // again.
  following_ = true;
  follow_.setInterval(interval);
  if (isVisible()) follow_.start();
}

void GridView::showEvent(QShowEvent* event) {
  // Synced before the base class handles the event, so a grid hidden for a while does not appear
  // with old rows.
  model_->Sync();
  if (following_) follow_.start();
  QTableView::showEvent(event);
}

void GridView::hideEvent(QHideEvent* event) {
  follow_.stop();
  QTableView::hideEvent(event);
}

std::vector<tables::Bookmark> GridView::SelectedBookmarks() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(proxy_->mapToSource(index).row());
  // The selection comes in no promised order. Source rows 7, 2, 5 become 2, 5, 7, which is the
  // table's order whatever the sort.
  std::sort(rows.begin(), rows.end());
  std::vector<tables::Bookmark> bookmarks;
  for (int row : rows) bookmarks.push_back(model_->RowAt(row).GetBookmark());
  return bookmarks;
}

size_t GridView::SelectedCount() const { return static_cast<size_t>(selectionModel()->selectedRows().size()); }

std::optional<tables::Bookmark> GridView::CurrentRow() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return std::nullopt;
  return model_->BookmarkAt(proxy_->mapToSource(current).row());
}

void GridView::SelectRow(int viewRow) {
  if (viewRow < 0 || viewRow >= proxy_->rowCount()) return;
  setCurrentIndex(proxy_->index(viewRow, 0));
  selectRow(viewRow);
}

void GridView::MoveToFirstRow() { MoveToRow(0); }

// In an empty model this asks for row -1, which MoveToRow ignores.
void GridView::MoveToLastRow() { MoveToRow(model_->rowCount() - 1); }

const tables::Row& GridView::RowAtView(int viewRow) const {
  return model_->RowAt(proxy_->mapToSource(proxy_->index(viewRow, 0)).row());
}

// Takes a source row, so under a sort the table's last row may turn up in the middle of the view.
void GridView::MoveToRow(int sourceRow) {
  if (sourceRow < 0 || sourceRow >= model_->rowCount()) return;
  const QModelIndex index = proxy_->mapFromSource(model_->index(sourceRow, 0));
  // NoUpdate moves the current row and leaves the selection as it was, unlike SelectRow.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  // While a cell is being edited the keys keep their usual meaning, so Delete and Enter ask the
  // owner for nothing.
  if (options_.selection == GridSelection::OneRow && state() != EditingState) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
      emit deleteRequested();
      return;
    }
    if (options_.enterEdits && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      emit editRequested();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace gui
