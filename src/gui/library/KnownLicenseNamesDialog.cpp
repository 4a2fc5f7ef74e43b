#include "gui/library/KnownLicenseNamesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

constexpr char kCaption[] = "Scan Registry for Known License Names";
constexpr char kSubtitle[] = "Check or uncheck your known license names you want to scan.";
constexpr char kNote[] =
    "The program will try to search the entire machine registry and try to find all values that match\r\n"
    "your scanning criteria. You can edit existing list by your own before execute scan process.";
constexpr char kDurationNote[] = "Please note, this custom scan can take several hours to scan on a large network.";

}  // namespace

KnownLicenseNamesDialog::KnownLicenseNamesDialog(base::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      localMachine_(new QCheckBox(QStringLiteral("Scan HKEY_&LOCAL_MACHINE"), this)),
      currentUser_(new QCheckBox(QStringLiteral("Scan HKEY_&CURRENT_USER"), this)) {
  setObjectName(QStringLiteral("MachineScanKnownLicenseNames"));
  setWindowTitle(QString::fromUtf8(kCaption));

  auto* title = new QLabel(QString::fromUtf8(kCaption));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* subtitle = new QLabel(QString::fromUtf8(kSubtitle));
  auto* note = new QLabel(MessageLines(kNote));
  note->setWordWrap(true);

  const scan::KnownLicenseNamesRules defaults;
  auto* rulesBox = new QGroupBox(QStringLiteral("Rules"), this);
  auto* grid = new QGridLayout(rulesBox);
  for (size_t i = 0; i < scan::kKnownLicenseNameRuleCount; ++i) {
    const int row = static_cast<int>(i);
    const QString number = QString::number(row + 1);
    ruleFlags_[i] = new QCheckBox(QStringLiteral("Scan this rule"), rulesBox);
    ruleFlags_[i]->setObjectName(QStringLiteral("cbRule") + number);
    ruleFlags_[i]->setAccessibleName(QStringLiteral("Scan rule ") + number);
    ruleFlags_[i]->setChecked(defaults.rules[i].scan);
    patterns_[i] = new QLineEdit(ToQString(defaults.rules[i].pattern), rulesBox);
    patterns_[i]->setObjectName(QStringLiteral("edRule") + number);
    patterns_[i]->setAccessibleName(QStringLiteral("Pattern of rule ") + number);
    grid->addWidget(new QLabel(QStringLiteral("Rule ") + number + QStringLiteral(":")), row, 0);
    grid->addWidget(patterns_[i], row, 1);
    grid->addWidget(ruleFlags_[i], row, 2);
  }
  localMachine_->setObjectName(QStringLiteral("cbScanHKLM"));
  currentUser_->setObjectName(QStringLiteral("cbScanHKCU"));
  localMachine_->setChecked(defaults.scanLocalMachine);
  currentUser_->setChecked(defaults.scanCurrentUser);
  auto* rootsBox = new QGroupBox(QStringLiteral("Root keys"), this);
  auto* roots = new QVBoxLayout(rootsBox);
  roots->addWidget(localMachine_);
  roots->addWidget(currentUser_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* scanButton = buttons->addButton(QStringLiteral("Scan"), QDialogButtonBox::AcceptRole);
  scanButton->setObjectName(QStringLiteral("btnScan"));
  scanButton->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &KnownLicenseNamesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &KnownLicenseNamesDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(subtitle);
  layout->addWidget(note);
  layout->addWidget(rulesBox);
  layout->addWidget(rootsBox);
  layout->addWidget(new QLabel(QString::fromUtf8(kDurationNote)));
  layout->addWidget(buttons);
}

scan::KnownLicenseNamesRules KnownLicenseNamesDialog::Rules() const {
  scan::KnownLicenseNamesRules rules;
  for (size_t i = 0; i < scan::kKnownLicenseNameRuleCount; ++i) {
    rules.rules[i].pattern = ToStdString(patterns_[i]->text());
    rules.rules[i].scan = ruleFlags_[i]->isChecked();
  }
  rules.scanLocalMachine = localMachine_->isChecked();
  rules.scanCurrentUser = currentUser_->isChecked();
  return rules;
}

std::optional<scan::KnownLicenseNamesRules> KnownLicenseNamesDialog::Run() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Rules();
}

void KnownLicenseNamesDialog::accept() {
  if (const auto refusal = scan::CheckKnownLicenseNamesRules(Rules())) {
    dialogs_.ShowError(refusal->message, refusal->title);
    return;
  }
  QDialog::accept();
}

}  // namespace gui
