#pragma once
// How a data grid draws its cells: data rows as usual; a group row across the whole row,
// indented by its level, with the arrow that shows whether it is expanded and its text in
// bold.
#include <QStyledItemDelegate>

namespace gui {

class GroupingProxy;

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(const GroupingProxy& proxy, QObject* parent = nullptr);

  // The indent of one group level, and the arrow's box within a group row's rectangle.
  static constexpr int kIndent = 18;
  static QRect ArrowRect(const QRect& row, int level);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const GroupingProxy& proxy_;
};

}  // namespace gui
