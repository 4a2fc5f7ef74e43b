#include "gui/widgets/WindowHeader.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

QWidget* MakeWindowHeader(std::string_view title, std::string_view subtitle, QWidget* parent) {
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

  auto* layout = new QVBoxLayout(band);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(2);
  layout->addWidget(heading);
  layout->addWidget(line);
  return band;
}

}  // namespace gui
