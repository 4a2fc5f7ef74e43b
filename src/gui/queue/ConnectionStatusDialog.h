#pragma once
// TMachineConnectionStatus, "Remote Host - Connection Status": the options of a connection
// check (the ping response time, whether the machine queue is disabled meanwhile) and the
// way to the alternate credentials. "Check" starts the check, "Cancel" and Escape do not;
// the values stay for the next check either way.
#include <QDialog>
#include <functional>

#include "app/ConnectionCheckJob.h"
#include "base/Dialogs.h"

class QCheckBox;
class QSpinBox;

namespace gui {

class ConnectionStatusDialog : public QDialog {
  Q_OBJECT

 public:
  // `openAltCredentials` shows the alternate credentials window over this one.
  ConnectionStatusDialog(base::Dialogs& dialogs, std::function<void()> openAltCredentials, QWidget* parent = nullptr);

  // Shows `options` modally and leaves the values shown in them; true for "Check".
  bool Run(app::ConnectionCheckOptions& options);

 private:
  base::Dialogs& dialogs_;
  QSpinBox* pingResponseTime_;
  QCheckBox* disableMachineQueue_;
};

}  // namespace gui
