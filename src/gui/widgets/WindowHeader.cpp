#include "gui/widgets/WindowHeader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

QWidget* MakeWindowHeader(std::string_view title, std::string_view subtitle, QWidget* parent, const QIcon& picture) {
  auto* band = new QFrame(parent);
  band->setObjectName(QStringLiteral("pnlHeader"));
  band->setAutoFillBackground(true);
  band->setBackgroundRole(QPalette::Base);
  band->setFrameShape(QFrame::StyledPanel);

  auto* heading = new QLabel(ToQString(title), band);
  heading->setObjectName(QStringLiteral("lblHeader"));
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  heading->setFont(bold);

  auto* line = new QLabel(ToQString(subtitle), band);
  line->setObjectName(QStringLiteral("lblSubHeader"));
  line->setWordWrap(true);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(heading);
  texts->addWidget(line);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->addLayout(texts, 1);
  if (!picture.isNull()) {
    auto* image = new QLabel(band);
    image->setObjectName(QStringLiteral("imgHeader"));
    image->setPixmap(picture.pixmap(32, 32));
    layout->addWidget(image);
  }
  return band;
}

}  // namespace gui
