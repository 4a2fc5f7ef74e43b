#pragma once
// "Fetched Machines": the machines a fetch of the machine tree wrote, listed when the fetch
// ends — every machine record written since the fetch started, by provider, domain and
// machine — with the frame's saving, printing and closing.
#include "base/DateTime.h"
#include "gui/toolwindows/TBaseProcessedMachinesForm.h"

namespace gui {

class FetchedMachinesWindow final : public TBaseProcessedMachinesForm {
  Q_OBJECT

 public:
  // `machineData` (the machine tree's table) must outlive the window.
  FetchedMachinesWindow(const tables::DataTable& machineData, base::DateTime startTime, base::Dialogs& dialogs,
                        QWidget* owner);

 protected:
  // Reads the list from the machine table (in memory, at once) and shows its count.
  void StartProcess() override;

 private:
  const tables::DataTable& machineData_;
  base::DateTime startTime_;
};

}  // namespace gui
