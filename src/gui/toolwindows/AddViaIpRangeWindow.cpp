#include "gui/toolwindows/AddViaIpRangeWindow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/HostNameSearchThread.h"
#include "discovery/FoundMachines.h"
#include "gui/widgets/IpAddressEdit.h"
#include "tables/DataTable.h"

namespace gui {
namespace {

// Provider, domain and machine, as the window's table holds them.
tables::GridLayout FoundMachinesGrid() {
  const tables::TableLayout table = discovery::FoundMachinesLayout();
  tables::GridLayout layout;
  for (size_t field = 1; field < table.fields.size(); ++field)
    layout.columns.push_back({field, table.fields[field].Caption(), 180});
  return layout;
}

}  // namespace

AddViaIpRangeWindow::AddViaIpRangeWindow(const ProviderDomainChoice& choice, platform::Resolver& resolver,
                                         base::Dialogs& dialogs, QWidget* owner, std::chrono::milliseconds endPause)
    : TBaseProcessedMachinesForm(std::make_unique<tables::DataTable>(discovery::FoundMachinesLayout()),
                                 FoundMachinesGrid(), dialogs, owner),
      resolver_(resolver),
      endPause_(endPause),
      boxes_(this, choice),
      from_(new IpAddressEdit(QStringLiteral("From"))),
      to_(new IpAddressEdit(QStringLiteral("To"))),
      range_(new QWidget),
      getHostNames_(new QPushButton(QString::fromUtf8(discovery::kGetHostNames))),
      ok_(new QPushButton(QStringLiteral("OK"))) {
  setObjectName(QStringLiteral("TMachineAddMachinesViaIPRangeForm"));
  setWindowTitle(QString::fromUtf8(discovery::kAddViaIpRangeCaption));
  SetHeader(discovery::kAddViaIpRangeHeader, discovery::kAddViaIpRangeSubHeader);

  auto* names = new QFormLayout;
  names->addRow(QStringLiteral("Provider"), boxes_.provider);
  names->addRow(QStringLiteral("Domain/Workgroup"), boxes_.domain);
  Body()->addLayout(names);
  auto* range = new QHBoxLayout(range_);
  range->setContentsMargins(0, 0, 0, 0);
  range->addWidget(new QLabel(QStringLiteral("From:")));
  range->addWidget(from_);
  range->addSpacing(6);
  range->addWidget(new QLabel(QStringLiteral("To:")));
  range->addWidget(to_);
  range->addStretch(1);
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(range_, 1);
  getHostNames_->setObjectName(QStringLiteral("btnGetHostNames"));
  rangeRow->addWidget(getHostNames_);
  Body()->addLayout(rangeRow);

  ok_->setObjectName(QStringLiteral("btnOK"));
  Buttons()->addWidget(ok_);
  ok_->setEnabled(false);

  connect(getHostNames_, &QPushButton::clicked, this, &AddViaIpRangeWindow::GetHostNames);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  for (IpAddressEdit* edit : {from_, to_}) connect(edit, &IpAddressEdit::changed, this, [this] { UpdateStates(); });
  connect(boxes_.provider, &QComboBox::currentTextChanged, this, [this] { UpdateStates(); });
  connect(boxes_.domain, &QComboBox::currentTextChanged, this, [this] { UpdateStates(); });
  UpdateStates();
}

// A worker still running is stopped and waited for by the frame.
AddViaIpRangeWindow::~AddViaIpRangeWindow() = default;

void AddViaIpRangeWindow::UpdateStates() {
  range_->setEnabled(boxes_.Filled());
  getHostNames_->setEnabled(!busy_ && !from_->AllZero() && !to_->AllZero());
}

void AddViaIpRangeWindow::StartProcess() {
  if (boxes_.Domain().empty())
    boxes_.domain->setFocus();
  else
    from_->FocusFirst();
}

void AddViaIpRangeWindow::SetBusy(bool busy) {
  TBaseProcessedMachinesForm::SetBusy(busy);
  busy_ = busy;
  if (busy) ok_->setEnabled(false);
  UpdateStates();
}

void AddViaIpRangeWindow::ProcessFinished() {
  TBaseProcessedMachinesForm::ProcessFinished();
  ShowRecordCount(Table().RowCount());
  ok_->setEnabled(!Table().IsEmpty());
}

void AddViaIpRangeWindow::GetHostNames() {
  if (WorkerRuns()) return;
  Table().Empty();
  ShowRecordCount(0);
  SetBusy(true);
  discovery::HostNameSearch search{from_->Text(), to_->Text(), boxes_.Provider(), boxes_.Domain()};
  auto worker = std::make_unique<app::HostNameSearchThread>(Ui(), Messages(), resolver_, std::move(search), Table(),
                                                            endPause_);
  worker->SetOnTerminate([this] { ProcessFinished(); });
  StartWorker(std::move(worker));
}

}  // namespace gui
