#include "gui/grids/ColumnDrag.h"

#include <QDataStream>
#include <QDrag>
#include <QIODevice>
#include <QPixmap>
#include <QWidget>

namespace gui {

QMimeData* ColumnMimeData(const ColumnDrag& drag) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << static_cast<quint64>(reinterpret_cast<quintptr>(drag.grid)) << static_cast<quint64>(drag.field)
      << static_cast<quint8>(drag.origin);
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kColumnMimeType), bytes);
  return data;
}

std::optional<ColumnDrag> ReadColumnDrag(const QMimeData* data) {
  const QString type = QString::fromLatin1(kColumnMimeType);
  if (data == nullptr || !data->hasFormat(type)) return std::nullopt;
  QDataStream in(data->data(type));
  quint64 grid = 0;
  quint64 field = 0;
  quint8 origin = 0;
  in >> grid >> field >> origin;
  if (in.status() != QDataStream::Ok || origin > static_cast<quint8>(ColumnOrigin::Selector)) return std::nullopt;
  return ColumnDrag{reinterpret_cast<const void*>(static_cast<quintptr>(grid)), static_cast<size_t>(field),
                    static_cast<ColumnOrigin>(origin)};
}

void StartColumnDrag(QWidget* source, const ColumnDrag& drag, const QPixmap& picture) {
  // Owned by the window: what is dropped may take the source widget away meanwhile.
  auto* run = new QDrag(source->window());
  run->setMimeData(ColumnMimeData(drag));
  if (!picture.isNull()) {
    run->setPixmap(picture);
    run->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
  }
  run->exec(Qt::MoveAction);  // and deleted by Qt afterwards
}

}  // namespace gui
