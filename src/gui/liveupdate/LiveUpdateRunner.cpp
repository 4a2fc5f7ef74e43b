#include "gui/liveupdate/LiveUpdateRunner.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include "app/liveupdate/UpdateMessages.h"
#include "gui/liveupdate/LiveUpdateProgressDialog.h"
#include "gui/widgets/QtText.h"

namespace gui {

LiveUpdateRunner::LiveUpdateRunner(app::LiveUpdateSettingsEditor* settings, base::Dialogs& dialogs, base::UiQueue& ui,
                                   QWidget* window, std::function<void()> openSettings)
    : QObject(window),
      settings_(settings),
      dialogs_(dialogs),
      window_(window),
      openSettings_(std::move(openSettings)),
      job_(ui) {
  setObjectName(QStringLiteral("LiveUpdate"));
  if (!settings_) return;
  settings_->SetOnApply([this](const app::UpdateConnection& connection) { check_.SetConnection(connection); });
  settings_->Apply();
}

LiveUpdateRunner::~LiveUpdateRunner() {
  if (settings_) settings_->SetOnApply({});
}

void LiveUpdateRunner::CheckForUpdates() {
  if (job_.Running()) return;
  if (!check_.HasAddress()) {
    Report({app::UpdateOutcomeKind::NoAddress, {}, {}, {}});
    return;
  }
  // The worker has a copy of its own: the settings may change while it runs.
  const app::UpdateCheck check = check_;
  auto outcome = std::make_shared<app::UpdateOutcome>();
  LiveUpdateProgressDialog progress(window_);
  connect(&progress, &LiveUpdateProgressDialog::cancelRequested, this, [this] { job_.Stop(); });
  const QPointer<LiveUpdateProgressDialog> shown(&progress);
  job_.Start([check, outcome](app::JobControl& job) { *outcome = check.Run(job.StopToken()); },
             {{}, [shown, outcome](const app::JobEnd& end) {
                if (end.kind == app::JobEnd::Kind::Stopped) outcome->kind = app::UpdateOutcomeKind::Aborted;
                if (end.kind == app::JobEnd::Kind::Failed)
                  *outcome = {app::UpdateOutcomeKind::Unreachable, {}, {}, end.error};
                if (shown) shown->Finish();
              }});
  // Returns once the end has arrived (the window ignores every other way of closing), or
  // when the program quits: the check is then stopped and nothing is reported.
  progress.exec();
  if (job_.Running()) {
    job_.Stop();
    return;
  }
  Report(*outcome);
}

void LiveUpdateRunner::Report(const app::UpdateOutcome& outcome) {
  if (!app::ReportUpdateOutcome(dialogs_, outcome)) return;
  if (outcome.kind == app::UpdateOutcomeKind::NewerVersion)
    QDesktopServices::openUrl(QUrl(ToQString(outcome.address), QUrl::StrictMode));
  if (outcome.kind == app::UpdateOutcomeKind::NoAddress && openSettings_) openSettings_();
}

}  // namespace gui
