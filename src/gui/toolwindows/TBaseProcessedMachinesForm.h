#pragma once
// The frame of the tool windows: a header band, a grid over the window's own table, a bottom
// row ending in "Close", and a status bar of the record pane (a cancel button while the
// worker runs), the progress bar and the message pane; the "&File" menu saves, prints and
// previews the grid. The window owns at most one worker (app::TBaseProcessThread) at a time.
//
// A derived window puts its own controls above the grid (Body()) and its buttons left of
// "Close" (Buttons()), supplies StartProcess (run once each time the window is shown) and
// starts its worker with StartWorker. While a worker runs, closing asks "Stop process?".
#include <QDialog>
#include <memory>
#include <string_view>
#include <vector>

#include "app/TBaseProcessThread.h"
#include "tables/DataTable.h"
#include "tables/GridLayout.h"

class QAction;
class QBoxLayout;
class QProgressBar;
class QTimer;
class QPushButton;

namespace app {
class ResultWindowSave;
}

namespace base {
class Dialogs;
}

namespace gui {

class QtUiQueue;
struct Printout;
class TCustomDrawStatusPane;
class TThreadCancelStatusPane;
class TVozDbGrid;

inline constexpr char kStopProcessQuestion[] = "Stop process?";

class TBaseProcessedMachinesForm : public QDialog {
  Q_OBJECT

 public:
  // The window shows `table` (which it owns) as `layout` says; `owner` is the window it is
  // centred on.
  TBaseProcessedMachinesForm(std::unique_ptr<tables::DataTable> table, tables::GridLayout layout,
                             base::Dialogs& dialogs, QWidget* owner);
  ~TBaseProcessedMachinesForm() override;

  tables::DataTable& Table() { return *table_; }
  TVozDbGrid* Grid() const { return grid_; }
  TThreadCancelStatusPane* RecordPane() const { return recordPane_; }
  QProgressBar* ProgressBar() const { return progress_; }
  TCustomDrawStatusPane* MessagePane() const { return message_; }
  QPushButton* CloseButton() const { return close_; }
  bool WorkerRuns() const { return worker_ != nullptr; }

  // The posts of a worker started by this window (MsgProgress, MsgMachineActivity,
  // MsgWorkerDone), for StartWorker.
  app::ProcessWindowMessages Messages();
  base::UiQueue& Ui();

 protected:
  // Header texts and picture.
  void SetHeader(std::string_view title, std::string_view subtitle);
  // Where a derived window adds its controls (above the grid) and buttons (left of "Close").
  QBoxLayout* Body() const { return body_; }
  QBoxLayout* Buttons() const { return buttons_; }
  // "%d Records" in the record pane.
  void ShowRecordCount(size_t records);

  virtual void ProcessFinished();
  virtual void StartProcess() = 0;
  // Closing while a worker runs: asks, stops, waits; true when the window must stay open.
  virtual bool AskStopProcess();
  virtual void SetBusy(bool busy);
  virtual void StopProcess();

  // Takes the worker (made with Messages()) and starts it; the record pane shows its button.
  void StartWorker(std::unique_ptr<app::TBaseProcessThread> worker);
  app::TBaseProcessThread* Worker() const { return worker_.get(); }
  // Stops whatever worker still runs without hearing from it again, and waits for its thread.
  // The frame's destructor does it; a derived window whose worker uses the derived window's
  // own members does it first in its own destructor.
  void AbandonWorker();

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape and "Close" go through the close question too

 private:
  void BuildMenu(QBoxLayout* layout);
  void BuildStatusBar(QBoxLayout* layout);
  void MsgProgress(int percent);
  void MsgMachineActivity(const std::string& text);
  void MsgWorkerDone();
  void MsgAfterShow();
  // Waits for `worker` to end while the tasks it posts to this thread still run.
  void WaitForWorker(const std::shared_ptr<app::TBaseProcessThread>& worker);
  // Frees the ended workers whose threads have finished.
  void FreeEnded();
  // The hourglass and the file items follow the worker and the save at work.
  void ShowBusy();
  void SaveAs();
  // The grid as printed: the window's caption over its columns and rows as shown.
  Printout GridPrintout() const;
  void Print();
  void PrintPreview();

  std::unique_ptr<tables::DataTable> table_;
  base::Dialogs& dialogs_;
  QtUiQueue* ui_;
  QWidget* header_ = nullptr;
  TVozDbGrid* grid_ = nullptr;
  QBoxLayout* body_ = nullptr;
  QBoxLayout* buttons_ = nullptr;
  QPushButton* close_ = nullptr;
  TThreadCancelStatusPane* recordPane_ = nullptr;
  QProgressBar* progress_ = nullptr;
  TCustomDrawStatusPane* message_ = nullptr;
  QAction* saveAs_ = nullptr;
  QAction* print_ = nullptr;
  QAction* preview_ = nullptr;
  std::unique_ptr<app::ResultWindowSave> save_;
  bool busy_ = false;
  bool closeWhenSaved_ = false;  // a close asked for while the file was written
  bool afterShowPending_ = false;
  // Workers whose end has arrived, freed once their threads have run their end events.
  std::vector<std::shared_ptr<app::TBaseProcessThread>> ended_;
  QTimer* freeEnded_ = nullptr;
  // A confirmed close waits for the worker: further closes are ignored meanwhile.
  bool waiting_ = false;
  std::shared_ptr<app::TBaseProcessThread> worker_;  // shared: a wait keeps it while MsgWorkerDone frees it
};

}  // namespace gui
