/*
 * Paints the grid's rows, leaving data rows to the base class and drawing group rows by hand. The
 * proxy decides which kind a row is and supplies its level and expanded state.
 */
#include "gui/grids/GridDelegate.h"

#include <QApplication>
#include <QPainter>

#include "gui/grids/GroupingProxy.h"

namespace gui {

GridDelegate::GridDelegate(const GroupingProxy& proxy, QObject* parent) : QStyledItemDelegate(parent), proxy_(proxy) {}

// With the row's left edge at 0, level 2 gives x = 2 * 18 + 2 = 38 and a width of 14, so the arrow
// keeps 2 pixels free on both sides of its indent step.
QRect GridDelegate::ArrowRect(const QRect& row, int level) {
  return {row.left() + level * kIndent + 2, row.top(), kIndent - 4, row.height()};
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!proxy_.IsGroupRow(index.row())) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  // Fills in the index's text, font and palette, which the drawing below reads from opt.
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const bool selected = (opt.state & QStyle::State_Selected) != 0;
  painter->save();
  painter->fillRect(opt.rect, selected ? opt.palette.brush(QPalette::Highlight) : opt.palette.brush(QPalette::Button));
  const int level = proxy_.GroupLevel(index.row());
  QStyleOption arrow;
  arrow.rect = ArrowRect(opt.rect, level);
  arrow.palette = opt.palette;
  arrow.state = QStyle::State_Enabled | QStyle::State_Children;
  if (proxy_.IsExpanded(index.row())) arrow.state |= QStyle::State_Open;
  style->drawPrimitive(QStyle::PE_IndicatorBranch, &arrow, painter, widget);
  QFont bold = opt.font;
  bold.setBold(true);
  painter->setFont(bold);
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
  // The text starts 4 past the arrow's right edge. For level 2 in a row starting at 10, that edge
  // is 61, the offset is 61 + 4 - 10 = 55, and the text begins at 65.
  const QRect text = opt.rect.adjusted(arrow.rect.right() + 4 - opt.rect.left(), 0, -2, 0);
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(bold).elidedText(opt.text, Qt::ElideRight, text.width()));
  painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  // A group row spans the columns: it asks no width of the one it starts in.
  return proxy_.IsGroupRow(index.row()) ? QSize(0, size.height()) : size;
}

}  // namespace gui
