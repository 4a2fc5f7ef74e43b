#pragma once
// The column header of a data grid. A click sorts (the grid decides how), a header dragged
// with the mouse carries its column to another place in the header, to the group panel or
// to the column selector, and a column dragged from those lands here where it is dropped.
// Above the headers it can hold the group panel and below them the filter row, so that
// both stay with the grid's columns and the view underneath keeps its whole height.
#include <QHeaderView>
#include <optional>

#include "gui/grids/ColumnDrag.h"

namespace gui {

class GridHeader : public QHeaderView {
  Q_OBJECT

 public:
  GridHeader(const void* grid, QWidget* parent = nullptr);

  // The widgets above and below the headers; null for none.
  void SetTopWidget(QWidget* widget);
  void SetBottomWidget(QWidget* widget);
  // The headers' own band, in the header's coordinates.
  QRect SectionsBand() const;
  // Where a column dropped at `x` lands: the number of shown columns left of it.
  int DropPosition(int x) const;

  QSize sizeHint() const override;

 signals:
  // A column was dropped at this place among the shown columns.
  void columnDropped(const gui::ColumnDrag& drag, int position);
  // The right mouse button went down on this section.
  void columnMenuRequested(int logical, const QPoint& globalPos);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int TopHeight() const;
  int BottomHeight() const;
  void Adopt(QWidget* widget);
  // A band's height may have changed: the bands are placed again, the view told.
  void BandsChanged();
  void PlaceBands();
  std::optional<ColumnDrag> Accepted(const QMimeData* mime) const;

  const void* grid_;
  QWidget* top_ = nullptr;
  QWidget* bottom_ = nullptr;
  int pressed_ = -1;  // the section a drag may start from
  QPoint pressedAt_;
  int dropLine_ = -1;  // where a dragged column would land, as an x; -1 when none is over
};

}  // namespace gui
