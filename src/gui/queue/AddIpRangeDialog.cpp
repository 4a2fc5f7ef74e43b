#include "gui/queue/AddIpRangeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

// Four groups of one to three digits separated by dots; a field may be left with less.
QLineEdit* AddressField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,3}){0,3}")), field));
  field->setMaxLength(15);
  return field;
}

}  // namespace

AddIpRangeDialog::AddIpRangeDialog(queue::MachineQueue& machineQueue, QWidget* parent)
    : QDialog(parent),
      queue_(machineQueue),
      from_(AddressField(this)),
      to_(AddressField(this)),
      domain_(new QLineEdit(ToQString(queue::kDefaultRangeDomainText), this)),
      emptyFirst_(new QCheckBox(QStringLiteral("&Empty Machine Queue before Add"), this)) {
  setObjectName(QStringLiteral("MachineAddIPToQueue"));
  setWindowTitle(QStringLiteral("Add IP's Address Range to Machine Queue"));
  from_->setObjectName(QStringLiteral("edIpFrom"));
  to_->setObjectName(QStringLiteral("edIpTo"));
  domain_->setObjectName(QStringLiteral("edDomain"));
  emptyFirst_->setObjectName(QStringLiteral("cbEmptyQueue"));

  auto* form = new QFormLayout;
  auto addRow = [form](const QString& text, QWidget* field) {
    auto* label = new QLabel(text);
    label->setBuddy(field);
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    form->addRow(label, field);
  };
  addRow(QStringLiteral("IP &From:"), from_);
  addRow(QStringLiteral("IP &To:"), to_);
  addRow(QStringLiteral("&Domain (Any name is allowed)"), domain_);
  emptyFirst_->setAccessibleName(QStringLiteral("Empty Machine Queue before Add"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* add = buttons->addButton(QStringLiteral("Add Range"), QDialogButtonBox::AcceptRole);
  add->setObjectName(QStringLiteral("btnAddRange"));
  add->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &AddIpRangeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AddIpRangeDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(emptyFirst_);
  layout->addWidget(buttons);
}

bool AddIpRangeDialog::Run() {
  from_->setFocus();
  return exec() == QDialog::Accepted;
}

void AddIpRangeDialog::accept() {
  queue::AddIpRangeRequest request;
  request.ipFrom = ToStdString(from_->text());
  request.ipTo = ToStdString(to_->text());
  request.domain = ToStdString(domain_->text());
  request.emptyQueueFirst = emptyFirst_->isChecked();
  if (queue_.AddIpRange(request)) QDialog::accept();
}

}  // namespace gui
