#include "gui/toolwindows/TBaseProcessedMachinesForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ResultWindowSave.h"
#include "app/export/GridExport.h"
#include "base/Dialogs.h"
#include "base/Format.h"
#include "discovery/FetchedMachines.h"
#include "gui/QtUiQueue.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/printing/Printout.h"
#include "gui/widgets/CommandGuard.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/TThreadCancelStatusPane.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

namespace {

constexpr int kClientWidth = 576;
constexpr int kClientHeight = 414;
constexpr int kHeaderHeight = 57;
constexpr int kRecordPaneWidth = 92;
constexpr int kProgressWidth = 150;
// How long one round of serving the window thread waits for a task at most.
constexpr int kServeSliceMs = 10;

QAction* AddItem(QMenu* menu, const char* text, const char* name) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

TBaseProcessedMachinesForm::TBaseProcessedMachinesForm(std::unique_ptr<tables::DataTable> table,
                                                       tables::GridLayout layout, base::Dialogs& dialogs,
                                                       QWidget* owner)
    : QDialog(owner), table_(std::move(table)), dialogs_(dialogs), ui_(new QtUiQueue(this)) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  resize(kClientWidth, kClientHeight);

  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  BuildMenu(frame);

  header_ = MakeWindowHeader({}, {}, this, style()->standardIcon(QStyle::SP_ComputerIcon));
  header_->setFixedHeight(kHeaderHeight);
  frame->addWidget(header_);

  auto* content = new QVBoxLayout;
  content->setContentsMargins(6, 6, 6, 6);
  body_ = new QVBoxLayout;
  content->addLayout(body_);
  auto* model = new TableModel(*table_, ColumnsOf(layout));
  grid_ = new TVozDbGrid(model, std::move(layout), {.sortable = true, .groupable = false});
  grid_->setObjectName(QStringLiteral("dxDBGrid1"));
  grid_->setAccessibleName(QStringLiteral("Machines"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setStretchLastSection(true);  // the columns fill the width
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->FollowTable();  // the worker writes the table meanwhile
  content->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  buttons_ = new QHBoxLayout;
  bottom->addLayout(buttons_);
  close_ = new QPushButton(QStringLiteral("Close"));
  close_->setObjectName(QStringLiteral("btnClose"));
  close_->setAutoDefault(false);
  connect(close_, &QPushButton::clicked, this, &TBaseProcessedMachinesForm::reject);
  bottom->addWidget(close_);
  content->addLayout(bottom);
  frame->addLayout(content, 1);

  BuildStatusBar(frame);

  freeEnded_ = new QTimer(this);
  freeEnded_->setInterval(kServeSliceMs);
  connect(freeEnded_, &QTimer::timeout, this, &TBaseProcessedMachinesForm::FreeEnded);

  save_ = std::make_unique<app::ResultWindowSave>(*ui_, dialogs_);
  save_->SetEvents({[this] { ShowBusy(); },
                    [this] {
                      ShowBusy();
                      // After the error box, if one shows.
                      if (closeWhenSaved_)
                        QMetaObject::invokeMethod(this, &TBaseProcessedMachinesForm::reject, Qt::QueuedConnection);
                      closeWhenSaved_ = false;
                    }});
  connect(saveAs_, &QAction::triggered, this, &TBaseProcessedMachinesForm::SaveAs);
  connect(print_, &QAction::triggered, this, &TBaseProcessedMachinesForm::Print);
  connect(preview_, &QAction::triggered, this, &TBaseProcessedMachinesForm::PrintPreview);
}

TBaseProcessedMachinesForm::~TBaseProcessedMachinesForm() {
  AbandonWorker();
  // The grid reads the table: it goes first.
  delete grid_;
  grid_ = nullptr;
}

void TBaseProcessedMachinesForm::AbandonWorker() {
  // Nothing more reaches the window, and the threads end before what they use goes.
  if (worker_) worker_->Abandon();
  worker_.reset();
  ended_.clear();
}

void TBaseProcessedMachinesForm::BuildMenu(QBoxLayout* layout) {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu"));
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mmnFile"));
  saveAs_ = AddItem(file, "Save &As...", "mniSaveAs");
  file->addSeparator();
  print_ = AddItem(file, "&Print...", "mniPrint");
  preview_ = AddItem(file, "P&rint Preview", "mniPrintPreview");
  file->addSeparator();
  QAction* close = AddItem(file, "&Close", "mniClose");
  connect(close, &QAction::triggered, this, &TBaseProcessedMachinesForm::reject);
  layout->setMenuBar(bar);
}

void TBaseProcessedMachinesForm::BuildStatusBar(QBoxLayout* layout) {
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(2, 0, 2, 2);
  bar->setSpacing(2);
  recordPane_ = new TThreadCancelStatusPane(this);
  recordPane_->setObjectName(QStringLiteral("StatusCancelPane"));
  recordPane_->setAccessibleName(QStringLiteral("Records"));
  recordPane_->setFixedWidth(kRecordPaneWidth);
  recordPane_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ShowRecordCount(0);
  connect(recordPane_, &TThreadCancelStatusPane::buttonClicked, this, [this] {
    StopProcess();
    message_->SetCaption({});
  });
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("RzProgressBar"));
  progress_->setAccessibleName(QStringLiteral("Progress"));
  progress_->setFixedWidth(kProgressWidth);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  message_ = new TCustomDrawStatusPane(this);
  message_->setObjectName(QStringLiteral("StatusPane"));
  bar->addWidget(recordPane_);
  bar->addWidget(progress_);
  bar->addWidget(message_, 1);
  layout->addLayout(bar);
}

app::ProcessWindowMessages TBaseProcessedMachinesForm::Messages() {
  return {[this](int percent) { MsgProgress(percent); },
          [this](const std::string& text) { MsgMachineActivity(text); }, [this] { MsgWorkerDone(); }};
}

base::UiQueue& TBaseProcessedMachinesForm::Ui() { return *ui_; }

void TBaseProcessedMachinesForm::SetHeader(std::string_view title, std::string_view subtitle) {
  if (auto* label = header_->findChild<QLabel*>(QStringLiteral("lblHeader"))) label->setText(ToQString(title));
  if (auto* label = header_->findChild<QLabel*>(QStringLiteral("lblSubHeader"))) label->setText(ToQString(subtitle));
}

void TBaseProcessedMachinesForm::ShowRecordCount(size_t records) {
  recordPane_->SetCaption(ToQString(base::Format(discovery::kRecordsCount, static_cast<int>(records))));
}

void TBaseProcessedMachinesForm::ProcessFinished() {
  SetBusy(false);
  QMetaObject::invokeMethod(this, [this] { MsgProgress(0); }, Qt::QueuedConnection);
  grid_->clearSelection();
  recordPane_->SetShowButton(false);
  message_->SetCaption({});
}

bool TBaseProcessedMachinesForm::AskStopProcess() {
  if (!worker_) return false;
  if (!dialogs_.ConfirmYesNo(kStopProcessQuestion, {})) return true;
  // Its end arrived while the question showed: the window stays, now idle.
  if (!worker_) return true;
  std::shared_ptr<app::TBaseProcessThread> worker = worker_;
  worker->Terminate();
  waiting_ = true;
  WaitForWorker(worker);
  waiting_ = false;
  return false;
}

void TBaseProcessedMachinesForm::SetBusy(bool busy) {
  busy_ = busy;
  ShowBusy();
}

void TBaseProcessedMachinesForm::ShowBusy() {
  const bool busy = busy_ || save_->Busy();
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
  for (QAction* action : {saveAs_, print_, preview_}) action->setEnabled(!busy);
}

void TBaseProcessedMachinesForm::StopProcess() {
  if (worker_) worker_->Terminate();
}

void TBaseProcessedMachinesForm::StartWorker(std::unique_ptr<app::TBaseProcessThread> worker) {
  worker_ = std::move(worker);
  recordPane_->SetShowButton(true);
  worker_->Start();
}

void TBaseProcessedMachinesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored from the task bar is not shown anew.
  if (event->spontaneous() || afterShowPending_) return;
  afterShowPending_ = true;
  // Queued behind what is pending, so the window is up before the work starts.
  QMetaObject::invokeMethod(this, &TBaseProcessedMachinesForm::MsgAfterShow, Qt::QueuedConnection);
}

void TBaseProcessedMachinesForm::closeEvent(QCloseEvent* event) {
  if (waiting_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);  // asks through reject()
}

void TBaseProcessedMachinesForm::reject() {
  if (waiting_ || AskStopProcess()) return;
  // The file being written is finished first; the window closes at its end.
  if (save_->Busy()) {
    closeWhenSaved_ = true;
    return;
  }
  QDialog::reject();
}

void TBaseProcessedMachinesForm::MsgProgress(int percent) {
  percent &= 0xFFFF;
  progress_->setValue(percent);
  progress_->setTextVisible(percent != 0);
}

void TBaseProcessedMachinesForm::MsgMachineActivity(const std::string& text) {
  message_->SetCaption(ToQString(text));
}

void TBaseProcessedMachinesForm::MsgWorkerDone() {
  std::shared_ptr<app::TBaseProcessThread> ended = std::move(worker_);
  if (!ended) return;
  // Its thread still runs its end event, which is queued behind this message: waiting for it
  // here would run that event inside this one. It is freed once its thread has finished (a
  // close that waits for it meanwhile holds a reference of its own).
  ended_.push_back(std::move(ended));
  freeEnded_->start();
}

void TBaseProcessedMachinesForm::FreeEnded() {
  std::erase_if(ended_, [](const std::shared_ptr<app::TBaseProcessThread>& ended) { return ended->Finished(); });
  if (ended_.empty()) freeEnded_->stop();
}

void TBaseProcessedMachinesForm::MsgAfterShow() {
  afterShowPending_ = false;
  if (isVisible()) StartProcess();
}

void TBaseProcessedMachinesForm::SaveAs() { save_->SaveAs(*table_, grid_->Layout()); }

Printout TBaseProcessedMachinesForm::GridPrintout() const {
  // The rows as the grid shows them now, whenever the pages are filled.
  return {windowTitle(), [fields = table_->Fields(), rows = table_->Filtered(), layout = grid_->Layout()](
                             app::ExportWriter& pages) { app::ExportGrid(fields, rows, layout, {}, pages); }};
}

void TBaseProcessedMachinesForm::Print() {
  RunCommand(dialogs_, [this] { PrintWithDialog(this, GridPrintout()); });
}

void TBaseProcessedMachinesForm::PrintPreview() {
  RunCommand(dialogs_, [this] { ShowPrintPreview(this, GridPrintout()); });
}

void TBaseProcessedMachinesForm::WaitForWorker(const std::shared_ptr<app::TBaseProcessThread>& worker) {
  // The thread's last posts (its end, its end event) run meanwhile, delivered here whatever
  // this wait runs inside (a nested loop does not deliver the posts already queued when the
  // event it runs in began). The user's input waits, so no command starts inside the wait.
  worker->WaitFor([this] {
    QCoreApplication::sendPostedEvents(ui_, QEvent::MetaCall);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kServeSliceMs);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  });
}

}  // namespace gui
