#include "gui/grids/GridView.h"

#include <QHeaderView>
#include <algorithm>

namespace gui {

GridView::GridView(WorkingTableModel* model, int sortColumn, QWidget* parent)
    : QTableView(parent), model_(model), proxy_(new QSortFilterProxyModel(this)) {
  model_->setParent(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(kSortRole);
  setModel(proxy_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Without a sort column the grid shows the table's order until a header is clicked.
  horizontalHeader()->setSortIndicator(sortColumn, Qt::AscendingOrder);
  setSortingEnabled(true);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  const auto& columns = model_->Columns();
  for (size_t i = 0; i < columns.size(); ++i) setColumnWidth(static_cast<int>(i), columns[i].width);
  if (sortColumn < 0) proxy_->sort(-1);
}

std::vector<tables::Bookmark> GridView::SelectedBookmarks() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(proxy_->mapToSource(index).row());
  std::sort(rows.begin(), rows.end());
  std::vector<tables::Bookmark> bookmarks;
  for (int row : rows) bookmarks.push_back(model_->RowAt(row).GetBookmark());
  return bookmarks;
}

size_t GridView::SelectedCount() const { return static_cast<size_t>(selectionModel()->selectedRows().size()); }

void GridView::MoveToFirstRow() { MoveToRow(0); }

void GridView::MoveToLastRow() { MoveToRow(model_->rowCount() - 1); }

const tables::Row& GridView::RowAtView(int viewRow) const {
  return model_->RowAt(proxy_->mapToSource(proxy_->index(viewRow, 0)).row());
}

void GridView::MoveToRow(int sourceRow) {
  if (sourceRow < 0 || sourceRow >= model_->rowCount()) return;
  const QModelIndex index = proxy_->mapFromSource(model_->index(sourceRow, 0));
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
}

}  // namespace gui
