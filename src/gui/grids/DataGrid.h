#pragma once
// The grid of a window's list over a DataTableModel: whole rows selected one at a time, a
// double click (and, where asked, Enter) edits the current row, the Delete key deletes it.
#include <QTableView>
#include <optional>

#include "gui/grids/DataTableModel.h"

namespace gui {

class DataGrid : public QTableView {
  Q_OBJECT

 public:
  DataGrid(DataTableModel* model, bool enterEdits, QWidget* parent = nullptr);

  DataTableModel* Model() const { return model_; }
  // The row the grid is on, if any.
  std::optional<tables::Bookmark> CurrentRow() const;
  void SelectRow(int row);

 signals:
  void editRequested();
  void deleteRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DataTableModel* model_;
  bool enterEdits_;
};

}  // namespace gui
