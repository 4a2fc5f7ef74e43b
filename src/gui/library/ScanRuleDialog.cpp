#include "gui/library/ScanRuleDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

namespace {

// The label above its field, as the library's dialogs lay them out.
void AddField(QVBoxLayout* layout, std::string_view caption, QWidget* field) {
  auto* label = new QLabel(ToQString(caption));
  label->setBuddy(field);
  field->setAccessibleName(ToQString(caption));
  layout->addWidget(label);
  layout->addWidget(field);
}

}  // namespace

ScanRuleDialog::ScanRuleDialog(app::ScanRuleEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  const app::RuleTableTexts& texts = editor.Texts();
  setObjectName(QStringLiteral("MachineAddScanRule"));
  setWindowTitle(ToQString(texts.dialogCaption));
  setAccessibleName(windowTitle());

  const scan::ScanRule& initial = editor.Initial();
  name_ = new QLineEdit(ToQString(initial.name), this);
  name_->setObjectName(QStringLiteral("edName"));
  name_->setMaxLength(255);
  key_ = new QLineEdit(ToQString(initial.registryKey), this);
  key_->setObjectName(QStringLiteral("edRegistryKey"));
  key_->setMaxLength(500);
  valueName_ = new QLineEdit(ToQString(initial.registryName), this);
  valueName_->setObjectName(QStringLiteral("edRegistryName"));
  valueName_->setMaxLength(255);
  root_ = new QComboBox(this);
  root_->setObjectName(QStringLiteral("cbRootKey"));
  for (std::string_view root : app::kRuleRootKeys) root_->addItem(ToQString(root));
  // A root that came from a file and is none of the two stays as it is unless changed.
  int current = root_->findText(ToQString(initial.rootKey));
  if (current < 0) {
    root_->addItem(ToQString(initial.rootKey));
    current = root_->count() - 1;
  }
  root_->setCurrentIndex(current);

  auto* fields = new QVBoxLayout;
  AddField(fields, texts.nameLabel, name_);
  AddField(fields, texts.keyLabel, key_);
  AddField(fields, texts.valueNameLabel, valueName_);
  AddField(fields, texts.rootLabel, root_);

  auto* confirm = new QPushButton(ToQString(editor.ConfirmCaption()), this);
  confirm->setObjectName(QStringLiteral("btnOK"));
  confirm->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(confirm, &QPushButton::clicked, this, [this] {
    const scan::ScanRule rule{ToStdString(name_->text()), ToStdString(key_->text()), ToStdString(valueName_->text()),
                              ToStdString(root_->currentText())};
    if (editor_.Confirm(rule)) accept();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(confirm);
  buttons->addWidget(cancel);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 0);
  body->addLayout(fields);
  body->addSpacing(8);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->addWidget(MakeWindowHeader(texts.dialogCaption, texts.dialogHeader, this));
  layout->addLayout(body);
  setMinimumWidth(460);
  name_->setFocus();
}

}  // namespace gui
