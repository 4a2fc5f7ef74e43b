#include "gui/queue/ConnectionStatusDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {
namespace {

constexpr char kCaption[] = "Remote Host - Connection Status";
constexpr char kSubHeader[] = "Check the connection to every computer of the machine queue.";
constexpr char kHelp[] =
    "The connection status check tries three things on each computer of the machine queue:\r"
    "  1. a ping response,\r"
    "  2. a connection to the HKLM registry key,\r"
    "  3. a connection to the ADMIN$ file share.\r"
    "All three must pass before any action can be performed against a remote computer.";
constexpr char kPingGroup[] = "Ping";
constexpr char kPingResponseTime[] = "Ping response time in seconds:";
constexpr char kDisableMachineQueue[] = "Disable machine queue while the connection status check is in progress";
constexpr char kAltCredentialsText[] =
    "You can create and assign a different alternate credentials\r\nagainst specific domains by using the built-in "
    "Alt-Credentials.";
constexpr char kClickHere[] = "Click here...";

}  // namespace

ConnectionStatusDialog::ConnectionStatusDialog(base::Dialogs& dialogs, std::function<void()> openAltCredentials,
                                               QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      pingResponseTime_(new QSpinBox(this)),
      disableMachineQueue_(new QCheckBox(QString::fromUtf8(kDisableMachineQueue), this)) {
  setObjectName(QStringLiteral("MachineConnectionStatus"));
  setWindowTitle(QString::fromUtf8(kCaption));

  auto* help = new QLabel(MessageLines(kHelp), this);
  help->setObjectName(QStringLiteral("lblHelp"));
  help->setWordWrap(true);

  pingResponseTime_->setObjectName(QStringLiteral("sePingResponseTime"));
  pingResponseTime_->setRange(queue::kMinPingResponseSeconds, queue::kMaxPingResponseSeconds);
  pingResponseTime_->setAccessibleName(QString::fromUtf8(kPingResponseTime).remove(QLatin1Char(':')));
  auto* pingLabel = new QLabel(QString::fromUtf8(kPingResponseTime), this);
  pingLabel->setBuddy(pingResponseTime_);
  auto* ping = new QGroupBox(QString::fromUtf8(kPingGroup), this);
  ping->setObjectName(QStringLiteral("gbPing"));
  auto* pingLayout = new QHBoxLayout(ping);
  pingLayout->addWidget(pingLabel);
  pingLayout->addWidget(pingResponseTime_);
  pingLayout->addStretch(1);

  disableMachineQueue_->setObjectName(QStringLiteral("cbDisableMachineQueue"));
  // Only the user's own unticking warns, not the values a showing starts with.
  connect(disableMachineQueue_, &QCheckBox::clicked, this, [this](bool checked) {
    if (!checked)
      dialogs_.ShowCustomMessage(app::kDisableMachineQueueWarning, app::kDisableMachineQueueTitle,
                                 base::CustomIcon::Warning, app::kDisableMachineQueueLines, true);
  });

  auto* altText = new QLabel(MessageLines(kAltCredentialsText), this);
  altText->setObjectName(QStringLiteral("lblAltCredentials"));
  auto* clickHere = new QPushButton(QString::fromUtf8(kClickHere), this);
  clickHere->setObjectName(QStringLiteral("btnAltCredentials"));
  clickHere->setAutoDefault(false);
  clickHere->setEnabled(static_cast<bool>(openAltCredentials));
  connect(clickHere, &QPushButton::clicked, this, [open = std::move(openAltCredentials)] {
    if (open) open();
  });
  auto* altRow = new QHBoxLayout;
  altRow->addWidget(altText, 1);
  altRow->addWidget(clickHere);

  auto* check = new QPushButton(QStringLiteral("Check"), this);
  check->setObjectName(QStringLiteral("btnCheck"));
  check->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setAutoDefault(false);
  connect(check, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(check);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeWindowHeader(kCaption, kSubHeader, this));
  layout->addWidget(help);
  layout->addWidget(ping);
  layout->addWidget(disableMachineQueue_);
  layout->addLayout(altRow);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

bool ConnectionStatusDialog::Run(app::ConnectionCheckOptions& options) {
  pingResponseTime_->setValue(options.pingResponseSeconds);
  disableMachineQueue_->setChecked(options.disableMachineQueue);
  pingResponseTime_->setFocus();
  const bool checked = exec() == QDialog::Accepted;
  options.pingResponseSeconds = pingResponseTime_->value();
  options.disableMachineQueue = disableMachineQueue_->isChecked();
  return checked;
}

}  // namespace gui
