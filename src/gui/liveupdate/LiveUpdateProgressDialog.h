#pragma once
// The small modal window shown while the check for updates runs. "Cancel" (and Escape or
// the close box) asks the check to stop; the window closes when the check has ended, which
// its owner says with Finish.
#include <QDialog>

class QLabel;
class QPushButton;

namespace gui {

class LiveUpdateProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LiveUpdateProgressDialog(QWidget* parent = nullptr);

  // The check has ended: the window closes.
  void Finish();

 signals:
  void cancelRequested();

 protected:
  void reject() override;  // Escape and the close box cancel; the window waits for the end

 private:
  QLabel* text_;
  QPushButton* cancel_;
};

}  // namespace gui
