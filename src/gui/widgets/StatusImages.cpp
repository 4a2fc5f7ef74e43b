#include "gui/widgets/StatusImages.h"

#include <QPainter>
#include <QPixmap>

namespace gui {

namespace {

constexpr int kSize = 16;

// A filled circle with a mark drawn in white: a tick, a cross or a question mark.
enum class Mark { Tick, Cross, Question };

QIcon Draw(QColor fill, Mark mark) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(fill.darker(130));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1.5, 1.5, kSize - 3, kSize - 3));
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  switch (mark) {
    case Mark::Tick: {
      const QPointF tick[] = {{4.5, 8.5}, {7.0, 11.0}, {11.5, 5.5}};
      painter.drawPolyline(tick, 3);
      break;
    }
    case Mark::Cross:
      painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
      painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
      break;
    case Mark::Question: {
      QFont font = painter.font();
      font.setBold(true);
      font.setPixelSize(11);
      painter.setFont(font);
      painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
  }
  return QIcon(pixmap);
}

}  // namespace

QIcon StatusImage(int32_t imageIndex) {
  static const QIcon online = Draw(QColor(0x2e, 0x9e, 0x3e), Mark::Tick);
  static const QIcon offline = Draw(QColor(0xd0, 0x30, 0x30), Mark::Cross);
  static const QIcon unknown = Draw(QColor(0x90, 0x90, 0x90), Mark::Question);
  switch (imageIndex) {
    case 0:
      return online;
    case 1:
      return offline;
    case 2:
      return unknown;
    default:
      return {};
  }
}

QIcon ResultImage(int imageIndex) { return StatusImage(imageIndex == 0 ? 0 : 1); }

}  // namespace gui
