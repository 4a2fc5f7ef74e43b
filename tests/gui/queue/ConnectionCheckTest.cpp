// The connection check through the widgets: the dialog "Remote Host - Connection Status"
// with its texts, its warning and its way to the alternate credentials; a check started
// from the button's drop-down and run to its end over the lab
// tests/data/labs/connection-check, its outcomes in the queue grid; the main window while it
// runs (the grid disabled or left active, "Stop", the status texts); "Stop" during a run;
// closing the main window during a check. The lab's calls are held at a gate where a test
// needs the check to stand still.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <map>
#include <memory>

#include "DialogDriver.h"
#include "MainWindowProgram.h"
#include "app/ConnectionCheckJob.h"
#include "gui/MainWindow.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/queue/ConnectionStatusDialog.h"
#include "gui/queue/MachineQueuePage.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "queue/ConnectionCheckOutcome.h"
#include "support/GatedClock.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

namespace {

using guitest::Child;
using guitest::DialogDriver;

constexpr int kDeadlineMs = 30000;

// The clock and the folder come first, so they are there before the program and outlive it.
struct LabClock {
  testsupport::TempDir folder;
  testsupport::GatedClock clock;
};

struct Program : LabClock, guitest::MainWindowProgram {
  explicit Program(const std::vector<std::string>& machines)
      : MainWindowProgram(
            testsupport::OpenTestWorkspace(
                app::NetworkChoice::Lab({testsupport::TestDataDir() / "labs" / "connection-check"}), &clock),
            folder.path()) {
    for (const std::string& machine : machines)
      controller->Queue().Table().Append({{"ImageIndex", 2},
                                          {"ProviderName", "Microsoft Windows Network"},
                                          {"DomainName", "CORP"},
                                          {"MachineName", machine},
                                          {"OperatingSystem", "before"},
                                          {"Descriptions", "before"}});
    window->SyncViews();
    window->RefreshCommandStates();
  }
  ~Program() { clock.gate.Open(); }

  gui::TVozDbGrid* Grid() const { return window->QueuePage()->QueueGrid(); }
  QToolButton* CheckButton() const { return Child<QToolButton>(window.get(), "btnCheckConnectionStatus"); }
  QPushButton* StopButton() const { return Child<QPushButton>(window.get(), "btnStopConnectionCheck"); }
  QString Status() const { return Child<gui::TCustomDrawStatusPane>(window.get(), "CustomDrawStatusPane")->Caption(); }
  // What the grid shows of each machine: status, operating system, connection status.
  std::map<QString, QStringList> Shown() const {
    std::map<QString, QStringList> shown;
    QAbstractItemModel* model = Grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      shown[model->index(row, 3).data().toString()] = {model->index(row, 0).data(Qt::ToolTipRole).toString(),
                                                       model->index(row, 4).data().toString(),
                                                       model->index(row, 5).data().toString()};
    return shown;
  }
  // "Analyze Remote Connection (Machine Queue)" from the button's drop-down, the dialog
  // answered with "Check" after `prepare`.
  void StartCheck(const std::function<void(QDialog*)>& prepare = {}) {
    DialogDriver driver({[prepare](QDialog* dialog) {
      if (prepare) prepare(dialog);
      Child<QPushButton>(dialog, "btnCheck")->click();
    }});
    QMenu* menu = CheckButton()->menu();
    emit menu->aboutToShow();
    QAction* analyze = menu->findChild<QAction*>(QStringLiteral("AnalyzeRemoteConnection"));
    QVERIFY(analyze && analyze->isVisible() && analyze->isEnabled());
    analyze->trigger();
    QVERIFY(driver.Finished());
  }
};

QStringList Outcome(const char* status, const char* os, const char* description) {
  return {QString::fromUtf8(status), QString::fromUtf8(os), QString::fromUtf8(description)};
}

class ConnectionCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void TheDialogShowsItsOptionsWarnsWhenTheQueueIsLeftActiveAndKeepsItsValues() {
    base::ScriptedDialogs dialogs;
    int credentialsOpened = 0;
    gui::ConnectionStatusDialog dialog(dialogs, [&] { ++credentialsOpened; });
    app::ConnectionCheckOptions options;
    DialogDriver driver(
        {[&](QDialog* shown) {
           QCOMPARE(shown->windowTitle(), QStringLiteral("Remote Host - Connection Status"));
           auto* seconds = Child<QSpinBox>(shown, "sePingResponseTime");
           auto* disable = Child<QCheckBox>(shown, "cbDisableMachineQueue");
           QCOMPARE(seconds->value(), 3);
           QVERIFY(disable->isChecked());
           QCOMPARE(disable->text(), QStringLiteral("Disable machine queue while the connection "
                                                    "status check is in progress"));
           QVERIFY(Child<QLabel>(shown, "lblAltCredentials")
                       ->text()
                       .startsWith(QStringLiteral("You can create and assign a different alternate credentials\n")));
           QVERIFY(Child<QLabel>(shown, "lblHelp")->text().contains(QStringLiteral("ADMIN$")));
           QVERIFY(dialogs.Shown().empty());  // showing the ticked box warns of nothing
           seconds->selectAll();
           QTest::keyClicks(seconds, QStringLiteral("5"));
           disable->click();  // unticked: the warning
           disable->click();  // ticked again: nothing
           disable->click();  // unticked again: the warning once more
           Child<QPushButton>(shown, "btnAltCredentials")->click();
           QVERIFY(shown->isVisible());  // the credentials came up over it
           guitest::PressKey(shown, Qt::Key_Escape);
         },
         [](QDialog* shown) { Child<QPushButton>(shown, "btnCheck")->click(); }},
        kDeadlineMs);
    QVERIFY(!dialog.Run(options));
    QCOMPARE(options, (app::ConnectionCheckOptions{5, false}));  // Escape keeps what was shown
    QCOMPARE(credentialsOpened, 1);
    const auto shown = dialogs.Shown();
    QCOMPARE(shown.size(), size_t{2});
    for (const auto& warning : shown) {
      QCOMPARE(warning.caption, std::string(app::kDisableMachineQueueTitle));
      QCOMPARE(warning.message, std::string(app::kDisableMachineQueueWarning));
      QVERIFY(warning.icon == base::CustomIcon::Warning && warning.checkBox);
    }
    QVERIFY(dialog.Run(options));
    QVERIFY(driver.Finished());
    QCOMPARE(options, (app::ConnectionCheckOptions{5, false}));
  }

  void ACheckRunsToItsEndAndTheGridShowsEachMachinesOutcome() {
    Program program({"XP01", "WIN7", "NT4SRV", "NOPING", "REFUSED", "NOADMIN", "BROKEN", "LATEERR"});
    program.StartCheck();
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->ConnectionCheckRuns(), kDeadlineMs);
    QTRY_COMPARE(program.Status(), QString::fromUtf8(app::kAnalyzingFinished));
    const std::map<QString, QStringList> expected = {
        {"XP01", Outcome("Online", "Windows XP", "OK")},
        {"WIN7", Outcome("Online", "Unknown", "OK")},
        {"NT4SRV", Outcome("Online", "Windows NT4", "OK")},
        {"NOPING", Outcome("Offline", "Unknown", "Failed to Ping")},
        {"REFUSED", Outcome("Offline", "Unknown", "Failed to Connect to HKLM Registry Key")},
        {"NOADMIN", Outcome("Offline", "Unknown", "Failed to Connect to ADMIN$ Share")},
        {"BROKEN", Outcome("Offline", "Unknown", "Exception Occurs")},
        {"LATEERR", Outcome("Offline", "Windows XP", "Exception Occurs")},
    };
    QTRY_VERIFY(program.Shown() == expected);
    QVERIFY(program.CheckButton()->isEnabled());
    QVERIFY(!program.StopButton()->isEnabled());
    QVERIFY(program.Grid()->isEnabled());
    QCOMPARE(program.Grid()->SelectedCount(), size_t{0});
  }

  // Disabled while the check runs, unless the options leave it active; the queue's own menu
  // starts no second check from a grid left active.
  void TheWindowWhileACheckRuns() {
    for (const bool leaveActive : {false, true}) {
      Program program({"XP01", "VISTA"});
      program.Grid()->selectRow(0);
      program.clock.gate.Close();
      program.StartCheck([leaveActive](QDialog* dialog) {
        if (leaveActive) Child<QCheckBox>(dialog, "cbDisableMachineQueue")->click();
      });
      QVERIFY(program.clock.gate.WaitHeld());
      QTRY_COMPARE(program.Status(), QString::fromUtf8(app::kAnalyzingStarted));
      QCOMPARE(program.Grid()->SelectedCount(), size_t{0});
      QTRY_COMPARE(program.Grid()->isEnabled(), leaveActive);
      QVERIFY(!program.CheckButton()->isEnabled());
      QVERIFY(program.StopButton()->isEnabled());
      QVERIFY(!Child<QToolButton>(program.window.get(), "btProcessThread")->isEnabled());  // "Scan Now"
      QMenu* queueMenu = program.window->QueuePage()->QueueMenu();
      emit queueMenu->aboutToShow();
      QVERIFY(!queueMenu->findChild<QAction*>(QStringLiteral("mmnAnalyzeRemoteConnectionMachineQueueMainForm"))
                   ->isEnabled());
      program.clock.gate.Open();
      QTRY_VERIFY_WITH_TIMEOUT(!program.controller->ConnectionCheckRuns(), kDeadlineMs);
      QTRY_VERIFY(program.Grid()->isEnabled());
      QVERIFY(program.CheckButton()->isEnabled());
      QVERIFY(!program.StopButton()->isEnabled());
      QTRY_COMPARE(program.Status(), QString::fromUtf8(app::kAnalyzingFinished));
    }
  }

  void StopEndsTheCheckAfterTheMachineAtWork() {
    Program program({"XP01", "VISTA", "W2K"});
    program.clock.gate.Close();
    program.StartCheck();
    QVERIFY(program.clock.gate.WaitHeld());  // XP01's echo
    QTest::mouseClick(program.StopButton(), Qt::LeftButton);
    program.clock.gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->ConnectionCheckRuns(), kDeadlineMs);
    QTRY_COMPARE(program.Status(), QString::fromUtf8(app::kAnalyzingFinished));
    const std::map<QString, QStringList> expected = {
        {"XP01", Outcome("Online", "Windows XP", "OK")},
        {"VISTA", Outcome("Unknown", "before", "before")},
        {"W2K", Outcome("Unknown", "before", "before")},
    };
    QTRY_VERIFY(program.Shown() == expected);
  }

  // The window goes at once; the program's close (the results saved) follows once the
  // machine at work is written, and the rows after it are left alone.
  void ClosingTheMainWindowDuringACheckStopsItAndWaitsForIt() {
    Program program({"XP01", "VISTA"});
    const std::filesystem::path saved = program.folder.path() / "Databases" / "StatusQueue.dat";
    program.clock.gate.Close();
    program.StartCheck();
    QVERIFY(program.clock.gate.WaitHeld());
    QVERIFY(program.window->close() == false);  // not held open, but not gone before the worker
    QVERIFY(!program.window->isVisible());
    QVERIFY(!std::filesystem::exists(saved));
    program.clock.gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(saved), kDeadlineMs);
    QVERIFY(!program.controller->ConnectionCheckRuns());
    const tables::DataTable& queue = program.controller->Queue().Table();
    QCOMPARE(queue.RowAt(0).Text(queue::service_install::Descriptions), std::string_view("OK"));
    QCOMPARE(queue.RowAt(1).Text(queue::service_install::Descriptions), std::string_view("before"));
  }
};

}  // namespace

QTEST_MAIN(ConnectionCheckTest)
#include "ConnectionCheckTest.moc"
