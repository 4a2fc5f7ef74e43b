#include "gui/queue/AddComputersDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

AddComputersDialog::AddComputersDialog(queue::MachineQueue& machineQueue, QWidget* parent)
    : QDialog(parent),
      queue_(machineQueue),
      provider_(new QComboBox(this)),
      domain_(new QComboBox(this)),
      names_(new QPlainTextEdit(this)),
      emptyFirst_(new QCheckBox(QStringLiteral("&Empty Machine Queue before Add"), this)) {
  setObjectName(QStringLiteral("MachineAddMachinesToMachineQueue"));
  setWindowTitle(QStringLiteral("Add Computer(s)"));
  provider_->setObjectName(QStringLiteral("cbProvider"));
  provider_->addItem(ToQString(platform::kMicrosoftWindowsNetwork));
  domain_->setObjectName(QStringLiteral("cbDomain"));
  domain_->setEditable(true);
  names_->setObjectName(QStringLiteral("memNames"));
  names_->setTabChangesFocus(true);
  emptyFirst_->setObjectName(QStringLiteral("cbEmptyQueue"));

  auto* form = new QFormLayout;
  auto addRow = [form](const QString& text, QWidget* field) {
    auto* label = new QLabel(text);
    label->setBuddy(field);
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    form->addRow(label, field);
  };
  addRow(QStringLiteral("&Provider:"), provider_);
  addRow(QStringLiteral("&Domain/Workgroup:"), domain_);
  auto* namesLabel = new QLabel(QStringLiteral("Enter &names for the new Machine(s)"));
  namesLabel->setBuddy(names_);
  names_->setAccessibleName(QStringLiteral("Enter names for the new Machine(s)"));
  emptyFirst_->setAccessibleName(QStringLiteral("Empty Machine Queue before Add"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &AddComputersDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AddComputersDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(namesLabel);
  layout->addWidget(names_, 1);
  layout->addWidget(emptyFirst_);
  layout->addWidget(buttons);
  resize(380, 360);
}

bool AddComputersDialog::Run() {
  names_->clear();
  domain_->setFocus();
  return exec() == QDialog::Accepted;
}

void AddComputersDialog::accept() {
  queue::AddComputersRequest request;
  request.provider = ToStdString(provider_->currentText());
  request.domain = ToStdString(domain_->currentText());
  request.names = ToStdString(names_->toPlainText());
  request.emptyQueueFirst = emptyFirst_->isChecked();
  if (queue_.AddComputers(request)) QDialog::accept();
}

}  // namespace gui
