#include "gui/widgets/TThreadMenuCancelStatusPane.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QWidget>

namespace gui {

namespace {

constexpr int kArrowFromRight = 10;
constexpr int kArrowSize = 4;

}  // namespace

TThreadMenuCancelStatusPane::TThreadMenuCancelStatusPane(QWidget* parent)
    : TBaseThreadCancelStatusPane(parent), menu_(new QMenu(this)) {
  QAction* normal = menu_->addAction(QString::fromUtf8(kTerminateNormal));
  QAction* hard = menu_->addAction(QString::fromUtf8(kTerminateHard));
  normal->setObjectName(QStringLiteral("TerminateNormal"));
  hard->setObjectName(QStringLiteral("TerminateHard"));
  connect(normal, &QAction::triggered, this, [this] {
    setEnabled(false);
    emit terminateNormalClicked();
  });
  connect(hard, &QAction::triggered, this, [this] {
    setEnabled(false);
    emit terminateHardClicked();
  });
  connect(menu_, &QMenu::aboutToHide, this, [this] {
    if (ShowButton()) Press(false);
  });
}

void TThreadMenuCancelStatusPane::paintEvent(QPaintEvent* event) {
  TBaseThreadCancelStatusPane::paintEvent(event);
  if (!ShowButton()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const int x = width() - kArrowFromRight;
  const int y = height() / 2 - kArrowSize / 2;
  const QPointF arrow[] = {
      {x - kArrowSize + 0.0, y + 0.0}, {x + kArrowSize + 0.0, y + 0.0}, {x + 0.0, y + kArrowSize + 0.0}};
  painter.drawPolygon(arrow, 3);
}

void TThreadMenuCancelStatusPane::ButtonPressed() {
  Press(true);
  // Below the arrow; popup, not exec, so the window's event loop runs on meanwhile.
  menu_->popup(mapToGlobal(QPoint(width() - kArrowFromRight - kArrowSize, height())));
}

}  // namespace gui
