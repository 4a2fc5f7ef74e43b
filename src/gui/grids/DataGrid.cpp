#include "gui/grids/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace gui {

DataGrid::DataGrid(DataTableModel* model, bool enterEdits, QWidget* parent)
    : QTableView(parent), model_(model), enterEdits_(enterEdits) {
  setModel(model);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setAlternatingRowColors(true);
  setEditTriggers(EditKeyPressed | SelectedClicked);
  setTabKeyNavigation(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setHighlightSections(false);
  connect(this, &QTableView::doubleClicked, this, [this] { emit editRequested(); });
  // A reset (every change of the table) forgets the current row; the first row takes its place.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    if (model_->rowCount() > 0 && !currentIndex().isValid()) SelectRow(0);
  });
}

std::optional<tables::Bookmark> DataGrid::CurrentRow() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return std::nullopt;
  return model_->BookmarkAt(current.row());
}

void DataGrid::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  setCurrentIndex(model_->index(row, 0));
  selectRow(row);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  if (state() != EditingState) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
      emit deleteRequested();
      return;
    }
    if (enterEdits_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      emit editRequested();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace gui
