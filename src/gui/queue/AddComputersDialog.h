#pragma once
// TMachineAddMachinesToMachineQueue, "Add Computer(s)": machines typed by name, one a line,
// into the machine queue. "OK" hands the fields to the queue, which refuses empty fields
// with its message; the dialog then stays open.
#include <QDialog>

#include "queue/MachineQueue.h"

class QComboBox;
class QPlainTextEdit;
class QCheckBox;

namespace gui {

class AddComputersDialog : public QDialog {
  Q_OBJECT

 public:
  AddComputersDialog(queue::MachineQueue& machineQueue, QWidget* parent = nullptr);

  // Empties the names (each opening starts with none) and shows the dialog modally; true
  // when machines were added.
  bool Run();

 public slots:
  void accept() override;

 private:
  queue::MachineQueue& queue_;
  QComboBox* provider_;
  QComboBox* domain_;
  QPlainTextEdit* names_;
  QCheckBox* emptyFirst_;
};

}  // namespace gui
