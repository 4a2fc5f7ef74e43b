#include "gui/toolwindows/FetchedMachinesWindow.h"

#include "discovery/FetchedMachines.h"
#include "gui/grids/TVozDbGrid.h"

namespace gui {

FetchedMachinesWindow::FetchedMachinesWindow(const tables::DataTable& machineData, base::DateTime startTime,
                                             base::Dialogs& dialogs, QWidget* owner)
    : TBaseProcessedMachinesForm(std::make_unique<tables::DataTable>(discovery::FetchedMachinesLayout()),
                                 discovery::FetchedMachinesGridLayout(), dialogs, owner),
      machineData_(machineData),
      startTime_(startTime) {
  setObjectName(QStringLiteral("TMachineFetchedMachinesForm"));
  setWindowTitle(QString::fromUtf8(discovery::kFetchedMachinesCaption));
  SetHeader(discovery::kFetchedMachinesHeader, discovery::kFetchedMachinesSubHeader);
}

void FetchedMachinesWindow::StartProcess() {
  const size_t records = discovery::FillFetchedMachines(Table(), machineData_, startTime_);
  Grid()->Model()->Sync();
  ShowRecordCount(records);
}

}  // namespace gui
