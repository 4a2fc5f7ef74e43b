/*
 * Lays out a header as three bands, with an optional widget above the sections and another below,
 * and runs column drags out of it and into it. The bands' heights feed the size hint, the painting
 * and the hit tests, so a change in a band goes through BandsChanged, which also makes the view
 * lay itself out again. A press inside a section arms a drag, and a long enough move starts it.
 * Incoming drags are accepted only with this grid's own tag; they move the drop line and end in
 * columnDropped.
 */
#include "gui/grids/GridHeader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "gui/grids/GroupingProxy.h"

namespace gui {

GridHeader::GridHeader(const void* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
  setSectionsClickable(true);
  setSectionsMovable(false);  // moving is a drag of our own, which may also leave the header
  setHighlightSections(false);
  viewport()->setAcceptDrops(true);
}

void GridHeader::SetTopWidget(QWidget* widget) {
  top_ = widget;
  Adopt(widget);
}

void GridHeader::SetBottomWidget(QWidget* widget) {
  bottom_ = widget;
  Adopt(widget);
}

void GridHeader::Adopt(QWidget* widget) {
  if (widget) {
    widget->setParent(this);
    // The filter lets eventFilter notice when the band is shown, hidden or asks for a new layout.
    widget->installEventFilter(this);
    widget->show();
  }
  BandsChanged();
}

void GridHeader::BandsChanged() {
  PlaceBands();
  updateGeometry();
  // The view places its header and its rows below it by the header's height.
  if (parentWidget()) QMetaObject::invokeMethod(parentWidget(), "updateGeometries");
}

// Only watches: the event still goes on to the band.
bool GridHeader::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == top_ || watched == bottom_) &&
      (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ShowToParent ||
       event->type() == QEvent::HideToParent))
    BandsChanged();
  return QHeaderView::eventFilter(watched, event);
}

namespace {

int HeightOf(const QWidget* band) {
  // isHidden() rather than !isVisible(): a band in a header that is not on screen yet still counts
  // towards the height.
  if (band == nullptr || band->isHidden()) return 0;
  // The limits matter for a band of fixed height, where minimum and maximum are equal and override
  // its size hint.
  return std::clamp(band->sizeHint().height(), band->minimumHeight(), band->maximumHeight());
}

}  // namespace

int GridHeader::TopHeight() const { return HeightOf(top_); }

int GridHeader::BottomHeight() const { return HeightOf(bottom_); }

QRect GridHeader::SectionsBand() const {
  return rect().adjusted(0, TopHeight(), 0, -BottomHeight());
}

// With sections 25 high, a top band of 30 and a bottom band of 20, the header asks for 75;
// paintSection takes the same 30 and 20 off again.
QSize GridHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight(size.height() + TopHeight() + BottomHeight());
  return size;
}

void GridHeader::PlaceBands() {
  if (top_) {
    top_->setGeometry(0, 0, width(), TopHeight());
    // The bands are siblings of the viewport, which would cover them if it were above.
    top_->raise();
  }
  if (bottom_) {
    bottom_->setGeometry(0, height() - BottomHeight(), width(), BottomHeight());
    bottom_->raise();
  }
}

void GridHeader::resizeEvent(QResizeEvent* event) {
  QHeaderView::resizeEvent(event);
  PlaceBands();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  QHeaderView::paintSection(painter, rect.adjusted(0, TopHeight(), 0, -BottomHeight()), logical);
}

void GridHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (dropLine_ < 0) return;
  QPainter painter(viewport());
  const QRect band = SectionsBand();
  painter.fillRect(QRect(dropLine_ - 1, band.top(), 3, band.height()), palette().color(QPalette::Highlight));
}

// The middle of a section decides. With three shown sections of 100 starting at 0, x = 40 gives 0,
// x = 120 gives 1 and x = 160 gives 2; past the last middle it gives the count of shown sections.
int GridHeader::DropPosition(int x) const {
  int position = 0;
  for (int visual = 0; visual < count(); ++visual) {
    const int logical = logicalIndex(visual);
    if (isSectionHidden(logical)) continue;
    const int left = sectionViewportPosition(logical);
    if (x < left + sectionSize(logical) / 2) break;
    ++position;
  }
  return position;
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
  pressed_ = -1;
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && SectionsBand().contains(at)) {
    // Not at a section's edge, where the press sizes it.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int section = logicalIndexAt(at.x());
    // The points one grip margin to either side must hit the same section; otherwise the press is
    // near an edge and arms no drag.
    if (section >= 0 && logicalIndexAt(at.x() - margin) == section && logicalIndexAt(at.x() + margin) == section) {
      pressed_ = section;
      pressedAt_ = at;
    }
  }
  QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ >= 0 && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
    const int section = pressed_;
    // Cleared before the drag starts, so that one press starts at most one drag.
    pressed_ = -1;
    // The section is a logical index; the drag carries the table's field number instead, as the
    // model reports it for this role.
    const auto field = static_cast<size_t>(model()->headerData(section, Qt::Horizontal, kFieldRole).toULongLong());
    const QRect rect(sectionViewportPosition(section), SectionsBand().top(), sectionSize(section),
                     SectionsBand().height());
    StartColumnDrag(this, {grid_, field, ColumnOrigin::Header}, viewport()->grab(rect));
    // The button was let go during the drag: end the press where no section is, so that it
    // neither sorts nor sizes.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&release);
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

void GridHeader::contextMenuEvent(QContextMenuEvent* event) {
  const int section = logicalIndexAt(event->pos().x());
  if (section >= 0 && SectionsBand().contains(event->pos())) emit columnMenuRequested(section, event->globalPos());
  // Accepted even outside the sections, so that the event does not travel on to the parent.
  event->accept();
}

// The grid pointer serves as an identity and is only compared here, so a column of another grid is
// refused.
std::optional<ColumnDrag> GridHeader::Accepted(const QMimeData* mime) const {
  const std::optional<ColumnDrag> drag = ReadColumnDrag(mime);
  if (!drag || drag->grid != grid_) return std::nullopt;
  return drag;
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event) {
  if (Accepted(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GridHeader::dragMoveEvent(QDragMoveEvent* event) {
  if (!Accepted(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const int position = DropPosition(event->position().toPoint().x());
  int x = 0;
  int shown = 0;
  for (int visual = 0; visual < count(); ++visual) {
    const int logical = logicalIndex(visual);
    if (isSectionHidden(logical)) continue;
    // Takes the left edge of the section at the drop position, or else the right edge of the last
    // shown one. With three sections of 100, position 1 gives x = 100 and position 3, past the
    // end, gives 300.
    x = sectionViewportPosition(logical) + (shown == position ? 0 : sectionSize(logical));
    if (shown++ == position) break;
  }
  // Repaints only when the line moves, as move events arrive far more often than that.
  if (x != dropLine_) {
    dropLine_ = x;
    viewport()->update();
  }
}

void GridHeader::dragLeaveEvent(QDragLeaveEvent* event) {
  dropLine_ = -1;
  viewport()->update();
  QHeaderView::dragLeaveEvent(event);
}

void GridHeader::dropEvent(QDropEvent* event) {
  // A drop sends no leave event, so the line is removed here as well, even if the drop is then
  // refused.
  dropLine_ = -1;
  viewport()->update();
  const std::optional<ColumnDrag> drag = Accepted(event->mimeData());
  if (!drag) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  emit columnDropped(*drag, DropPosition(event->position().toPoint().x()));
}

}  // namespace gui
