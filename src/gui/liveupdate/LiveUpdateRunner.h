#pragma once
// "Check For Updates" of the main window: the check runs on a worker while a small modal
// window shows it is under way and lets the user cancel it; its outcome is shown in its
// dialog when it ends. A newer version's address may be opened in the browser, and with no
// address set the connection settings may be opened; nothing is downloaded.
//
// The check takes its connection from the live update window whenever that applies its
// values (at start-up and on its "OK").
#include <QObject>
#include <functional>
#include <memory>

#include "app/BackgroundJob.h"
#include "app/LiveUpdateSettings.h"
#include "app/liveupdate/UpdateCheck.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"

class QWidget;

namespace gui {

class LiveUpdateRunner : public QObject {
  Q_OBJECT

 public:
  // `settings` may be null: the check then has no address. `openSettings` shows the
  // connection settings.
  LiveUpdateRunner(app::LiveUpdateSettingsEditor* settings, base::Dialogs& dialogs, base::UiQueue& ui, QWidget* window,
                   std::function<void()> openSettings);
  ~LiveUpdateRunner() override;

  // Runs a check and shows its outcome; returns when both are over.
  void CheckForUpdates();
  bool Running() const { return job_.Running(); }
  app::UpdateCheck& Check() { return check_; }

 private:
  void Report(const app::UpdateOutcome& outcome);

  app::LiveUpdateSettingsEditor* settings_;
  base::Dialogs& dialogs_;
  QWidget* window_;
  std::function<void()> openSettings_;
  app::UpdateCheck check_;
  app::BackgroundJob job_;
};

}  // namespace gui
