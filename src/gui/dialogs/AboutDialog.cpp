#include "gui/dialogs/AboutDialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include "app/liveupdate/ProgramVersion.h"
#include "gui/widgets/QtText.h"

namespace gui {

AboutDialog::AboutDialog(const QString& networkText, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About"));
  auto* name = new QLabel(QStringLiteral("Quorvane"));
  QFont big = name->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.6);
  name->setFont(big);
  auto* what = new QLabel(QStringLiteral("Scan Product Keys and Other License Codes in Networks"));
  auto* version = new QLabel(QStringLiteral("Version ") + ToQString(app::kRunningVersion));
  auto* network = new QLabel(networkText);
  network->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* widget : {static_cast<QWidget*>(name), static_cast<QWidget*>(what), static_cast<QWidget*>(version),
                          static_cast<QWidget*>(network)})
    layout->addWidget(widget);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

}  // namespace gui
