#include "gui/machinetree/AddMachinesDialog.h"

#include <QChar>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/machinetree/DialogParts.h"
#include "gui/widgets/QtText.h"

namespace gui {

AddMachinesDialog::AddMachinesDialog(const ProviderDomainChoice& choice, QWidget* parent)
    : QDialog(parent), boxes_(this, choice), memo_(new QPlainTextEdit) {
  setWindowTitle(QStringLiteral("Add Computer(s)"));
  setObjectName(QStringLiteral("TMachineAddMachinesForm"));
  auto* layout = new QVBoxLayout(this);
  Header(layout, "Add computers manually", "Computers will be added to machine list.");
  layout->addWidget(new QLabel(QStringLiteral("Enter names for the new Machine(s)")));
  memo_->setAccessibleName(QStringLiteral("Enter names for the new Machine(s)"));
  layout->addWidget(memo_, 1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Provider"), boxes_.provider);
  form->addRow(QStringLiteral("Domain/Workgroup"), boxes_.domain);
  layout->addLayout(form);
  ok_ = OkButton(this, layout);
  auto update = [this] { ok_->setEnabled(!memo_->toPlainText().trimmed().isEmpty() && boxes_.Filled()); };
  connect(memo_, &QPlainTextEdit::textChanged, this, [this, update] {
    // Letters a to z become capitals as they are typed.
    const QString text = memo_->toPlainText();
    QString upper = text;
    for (QChar& c : upper)
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
    if (upper != text) {
      const int position = memo_->textCursor().position();
      memo_->setPlainText(upper);
      QTextCursor cursor = memo_->textCursor();
      cursor.setPosition(position);
      memo_->setTextCursor(cursor);
    }
    update();
  });
  connect(boxes_.provider, &QComboBox::currentTextChanged, this, update);
  connect(boxes_.domain, &QComboBox::currentTextChanged, this, update);
  update();
  if (boxes_.Domain().empty())
    boxes_.domain->setFocus();
  else
    memo_->setFocus();
}

std::string AddMachinesDialog::Names() const { return ToStdString(memo_->toPlainText()); }

}  // namespace gui
