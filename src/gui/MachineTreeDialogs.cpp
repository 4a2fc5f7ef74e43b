#include "gui/MachineTreeDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/QtText.h"
#include "gui/WindowHeader.h"
#include "tables/OptionsTable.h"

namespace gui {
namespace {

QPushButton* OkButton(QDialog* dialog, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons->button(QDialogButtonBox::Ok);
}

void Header(QVBoxLayout* layout, const char* title, const char* subtitle) {
  auto* label = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(QString::fromUtf8(title), QString::fromUtf8(subtitle)));
  layout->addWidget(label);
}

// Letters typed into the domain box become capitals.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

IpAddressEdit::IpAddressEdit(const QString& accessibleName, QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (size_t i = 0; i < segments_.size(); ++i) {
    auto* segment = new QLineEdit(QStringLiteral("0"));
    segment->setValidator(new QIntValidator(0, 255, segment));
    segment->setMaxLength(3);
    segment->setFixedWidth(40);
    segment->setAlignment(Qt::AlignRight);
    segment->setAccessibleName(accessibleName + QStringLiteral(" part %1").arg(i + 1));
    segment->installEventFilter(this);
    connect(segment, &QLineEdit::textChanged, this, &IpAddressEdit::changed);
    layout->addWidget(segment);
    if (i + 1 < segments_.size()) layout->addWidget(new QLabel(QStringLiteral(".")));
    segments_[i] = segment;
  }
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    for (size_t i = 0; i < segments_.size(); ++i) {
      if (watched != segments_[i]) continue;
      if (key->text() == QStringLiteral(".")) {
        if (i + 1 < segments_.size()) {
          segments_[i + 1]->setFocus();
          segments_[i + 1]->selectAll();
        }
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::string IpAddressEdit::Text() const {
  std::string text;
  for (size_t i = 0; i < segments_.size(); ++i)
    text += (i ? "." : "") + std::to_string(segments_[i]->text().toInt());
  return text;
}

bool IpAddressEdit::AllZero() const {
  return std::all_of(segments_.begin(), segments_.end(), [](QLineEdit* s) { return s->text().toInt() == 0; });
}

void IpAddressEdit::Clear() {
  for (QLineEdit* s : segments_) s->setText(QStringLiteral("0"));
}

void IpAddressEdit::FocusFirst() { segments_[0]->setFocus(); }

ProviderDomainBoxes::ProviderDomainBoxes(QWidget* parent, const ProviderDomainChoice& choice)
    : provider(new QComboBox(parent)), domain(new QComboBox(parent)) {
  provider->setEditable(true);
  domain->setEditable(true);
  provider->setAccessibleName(QStringLiteral("Provider"));
  domain->setAccessibleName(QStringLiteral("Domain/Workgroup"));
  domain->lineEdit()->setValidator(new UpperCaseValidator(domain));
  for (const std::string& p : choice.providers) provider->addItem(ToQString(p));
  for (const std::string& d : choice.domains) domain->addItem(ToQString(d));
  if (choice.provider.empty()) {
    if (provider->findText(ToQString(choice.defaultProvider)) < 0) provider->addItem(ToQString(choice.defaultProvider));
    provider->setCurrentText(ToQString(choice.defaultProvider));
  } else {
    provider->setCurrentText(ToQString(choice.provider));
  }
  domain->setCurrentText(ToQString(choice.domain));
}

std::string ProviderDomainBoxes::Provider() const { return ToStdString(provider->currentText().trimmed()); }
std::string ProviderDomainBoxes::Domain() const { return ToStdString(domain->currentText().trimmed()); }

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
  for (IpAddressEdit* edit : {from_, to_, ignore_}) connect(edit, &IpAddressEdit::changed, this, [this] { UpdateStates(); });
  connect(ignored_, &QListWidget::currentRowChanged, this, [this] { UpdateStates(); });
  connect(boxes_.provider, &QComboBox::currentTextChanged, this, [this] { UpdateStates(); });
  connect(boxes_.domain, &QComboBox::currentTextChanged, this, [this] { UpdateStates(); });
  UpdateStates();
  if (boxes_.Domain().empty()) boxes_.domain->setFocus();
  else from_->FocusFirst();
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
  auto update = [this] {
    ok_->setEnabled(!memo_->toPlainText().trimmed().isEmpty() && boxes_.Filled());
  };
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
  if (boxes_.Domain().empty()) boxes_.domain->setFocus();
  else memo_->setFocus();
}

std::string AddMachinesDialog::Names() const { return ToStdString(memo_->toPlainText()); }

FetchDateDialog::FetchDateDialog(const QString& caption, QDate today, QWidget* parent)
    : QDialog(parent), today_(today), date_(new QDateEdit(today.addDays(-30))) {
  setWindowTitle(caption);
  setObjectName(QStringLiteral("TMachineFetchFromDateForm"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Scan Dates earlier than:")));
  date_->setMaximumDate(today);
  date_->setCalendarPopup(true);
  date_->setAccessibleName(QStringLiteral("Scan Dates earlier than:"));
  row->addWidget(date_);
  layout->addLayout(row);
  OkButton(this, layout);
}

int FetchDateDialog::Days() const { return static_cast<int>(date_->date().daysTo(today_)); }

DataCollectionOptionsDialog::DataCollectionOptionsDialog(uint32_t options, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Data Collection Options"));
  setObjectName(QStringLiteral("DataCollectionOptions"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Facts collected about each machine when the machine tree is scanned:")));
  auto* grid = new QGridLayout;
  const auto fields = tables::OptionsLayout().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    auto* box = new QCheckBox(ToQString(fields[i].Caption()));
    box->setObjectName(ToQString(fields[i].name));
    box->setChecked((options >> (i + 1) & 1u) != 0);
    grid->addWidget(box, static_cast<int>(i % 9), static_cast<int>(i / 9));
    boxes_.push_back(box);
  }
  layout->addLayout(grid);
  OkButton(this, layout);
}

uint32_t DataCollectionOptionsDialog::Options() const {
  uint32_t options = 1;
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) options |= 1u << (i + 1);
  return options;
}

}  // namespace gui
