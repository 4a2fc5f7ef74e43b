#pragma once
// TMachineAddIPToQueue, "Add IP's Address Range to Machine Queue": one queue row per
// address from "IP From:" to "IP To:". "Add Range" hands the fields to the queue, which
// refuses a missing address with its message; the dialog then stays open.
#include <QDialog>

#include "queue/MachineQueue.h"

class QLineEdit;
class QCheckBox;

namespace gui {

class AddIpRangeDialog : public QDialog {
  Q_OBJECT

 public:
  AddIpRangeDialog(queue::MachineQueue& machineQueue, QWidget* parent = nullptr);

  // Shows the dialog modally; true when the range was added.
  bool Run();

 public slots:
  void accept() override;

 private:
  queue::MachineQueue& queue_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLineEdit* domain_;
  QCheckBox* emptyFirst_;
};

}  // namespace gui
