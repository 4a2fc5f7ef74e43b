#pragma once
// The advanced export dialog over a table or a result list: the format, the columns to
// write (a check list), a header row on or off, the target file (typed or chosen with
// "&Browse...") and "open the file when done" where a desktop can open it. "&Export" writes
// the file on a worker with its progress shown and "&Stop" at hand; an error shows in the
// dialog, which closes once the file is written.
#include <QDialog>

#include "app/export/AdvancedExport.h"
#include "app/export/ExportTools.h"
#include "base/Dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gui {

// Whether the desktop can open a file for the user (not on the offscreen platform).
bool DesktopCanOpenFiles();

class AdvancedExportDialog : public QDialog {
  Q_OBJECT

 public:
  // `tools` and `dialogs` must outlive the dialog.
  AdvancedExportDialog(app::AdvancedExport request, app::ExportTools& tools, base::Dialogs& dialogs,
                       QWidget* parent = nullptr);

  const app::AdvancedExport& Request() const { return request_; }

  // Closing while the file is written stops it; the dialog closes when the worker has let go.
  void reject() override;

 private:
  void Browse();
  void Export();
  void Progressed(int percent);
  void Ended(const app::JobEnd& end);
  void SetBusy(bool busy);
  void ShowError(const QString& text);

  app::AdvancedExport request_;
  app::ExportTools& tools_;
  base::Dialogs& dialogs_;
  QComboBox* format_;
  QListWidget* columns_;
  QCheckBox* headerRow_;
  QLineEdit* file_;
  QPushButton* browse_;
  QCheckBox* openWhenDone_;
  QProgressBar* progress_;
  QLabel* error_;
  QPushButton* export_;
  QPushButton* stop_;
  QPushButton* close_;
  bool running_ = false;
  bool closeWhenEnded_ = false;
};

}  // namespace gui
