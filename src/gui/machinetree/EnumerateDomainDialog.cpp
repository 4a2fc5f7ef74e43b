#include "gui/machinetree/EnumerateDomainDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/machinetree/DialogParts.h"

namespace gui {

EnumerateDomainDialog::EnumerateDomainDialog(const ProviderDomainChoice& choice, QWidget* parent)
    : QDialog(parent), boxes_(this, choice) {
  setWindowTitle(QStringLiteral("Enumerate Domain"));
  setObjectName(QStringLiteral("TRefreshSpecificDomainForm"));
  auto* layout = new QVBoxLayout(this);
  Header(layout, "Enumerate Domain", "Fetch computers from specific domain.");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Provider"), boxes_.provider);
  form->addRow(QStringLiteral("Domain/Workgroup"), boxes_.domain);
  layout->addLayout(form);
  ok_ = OkButton(this, layout);
  auto update = [this] { ok_->setEnabled(boxes_.Filled()); };
  connect(boxes_.provider, &QComboBox::currentTextChanged, this, update);
  connect(boxes_.domain, &QComboBox::currentTextChanged, this, update);
  update();
  boxes_.domain->setFocus();
}

}  // namespace gui
