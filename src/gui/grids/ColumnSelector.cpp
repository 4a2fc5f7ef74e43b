#include "gui/grids/ColumnSelector.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/GridColumnMenu.h"
#include "gui/widgets/QtText.h"

namespace gui {

namespace {

constexpr int kFieldRole = Qt::UserRole;

// The list of hidden columns: an entry dragged with the mouse carries its column.
class ColumnList : public QListWidget {
 public:
  ColumnList(const void* grid, QWidget* parent) : QListWidget(parent), grid_(grid) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressedAt_ = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
    QListWidget::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    QListWidgetItem* item = pressedAt_.x() >= 0 ? itemAt(pressedAt_) : nullptr;
    if (item && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
      pressedAt_ = QPoint(-1, -1);
      const auto field = static_cast<size_t>(item->data(kFieldRole).toULongLong());
      StartColumnDrag(this, {grid_, field, ColumnOrigin::Selector}, viewport()->grab(visualItemRect(item)));
      return;
    }
    QListWidget::mouseMoveEvent(event);
  }

 private:
  const void* grid_;
  QPoint pressedAt_{-1, -1};
};

}  // namespace

ColumnSelector::ColumnSelector(QWidget* grid)
    : QWidget(grid, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      grid_(grid),
      list_(new ColumnList(grid, this)) {
  setObjectName(QStringLiteral("ColumnSelector"));
  setWindowTitle(ToQString(app::kColumnSelectorTitle));
  setAccessibleName(windowTitle());
  setToolTip(ToQString(app::kColumnSelectorHint));
  setAcceptDrops(true);
  auto* hint = new QLabel(ToQString(app::kColumnSelectorHint), this);
  hint->setWordWrap(true);
  list_->setObjectName(QStringLiteral("ColumnSelectorList"));
  list_->setAccessibleName(QStringLiteral("Hidden columns"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  layout->addWidget(list_, 1);
  resize(220, 260);
}

void ColumnSelector::SetColumns(const std::vector<Column>& columns) {
  list_->clear();
  for (const Column& column : columns) {
    auto* item = new QListWidgetItem(column.caption, list_);
    item->setData(kFieldRole, QVariant::fromValue(static_cast<qulonglong>(column.field)));
  }
}

bool ColumnSelector::Accepts(const QMimeData* mime) const {
  const std::optional<ColumnDrag> drag = ReadColumnDrag(mime);
  return drag && drag->grid == grid_ && drag->origin != ColumnOrigin::Selector;
}

void ColumnSelector::dragEnterEvent(QDragEnterEvent* event) {
  if (Accepts(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ColumnSelector::dragMoveEvent(QDragMoveEvent* event) {
  if (Accepts(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ColumnSelector::dropEvent(QDropEvent* event) {
  if (!Accepts(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  emit columnDropped(*ReadColumnDrag(event->mimeData()));
}

}  // namespace gui
