#include "gui/machinetree/ActiveMachinesDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/UserPrefs.h"
#include "discovery/FoundMachines.h"
#include "gui/widgets/QtText.h"
#include "platform/Clock.h"

namespace gui {
namespace {

constexpr int kMinPingTimeout = 10;
constexpr int kMaxPingTimeout = 300;

}  // namespace

ActiveMachinesDialog::ActiveMachinesDialog(std::vector<std::string> machines, platform::Icmp& icmp,
                                           platform::Resolver& resolver, base::UiQueue& ui, app::UserPrefs* prefs,
                                           QWidget* parent)
    : QDialog(parent),
      icmp_(icmp),
      resolver_(resolver),
      prefs_(prefs),
      machines_(discovery::ActiveMachinesLayout()),
      walk_(ui, platform::SystemClock(), discovery::kDialogThreadEndPause),
      list_(new QTreeWidget),
      timeout_(new QSpinBox),
      ping_(new QPushButton),
      ok_(new QPushButton(QStringLiteral("OK"))),
      cancel_(new QPushButton(QStringLiteral("Cancel"))) {
  setWindowTitle(QStringLiteral("Add Active Machines To Queue"));
  setObjectName(QStringLiteral("TAddActiveMachinesToQueueForm"));
  int32_t id = 0;
  for (const std::string& machine : machines)
    machines_.Append({{"ID", id++}, {"Active", false}, {"MachineName", machine}});
  list_->setColumnCount(1);
  list_->setHeaderLabels({QStringLiteral("Machine Name")});
  list_->setRootIsDecorated(false);
  list_->setAccessibleName(QStringLiteral("Machines"));
  timeout_->setRange(kMinPingTimeout, kMaxPingTimeout);
  timeout_->setSuffix(QStringLiteral(" ms"));
  timeout_->setAccessibleName(QStringLiteral("Time out"));
  timeout_->setValue(prefs_ != nullptr ? prefs_->PingTimeout() : app::kDefaultPingTimeout);
  connect(timeout_, &QSpinBox::editingFinished, this, [this] {
    if (prefs_ != nullptr) prefs_->SetPingTimeout(timeout_->value());
  });
  ping_->setObjectName(QStringLiteral("btnPing"));
  connect(ping_, &QPushButton::clicked, this, [this] {
    if (walk_.Running())
      walk_.Stop();
    else
      StartPinging();
  });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Time out")));
  row->addWidget(timeout_);
  row->addStretch(1);
  row->addWidget(ping_);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  layout->addLayout(row);
  refresh_.setInterval(100);
  connect(&refresh_, &QTimer::timeout, this, &ActiveMachinesDialog::ShowRows);
  ShowRows();
  StartPinging();
}

void ActiveMachinesDialog::ShowRows() {
  const QIcon active = style()->standardIcon(QStyle::SP_DialogApplyButton);
  const std::vector<tables::Row> rows = machines_.Rows();
  if (list_->topLevelItemCount() != static_cast<int>(rows.size())) {
    list_->clear();
    for (const tables::Row& row : rows) list_->addTopLevelItem(new QTreeWidgetItem({ToQString(row.Text(2))}));
  }
  for (size_t i = 0; i < rows.size(); ++i)
    list_->topLevelItem(static_cast<int>(i))->setIcon(0, rows[i].Bool(1) ? active : QIcon());
}

void ActiveMachinesDialog::StartPinging() {
  const std::chrono::milliseconds timeout{timeout_->value()};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ok_->setEnabled(false);
  cancel_->setEnabled(false);
  ping_->setText(QString::fromUtf8(kStopPinging));
  QPalette red = ping_->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  ping_->setPalette(red);
  refresh_.start();
  walk_.Start(
      [this, timeout](const std::function<bool()>& stop) {
        discovery::PingInactiveMachines(icmp_, resolver_, machines_, timeout, stop);
      },
      [this] { Ended(); });
}

void ActiveMachinesDialog::Ended() {
  refresh_.stop();
  ShowRows();
  ok_->setEnabled(!ActiveMachines().empty());
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  ping_->setText(QString::fromUtf8(kPingAgain));
  ping_->setPalette(QApplication::palette(ping_));
  cancel_->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

std::vector<std::string> ActiveMachinesDialog::ActiveMachines() const {
  std::vector<std::string> names;
  for (const tables::Row& row : machines_.Rows())
    if (row.Bool(1)) names.emplace_back(row.Text(2));
  return names;
}

}  // namespace gui
