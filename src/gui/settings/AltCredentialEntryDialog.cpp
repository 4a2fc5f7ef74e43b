#include "gui/settings/AltCredentialEntryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

AltCredentialEntryDialog::AltCredentialEntryDialog(app::AltCredentialEntryEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setObjectName(QStringLiteral("AltCredentialEntryDialog"));
  setWindowTitle(ToQString(app::kAltCredentialEntryDialogCaption));
  setAccessibleName(windowTitle());

  const app::AltCredentialFields& initial = editor.Initial();
  const auto makeEdit = [this](const char* name, const std::string& text, int maxChars) {
    auto* edit = new QLineEdit(ToQString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxChars);
    return edit;
  };
  domain_ = makeEdit("edDomain", initial.domain, queue::kAltDomainChars);
  description_ = makeEdit("edDescription", initial.description, queue::kAltDescriptionChars);
  userName_ = makeEdit("edUserName", initial.userName, queue::kAltUserNameChars);
  password_ = makeEdit("edPassword", initial.password, 32767);
  password_->setEchoMode(QLineEdit::Password);

  auto* grid = new QGridLayout;
  const auto addRow = [this, grid](int row, const char* caption, QLineEdit* edit) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(edit);
    edit->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1String("* ")));
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return label;
  };
  QLabel* domainLabel = addRow(0, "* Domain/Workgroup", domain_);
  addRow(1, "Description", description_);
  addRow(2, "* UserName", userName_);
  addRow(3, "* Password", password_);
  // The domain of a credential being edited stays as it is.
  domain_->setEnabled(!editor.Editing());
  domainLabel->setEnabled(!editor.Editing());

  ok_ = new QPushButton(ToQString(editor.ConfirmCaption()), this);
  ok_->setObjectName(QStringLiteral("btnOK"));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &AltCredentialEntryDialog::Confirm);

  connect(domain_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = ToQString(app::AltCredentialEntryEditor::DomainAsTyped(ToStdString(text)));
    if (upper != text) {
      const int cursor = domain_->cursorPosition();
      domain_->setText(upper);
      domain_->setCursorPosition(cursor);
    }
  });
  const auto refreshOk = [this] { ok_->setEnabled(app::AltCredentialEntryEditor::CanConfirm(Fields())); };
  for (QLineEdit* edit : {domain_, userName_, password_}) connect(edit, &QLineEdit::textChanged, this, refreshOk);
  refreshOk();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 0);
  body->addLayout(grid);
  body->addSpacing(8);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->addWidget(
      MakeWindowHeader(app::kAltCredentialEntryDialogHeader, app::kAltCredentialEntryDialogSubHeader, this));
  layout->addLayout(body);
  setMinimumWidth(420);
  (editor.Editing() ? description_ : domain_)->setFocus();
}

app::AltCredentialFields AltCredentialEntryDialog::Fields() const {
  return {ToStdString(domain_->text()), ToStdString(description_->text()), ToStdString(userName_->text()),
          ToStdString(password_->text())};
}

void AltCredentialEntryDialog::Confirm() {
  const auto focus = editor_.Confirm(Fields());
  if (!focus) {
    accept();
    return;
  }
  switch (*focus) {
    case app::AltCredentialField::Domain:
      domain_->setFocus();
      break;
    case app::AltCredentialField::UserName:
      userName_->setFocus();
      break;
    case app::AltCredentialField::Password:
      password_->setFocus();
      break;
  }
}

}  // namespace gui
