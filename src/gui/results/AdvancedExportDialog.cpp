#include "gui/results/AdvancedExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

namespace {

constexpr char kCaption[] = "Export Advanced";
constexpr char kHeader[] = "Export Advanced";
constexpr char kSubHeader[] = "Choose the format, the columns and the file to export to.";
constexpr char kRowsToExport[] = "%1 rows to export";

}  // namespace

bool DesktopCanOpenFiles() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

AdvancedExportDialog::AdvancedExportDialog(app::AdvancedExport request, app::ExportTools& tools, base::Dialogs& dialogs,
                                           QWidget* parent)
    : QDialog(parent),
      request_(std::move(request)),
      tools_(tools),
      dialogs_(dialogs),
      format_(new QComboBox),
      columns_(new QListWidget),
      headerRow_(new QCheckBox(QStringLiteral("Write a &header row of the column captions"))),
      file_(new QLineEdit),
      browse_(new QPushButton(QStringLiteral("&Browse..."))),
      openWhenDone_(new QCheckBox(QStringLiteral("&Open the file when done"))),
      progress_(new QProgressBar),
      error_(new QLabel),
      export_(new QPushButton(QStringLiteral("&Export"))),
      stop_(new QPushButton(QStringLiteral("&Stop"))),
      close_(new QPushButton(QStringLiteral("&Close"))) {
  setObjectName(QStringLiteral("AdvancedExportDialog"));
  setWindowTitle(QString::fromUtf8(kCaption));
  format_->setObjectName(QStringLiteral("cbFormat"));
  columns_->setObjectName(QStringLiteral("lbColumns"));
  headerRow_->setObjectName(QStringLiteral("cbHeaderRow"));
  file_->setObjectName(QStringLiteral("edFile"));
  browse_->setObjectName(QStringLiteral("btnBrowse"));
  openWhenDone_->setObjectName(QStringLiteral("cbOpenWhenDone"));
  progress_->setObjectName(QStringLiteral("pbExport"));
  error_->setObjectName(QStringLiteral("lblError"));
  export_->setObjectName(QStringLiteral("btnExport"));
  stop_->setObjectName(QStringLiteral("btnStop"));
  close_->setObjectName(QStringLiteral("btnClose"));

  for (const app::ExportFormatInfo& info : app::AdvancedExportFormats()) {
    format_->addItem(ToQString(info.description), static_cast<int>(info.format));
    if (info.format == request_.Format()) format_->setCurrentIndex(format_->count() - 1);
  }
  for (size_t i = 0; i < request_.Columns().size(); ++i) {
    auto* item = new QListWidgetItem(ToQString(request_.Columns()[i]), columns_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(request_.IsChosen(i) ? Qt::Checked : Qt::Unchecked);
  }
  headerRow_->setChecked(request_.HeaderRow());
  file_->setText(PathText(request_.Target()));
  // Where nothing can open the file, the choice is not offered.
  const bool canOpen = DesktopCanOpenFiles();
  openWhenDone_->setEnabled(canOpen);
  openWhenDone_->setChecked(canOpen && request_.OpenWhenDone());
  progress_->setRange(0, 100);
  progress_->setValue(0);
  error_->setStyleSheet(QStringLiteral("color: red"));
  error_->setWordWrap(true);
  error_->setTextFormat(Qt::PlainText);
  error_->hide();
  stop_->setEnabled(false);
  export_->setDefault(true);

  connect(format_, &QComboBox::currentIndexChanged, this, [this] {
    request_.SetFormat(static_cast<app::ExportFormat>(format_->currentData().toInt()));
    // The typed name follows the format's extension.
    file_->setText(PathText(request_.Target()));
  });
  connect(columns_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    request_.Choose(static_cast<size_t>(columns_->row(item)), item->checkState() == Qt::Checked);
  });
  connect(headerRow_, &QCheckBox::toggled, this, [this](bool on) { request_.SetHeaderRow(on); });
  connect(file_, &QLineEdit::textChanged, this, [this](const QString& text) { request_.SetTarget(ToPath(text)); });
  connect(openWhenDone_, &QCheckBox::toggled, this, [this](bool on) { request_.SetOpenWhenDone(on); });
  connect(browse_, &QPushButton::clicked, this, &AdvancedExportDialog::Browse);
  connect(export_, &QPushButton::clicked, this, &AdvancedExportDialog::Export);
  connect(stop_, &QPushButton::clicked, this, [this] { tools_.Stop(); });
  connect(close_, &QPushButton::clicked, this, &AdvancedExportDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Format:"), format_);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse_);
  auto* fileLabel = new QLabel(QStringLiteral("&File:"));
  fileLabel->setBuddy(file_);
  form->addRow(fileLabel, fileRow);
  auto* rows = new QLabel(QString::fromUtf8(kRowsToExport).arg(request_.RowCount()));
  rows->setObjectName(QStringLiteral("lblRows"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {export_, stop_, close_}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeWindowHeader(kHeader, kSubHeader, this));
  layout->addLayout(form);
  auto* columnsLabel = new QLabel(QStringLiteral("C&olumns:"));
  columnsLabel->setBuddy(columns_);
  layout->addWidget(columnsLabel);
  layout->addWidget(columns_, 1);
  layout->addWidget(headerRow_);
  layout->addWidget(openWhenDone_);
  layout->addWidget(rows);
  layout->addWidget(progress_);
  layout->addWidget(error_);
  layout->addLayout(buttons);
  resize(480, 460);
}

void AdvancedExportDialog::Browse() {
  if (const std::optional<std::filesystem::path> chosen = dialogs_.SaveFile(request_.TargetDialog()))
    file_->setText(PathText(base::WithDefaultExtension(*chosen, app::InfoOf(request_.Format()).extension)));
}

void AdvancedExportDialog::Export() {
  if (running_) return;
  if (const std::optional<std::string> problem = request_.Problem()) {
    ShowError(ToQString(*problem));
    return;
  }
  ShowError({});
  // The dialog may be gone by the time the worker reports: what it hears then is dropped.
  QPointer<AdvancedExportDialog> self(this);
  const bool started = tools_.RunAdvanced(
      request_,
      [self](int percent) {
        if (AdvancedExportDialog* dialog = self.data()) dialog->Progressed(percent);
      },
      [self](const app::JobEnd& end) {
        if (AdvancedExportDialog* dialog = self.data()) dialog->Ended(end);
      });
  if (!started) {
    ShowError(QString::fromUtf8(app::kExportAtWork));
    return;
  }
  SetBusy(true);
}

void AdvancedExportDialog::Progressed(int percent) { progress_->setValue(percent); }

void AdvancedExportDialog::Ended(const app::JobEnd& end) {
  SetBusy(false);
  if (closeWhenEnded_) {
    QDialog::reject();
    return;
  }
  switch (end.kind) {
    case app::JobEnd::Kind::Done:
      progress_->setValue(100);
      if (request_.OpenWhenDone() && DesktopCanOpenFiles())
        QDesktopServices::openUrl(QUrl::fromLocalFile(PathText(request_.File())));
      accept();
      break;
    case app::JobEnd::Kind::Failed:
      progress_->setValue(0);
      ShowError(ToQString(end.error));
      break;
    case app::JobEnd::Kind::Stopped:
      progress_->setValue(0);
      break;
  }
}

void AdvancedExportDialog::reject() {
  if (!running_) {
    QDialog::reject();
    return;
  }
  closeWhenEnded_ = true;
  tools_.Stop();
}

void AdvancedExportDialog::SetBusy(bool busy) {
  running_ = busy;
  for (QWidget* control :
       {static_cast<QWidget*>(format_), static_cast<QWidget*>(columns_), static_cast<QWidget*>(headerRow_),
        static_cast<QWidget*>(file_), static_cast<QWidget*>(browse_), static_cast<QWidget*>(export_)})
    control->setEnabled(!busy);
  openWhenDone_->setEnabled(!busy && DesktopCanOpenFiles());
  stop_->setEnabled(busy);
}

void AdvancedExportDialog::ShowError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

}  // namespace gui
