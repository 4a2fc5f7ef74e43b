#include "gui/machinetree/EditBasicDataDialog.h"

#include <QDateEdit>
#include <algorithm>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "discovery/MachineData.h"
#include "gui/widgets/QtText.h"

namespace gui {
namespace {

struct EditorField {
  const char* label;
  discovery::MachineField field;
};
constexpr EditorField kBasicFields[] = {
    {"IP Address", discovery::mfIPAddress},
    {"Product ID", discovery::mfProductID},
    {"OS-Version", discovery::mfOSVersion},
    {"Time Of Day", discovery::mfTimeOfDay},
    {"Computer Serial", discovery::mfBIOSSerialNumber},
    {"Service Pack", discovery::mfServicePack},
    {"Install Date", discovery::mfInstallDate},
    {"Build Number", discovery::mfBuildNumber},
    {"OS Type", discovery::mfOSType},
    {"Scan Date", discovery::mfScanDate},
    {"Current Users", discovery::mfCurrentUsers},
    {"Processor", discovery::mfProcessor},
    {"Computer Product Info", discovery::mfComputerSystemProductName},
    {"Total Physical Memory", discovery::mfPhysicalMemory},
    {"Monitor Type", discovery::mfMonitorType},
};

QDate ToQDate(base::DateTime value) {
  const base::CivilTime civil = base::ToCivil(value);
  return QDate(civil.year, civil.month, civil.day);
}

}  // namespace

EditBasicDataDialog::EditBasicDataDialog(tables::DataTable& table, int32_t id, QWidget* parent)
    : QDialog(parent), table_(table), record_(table.EditRecord(id)) {
  setWindowTitle(QStringLiteral("Edit Basic Data"));
  setObjectName(QStringLiteral("TMachineEditExtraDataForm"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("<b>Manage Computer Basic Data</b><br>"
                                "Add or edit computer basic data from scan results.")));
  tabs_ = new QTabWidget;
  auto* basic = new QWidget;
  auto* form = new QFormLayout(basic);
  tabs_->addTab(basic, QStringLiteral("Basic"));
  apps_ = new QPlainTextEdit;
  apps_->setAccessibleName(QStringLiteral("Installed Applications"));
  apps_->setLineWrapMode(QPlainTextEdit::NoWrap);
  tabs_->addTab(apps_, QStringLiteral("Installed Applications"));
  layout->addWidget(tabs_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  ok_->setEnabled(false);
  if (!record_) return;

  const auto& fields = table_.Fields();
  for (const EditorField& e : kBasicFields) {
    const tables::Value& value = record_->Get(e.field);
    const tables::FieldType type = fields[e.field].type;
    // Only facts that were collected can be edited.
    const bool has = !value.IsNull() && !(value.Kind() == tables::ValueKind::Text && value.AsText().empty());
    QWidget* editor = nullptr;
    if (e.field == discovery::mfInstallDate || e.field == discovery::mfScanDate) {
      auto* date = new QDateEdit;
      date->setCalendarPopup(true);
      if (has) date->setDate(ToQDate(value.AsDate()));
      connect(date, &QDateEdit::dateChanged, this, [this, binding = bindings_.size()] { Edited(binding); });
      editor = date;
    } else {
      auto* line = new QLineEdit(ToQString(tables::ValueText(tables::ValueRef(value), type)));
      if (type == tables::FieldType::String) line->setMaxLength(fields[e.field].size);
      // Wide enough for what it holds (within reason), so that a fact reads whole at the
      // dialog's first size.
      line->setMinimumWidth(std::min(line->fontMetrics().horizontalAdvance(line->text()) + 16, 640));
      connect(line, &QLineEdit::textEdited, this, [this, binding = bindings_.size()] { Edited(binding); });
      editor = line;
    }
    editor->setObjectName(ToQString(fields[e.field].name));
    editor->setAccessibleName(QString::fromUtf8(e.label));
    editor->setEnabled(has);
    form->addRow(QString::fromUtf8(e.label), editor);
    bindings_.push_back({e.field, editor});
  }
  apps_->setPlainText(ToQString(record_->Get(discovery::mfInstalledApps).AsText()));
  apps_->setReadOnly(record_->Get(discovery::mfInstalledApps).IsNull());
  connect(apps_, &QPlainTextEdit::textChanged, this, [this] {
    appsChanged_ = true;
    Edited(bindings_.size());
  });
  tabs_->setCurrentIndex(0);
}

QWidget* EditBasicDataDialog::Editor(const char* field) const { return findChild<QWidget*>(QString::fromUtf8(field)); }

void EditBasicDataDialog::Edited(size_t binding) {
  if (binding < bindings_.size()) bindings_[binding].changed = true;
  editing_ = true;
  ok_->setEnabled(true);
}

void EditBasicDataDialog::accept() {
  if (!record_ || !editing_) return;
  const auto& fields = table_.Fields();
  for (const Binding& b : bindings_) {
    if (!b.editor->isEnabled() || !b.changed) continue;
    if (auto* date = qobject_cast<QDateEdit*>(b.editor)) {
      // The editor shows the day only: the stored time of day stays.
      const QDate d = date->date();
      base::CivilTime civil = base::ToCivil(record_->Get(b.field).AsDate());
      civil.year = d.year();
      civil.month = d.month();
      civil.day = d.day();
      record_->Set(b.field, tables::Value(base::MakeDateTime(civil)));
      continue;
    }
    const QString text = static_cast<QLineEdit*>(b.editor)->text();
    const std::optional<tables::Value> value = tables::ValueFromText(ToStdString(text), fields[b.field].type);
    if (!value) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("'%1' is not a valid value for %2").arg(text, b.editor->accessibleName()));
      b.editor->setFocus();
      return;
    }
    record_->Set(b.field, *value);
  }
  if (!apps_->isReadOnly() && appsChanged_) record_->Set(discovery::mfInstalledApps, tables::Value(ToStdString(apps_->toPlainText())));
  table_.Post(*record_);
  QDialog::accept();
}

}  // namespace gui
