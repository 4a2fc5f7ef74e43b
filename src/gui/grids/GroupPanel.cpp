#include "gui/grids/GroupPanel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace gui {

namespace {

// A group's button: a click reverses its order, a drag carries its field away.
class GroupButton : public QToolButton {
 public:
  GroupButton(const void* grid, size_t field, QWidget* parent) : QToolButton(parent), grid_(grid), field_(field) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressedAt_ = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
    QToolButton::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (pressedAt_.x() >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
      pressedAt_ = QPoint(-1, -1);
      const QPointer<GroupButton> self(this);
      StartColumnDrag(this, {grid_, field_, ColumnOrigin::GroupPanel}, grab());
      if (!self) return;  // regrouped by the drop
      // The button was let go during the drag: end the press off the button, no click.
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QToolButton::mouseReleaseEvent(&release);
      return;
    }
    QToolButton::mouseMoveEvent(event);
  }

 private:
  const void* grid_;
  size_t field_;
  QPoint pressedAt_{-1, -1};
};

}  // namespace

GroupPanel::GroupPanel(const void* grid, QWidget* parent)
    : QFrame(parent), grid_(grid), layout_(new QHBoxLayout(this)), hint_(new QLabel(QString::fromUtf8(kGroupPanelHint))) {
  setObjectName(QStringLiteral("GroupPanel"));
  setAccessibleName(QString::fromUtf8(kGroupPanelName));
  setAccessibleDescription(QString::fromUtf8(kGroupPanelHint));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Dark);
  setAcceptDrops(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  hint_->setForegroundRole(QPalette::BrightText);
  layout_->setContentsMargins(4, 3, 4, 3);
  layout_->setSpacing(6);
  layout_->addWidget(hint_);
  layout_->addStretch(1);
  // As tall with buttons as without, so that the headers below stay where they are.
  QToolButton sample;
  sample.setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  sample.setText(QStringLiteral("X"));
  sample.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setFixedHeight(sample.sizeHint().height() + 6 + 2 * frameWidth());
}

void GroupPanel::SetGroups(const std::vector<Group>& groups) {
  // Deleted later: the button whose click or drag brought these groups is still at work.
  // The focus stays on the panel's buttons where it was (hiding a button that has it would
  // hand it on as a Tab key does, moving the grid's current row).
  int focused = -1;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    QToolButton* button = buttons_[i];
    if (button->hasFocus()) {
      focused = static_cast<int>(i);
      button->clearFocus();
    }
    button->hide();
    layout_->removeWidget(button);
    button->deleteLater();
  }
  buttons_.clear();
  for (const Group& group : groups) {
    auto* button = new GroupButton(grid_, group.field, this);
    button->setObjectName(QStringLiteral("GroupButton"));
    button->setText(group.caption);
    button->setAccessibleName(QString::fromUtf8(kGroupButtonName).arg(group.caption));
    button->setAccessibleDescription(
        QString::fromUtf8(group.descending ? kGroupButtonDescending : kGroupButtonAscending));
    button->setToolTip(button->accessibleDescription());
    button->setIcon(style()->standardIcon(group.descending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false);
    connect(button, &QToolButton::clicked, this, [this, field = group.field] { emit directionToggled(field); });
    layout_->insertWidget(static_cast<int>(buttons_.size()), button);
    if (isVisible()) button->show();  // now, so that it can take the focus
    buttons_.push_back(button);
  }
  hint_->setVisible(groups.empty());
  if (focused >= 0 && !buttons_.empty())
    buttons_[std::min(static_cast<size_t>(focused), buttons_.size() - 1)]->setFocus();
}

int GroupPanel::DropPosition(int x) const {
  int position = 0;
  for (const QToolButton* button : buttons_) {
    if (x < button->geometry().center().x()) break;
    ++position;
  }
  return position;
}

bool GroupPanel::Accepts(const QMimeData* mime) const {
  const std::optional<ColumnDrag> drag = ReadColumnDrag(mime);
  return drag && drag->grid == grid_;
}

void GroupPanel::dragEnterEvent(QDragEnterEvent* event) {
  if (Accepts(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GroupPanel::dragMoveEvent(QDragMoveEvent* event) {
  if (Accepts(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GroupPanel::dropEvent(QDropEvent* event) {
  const std::optional<ColumnDrag> drag = ReadColumnDrag(event->mimeData());
  if (!drag || drag->grid != grid_) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  emit columnDropped(*drag, DropPosition(event->position().toPoint().x()));
}

}  // namespace gui
