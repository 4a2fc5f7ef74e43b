#include "gui/widgets/TBaseThreadCancelStatusPane.h"

#include <QFrame>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QSize>
#include <QTimer>
#include <QWidget>

namespace gui {

namespace {

constexpr int kBlinkMs = 500;

}  // namespace

TBaseThreadCancelStatusPane::TBaseThreadCancelStatusPane(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  blink_.setInterval(kBlinkMs);
  connect(&blink_, &QTimer::timeout, this, [this] {
    blinkRed_ = !blinkRed_;
    update();
  });
}

void TBaseThreadCancelStatusPane::SetCaption(const QString& caption) {
  caption_ = caption;
  if (!showButton_) setAccessibleDescription(caption);
  update();
}

void TBaseThreadCancelStatusPane::SetAlignment(Qt::Alignment alignment) {
  (showButton_ ? savedAlignment_ : alignment_) = alignment;
  update();
}

QString TBaseThreadCancelStatusPane::ShownCaption() const {
  return showButton_ ? QString::fromUtf8(kCancelCaption) : caption_;
}

void TBaseThreadCancelStatusPane::SetShowButton(bool show) {
  if (show == showButton_) return;
  showButton_ = show;
  if (show) {
    savedFrame_ = frameStyle();
    savedAlignment_ = alignment_;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    alignment_ = Qt::AlignCenter;
    blink_.start();
    setCursor(Qt::ArrowCursor);  // the normal arrow over the button, whatever the window shows
    setAccessibleDescription(QString::fromUtf8(kCancelCaption));
  } else {
    setFrameStyle(savedFrame_);
    alignment_ = savedAlignment_;
    blink_.stop();
    blinkRed_ = false;
    setEnabled(true);
    unsetCursor();
    setAccessibleDescription(caption_);
  }
  update();
}

QSize TBaseThreadCancelStatusPane::sizeHint() const {
  return {fontMetrics().horizontalAdvance(ShownCaption()) + 24, fontMetrics().height() + 6};
}

void TBaseThreadCancelStatusPane::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (blinkRed_ && isEnabled()) painter.fillRect(rect(), Qt::red);
  painter.end();
  QFrame::paintEvent(event);
  QPainter text(this);
  text.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  text.drawText(contentsRect().adjusted(3, 0, -3, 0), static_cast<int>(alignment_), ShownCaption());
}

void TBaseThreadCancelStatusPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return QFrame::mousePressEvent(event);
  if (showButton_) {
    ButtonPressed();
    return;
  }
  emit clicked();
}

void TBaseThreadCancelStatusPane::mouseReleaseEvent(QMouseEvent* event) {
  if (showButton_ && frameShadow() == QFrame::Sunken) Press(false);
  QFrame::mouseReleaseEvent(event);
}

void TBaseThreadCancelStatusPane::hideEvent(QHideEvent* event) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setEnabled(true);
  QFrame::hideEvent(event);
}

void TBaseThreadCancelStatusPane::Press(bool pressed) { setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised); }

}  // namespace gui
