#include "gui/widgets/CustomDrawStatusPane.h"

#include <QPainter>
#include <utility>

namespace gui {

namespace {

const QString kRedOpen = QStringLiteral("<RED>");
const QString kRedClose = QStringLiteral("</RED>");
constexpr int kMaxTextAfterRed = 255;
constexpr int kCaptionOffset = 2;  // the frame's width and the pane's own margin

}  // namespace

CaptionPieces SplitRedMarkup(const QString& caption) {
  const qsizetype open = caption.indexOf(kRedOpen);
  if (open < 0) return {caption, {}, {}};
  CaptionPieces pieces;
  pieces.before = caption.left(open);
  const qsizetype redStart = open + kRedOpen.size();
  const qsizetype close = caption.indexOf(kRedClose, redStart);
  if (close < 0) {
    pieces.red = caption.mid(redStart);
    return pieces;
  }
  pieces.red = caption.mid(redStart, close - redStart);
  pieces.after = caption.mid(close + kRedClose.size(), kMaxTextAfterRed);
  return pieces;
}

QString PlainCaption(const QString& caption) {
  const CaptionPieces pieces = SplitRedMarkup(caption);
  return pieces.before + pieces.red + pieces.after;
}

TCustomDrawStatusPane::TCustomDrawStatusPane(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAccessibleName(QStringLiteral("Messages"));
}

void TCustomDrawStatusPane::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  setAccessibleDescription(PlainCaption(caption));
  update();
}

QSize TCustomDrawStatusPane::sizeHint() const {
  return {fontMetrics().horizontalAdvance(PlainCaption(caption_)) + 2 * kCaptionOffset + 2, fontMetrics().height() + 6};
}

QSize TCustomDrawStatusPane::minimumSizeHint() const { return {20, fontMetrics().height() + 6}; }

void TCustomDrawStatusPane::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect area = contentsRect();
  painter.setClipRect(area);
  // Centred on the height of "Pp", so captions with and without descenders sit alike.
  const QFontMetrics metrics = fontMetrics();
  const int textHeight = metrics.boundingRect(QStringLiteral("Pp")).height();
  const int baseline = area.top() + (area.height() - textHeight) / 2 + metrics.ascent();
  const int left = area.left() + kCaptionOffset + 1;
  const CaptionPieces pieces = SplitRedMarkup(caption_);

  if (!isEnabled()) {
    const QString whole = pieces.before + pieces.red + pieces.after;
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(left + 1, baseline + 1, whole);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(left, baseline, whole);
    return;
  }
  int x = left;
  const QColor plain = palette().color(QPalette::WindowText);
  const std::pair<const QString*, QColor> parts[] = {
      {&pieces.before, plain}, {&pieces.red, QColor(Qt::red)}, {&pieces.after, plain}};
  for (const auto& [text, colour] : parts) {
    if (text->isEmpty()) continue;
    painter.setPen(colour);
    painter.drawText(x, baseline, *text);
    x += metrics.horizontalAdvance(*text);
  }
}

}  // namespace gui
