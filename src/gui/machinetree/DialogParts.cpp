#include "gui/machinetree/DialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

QPushButton* OkButton(QDialog* dialog, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons->button(QDialogButtonBox::Ok);
}

void Header(QVBoxLayout* layout, const char* title, const char* subtitle) {
  auto* label =
      new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(QString::fromUtf8(title), QString::fromUtf8(subtitle)));
  layout->addWidget(label);
}

}  // namespace gui
