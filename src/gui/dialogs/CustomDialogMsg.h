#pragma once
// TFrmCustomDialogMsg ("&OK") and TFrmCustomDialogMsgYesNo ("&Yes"/"&No"): the two custom
// dialog windows, made once and reused for every message. Each showing sizes the window to
// its number of text lines, shows one of four icons and offers or hides the check box
// "&Do not show dialog again" (which keeps its state between showings unless it is offered).
#include <QDialog>
#include <array>

#include "base/Dialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace gui {

class CustomDialogMsg : public QDialog {
  Q_OBJECT

 public:
  CustomDialogMsg(bool yesNo, QWidget* parent = nullptr);

  // Shows `request` modally, centred on `owner` when there is one.
  base::CustomDialogResult Present(const base::CustomDialogRequest& request, QWidget* owner);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Prepare(const base::CustomDialogRequest& request);
  void Press(base::CustomButton button);

  bool yesNo_;
  QLabel* message_;
  std::array<QLabel*, 4> icons_{};
  QCheckBox* showDialog_;
  QPushButton* first_;         // "&OK" or "&Yes"
  QPushButton* no_ = nullptr;  // "&No"
  base::CustomButton pressed_ = base::CustomButton::Closed;
};

}  // namespace gui
