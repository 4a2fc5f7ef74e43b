#pragma once
// The column selector of a data grid: a small tool window listing the columns the grid does
// not show. A column dragged from it onto the grid's headers shows there; a header dragged
// onto it is no longer shown.
#include <QWidget>
#include <vector>

#include "gui/grids/ColumnDrag.h"

class QListWidget;

namespace gui {

class ColumnSelector : public QWidget {
  Q_OBJECT

 public:
  struct Column {
    size_t field = 0;
    QString caption;
  };

  // A tool window of `grid`'s window.
  explicit ColumnSelector(QWidget* grid);

  void SetColumns(const std::vector<Column>& columns);
  QListWidget* List() const { return list_; }

 signals:
  void columnDropped(const gui::ColumnDrag& drag);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Accepts(const QMimeData* mime) const;

  const void* grid_;
  QListWidget* list_;
};

}  // namespace gui
