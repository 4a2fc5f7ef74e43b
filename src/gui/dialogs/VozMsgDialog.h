#pragma once
// TVozMsgDialog: the standard message dialog, built anew for each message. Icon left of
// the text, the kind's buttons centred below; Enter presses the focused button, Escape the
// cancelling one, Ctrl+C copies the dialog as text.
#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "base/StandardDialog.h"

class QPushButton;

namespace gui {

class VozMsgDialog : public QDialog {
  Q_OBJECT

 public:
  VozMsgDialog(base::StandardDialogKind kind, std::string_view message, std::string_view title, QWidget* owner);

  // Shows the dialog modally; the index of the pressed button in the kind's order (the
  // cancelling button when the dialog was closed otherwise).
  size_t Run();

  // What Ctrl+C puts on the clipboard.
  QString CopyText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  base::StandardDialogStyle style_;
  std::string caption_;
  std::string message_;
  std::vector<QPushButton*> buttons_;
  size_t pressed_;
};

}  // namespace gui
