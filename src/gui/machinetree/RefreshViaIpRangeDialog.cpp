#include "gui/machinetree/RefreshViaIpRangeDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/machinetree/DialogParts.h"
#include "gui/widgets/QtText.h"

namespace gui {

RefreshViaIpRangeDialog::RefreshViaIpRangeDialog(const ProviderDomainChoice& choice, base::Dialogs& dialogs,
                                                 QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), boxes_(this, choice) {
  setWindowTitle(QStringLiteral("Enumerate network from IP-Range"));
  setObjectName(QStringLiteral("TRefreshViaIPRangeForm"));
  auto* layout = new QVBoxLayout(this);
  Header(layout, "Enumerate network from IP-Range", "Computers will be added to machine list.");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Provider"), boxes_.provider);
  form->addRow(QStringLiteral("Domain/Workgroup"), boxes_.domain);
  layout->addLayout(form);

  auto* range = new QGroupBox(QStringLiteral("IP Range"));
  rangeGroup_ = range;
  auto* rangeForm = new QFormLayout(range);
  from_ = new IpAddressEdit(QStringLiteral("From"));
  to_ = new IpAddressEdit(QStringLiteral("To"));
  rangeForm->addRow(QStringLiteral("From:"), from_);
  rangeForm->addRow(QStringLiteral("To:"), to_);
  layout->addWidget(range);

  auto* ignore = new QGroupBox(QStringLiteral("IPs to Ignore"));
  ignoreGroup_ = ignore;
  auto* ignoreLayout = new QGridLayout(ignore);
  ignore_ = new IpAddressEdit(QStringLiteral("Ignore"));
  add_ = new QPushButton(QStringLiteral("Add"));
  remove_ = new QPushButton(QStringLiteral("Delete"));
  ignored_ = new QListWidget;
  ignored_->setSortingEnabled(true);
  ignored_->setAccessibleName(QStringLiteral("IPs to Ignore"));
  ignoreLayout->addWidget(ignore_, 0, 0);
  ignoreLayout->addWidget(add_, 0, 1);
  ignoreLayout->addWidget(ignored_, 1, 0);
  ignoreLayout->addWidget(remove_, 1, 1, Qt::AlignTop);
  layout->addWidget(ignore);
  ok_ = OkButton(this, layout);

  connect(add_, &QPushButton::clicked, this, [this] { AddIgnored(); });
  connect(remove_, &QPushButton::clicked, this, [this] {
    delete ignored_->currentItem();
    UpdateStates();
  });
  remove_->setShortcut(QKeySequence::Delete);
  for (IpAddressEdit* edit : {from_, to_, ignore_})
    connect(edit, &IpAddressEdit::changed, this, [this] { UpdateStates(); });
  connect(ignored_, &QListWidget::currentRowChanged, this, [this] { UpdateStates(); });
  connect(boxes_.provider, &QComboBox::currentTextChanged, this, [this] { UpdateStates(); });
  connect(boxes_.domain, &QComboBox::currentTextChanged, this, [this] { UpdateStates(); });
  UpdateStates();
  if (boxes_.Domain().empty())
    boxes_.domain->setFocus();
  else
    from_->FocusFirst();
}

void RefreshViaIpRangeDialog::UpdateStates() {
  const bool filled = boxes_.Filled();
  rangeGroup_->setEnabled(filled);
  ignoreGroup_->setEnabled(filled);
  add_->setEnabled(!ignore_->AllZero());
  remove_->setEnabled(ignored_->currentItem() != nullptr);
  ok_->setEnabled(!from_->AllZero() && !to_->AllZero());
}

bool RefreshViaIpRangeDialog::AddIgnored() {
  const QString text = ToQString(ignore_->Text());
  if (!ignored_->findItems(text, Qt::MatchExactly).isEmpty()) {
    dialogs_.ShowError(kDuplicateIgnoredAddress, {});
    return false;
  }
  ignored_->addItem(text);
  ignore_->Clear();
  ignore_->FocusFirst();
  UpdateStates();
  return true;
}

std::vector<std::string> RefreshViaIpRangeDialog::Ignored() const {
  std::vector<std::string> list;
  for (int i = 0; i < ignored_->count(); ++i) list.push_back(ToStdString(ignored_->item(i)->text()));
  return list;
}

}  // namespace gui
