// The windows the main window opens from its menus and its "Product Keys Database" button,
// put together as main() does: what the settings window changes in the program, and that
// each command shows its window.
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "DialogDriver.h"
#include "app/MainController.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/DialogAnswers.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/results/ResultsPage.h"
#include "gui/settings/AltCredentialListDialog.h"
#include "platform/NetEnum.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

using guitest::Child;
using guitest::DialogDriver;
using guitest::PressKey;

namespace {

// The program as main() puts it together, over the demo lab and a user's store in memory.
struct Program {
  Program() {
    base::AppPaths::SetApplicationFolder(data.path());
    app::Settings stored;
    stored.ScanStartDelayMin = stored.ScanStartDelayMax = 0;  // scans start at once
    app::WriteSettings(workspace->UserStore(), stored);
    editors = workspace->LoadEditors(dialogs, nullptr, data.path() / "Databases");
    auto credentials =
        std::make_shared<queue::AltCredentialStore>(data.path() / "AlternateCredentials.acr", data.path() / "user.key");
    controller = workspace->MakeController(ui, dialogs, app::InForce(editors->settings), {}, credentials);
    gui::MainWindowOptions options;
    options.answers = &answers;
    options.settings = &editors->settings;
    options.liveUpdate = &editors->liveUpdate;
    options.library = &editors->libraryEditor;
    window = std::make_unique<gui::MainWindow>(*controller, dialogs, ui, options);
    window->show();
  }
  ~Program() { base::AppPaths::SetApplicationFolder({}); }

  bool TabVisible(const char* name) const {
    QTabWidget* tabs = window->Results()->Tabs();
    return tabs->isTabVisible(tabs->indexOf(tabs->findChild<QWidget*>(QString::fromLatin1(name))));
  }

  testsupport::TempDir data;
  std::unique_ptr<app::Workspace> workspace = testsupport::DemoLabWorkspace();
  base::DialogAnswers answers{workspace->UserStore()};
  gui::QtDialogs dialogs{&answers};
  gui::QtUiQueue ui;
  std::unique_ptr<app::Editors> editors;
  std::unique_ptr<app::MainController> controller;
  std::unique_ptr<gui::MainWindow> window;
};

}  // namespace

class MainWindowMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // "OK" hands the thread count to the scans and switches the result tabs; Escape switches
  // the tabs with what it shows but leaves the scans at the count taken over last.
  void settingsReachTheScansAndTheResultTabs() {
    Program program;
    QVERIFY(program.TabVisible("tsNormalLiveResult"));
    QVERIFY(!program.TabVisible("tsMultiTaskingResult"));

    DialogDriver ok({[](QDialog* settings) {
      QCOMPARE(settings->windowTitle(), QString("Settings"));
      QCOMPARE(Child<QTabWidget>(settings, "PageControl")->currentIndex(), 0);
      auto* threads = Child<QSpinBox>(settings, "seMultiThreads");
      threads->selectAll();
      QTest::keyClicks(threads, "4");
      Child<QPushButton>(settings, "btnOK")->click();
    }});
    program.window->findChild<QAction*>("mniManageSettings")->trigger();
    QVERIFY(ok.Finished());
    QCOMPARE(program.controller->CurrentSettings().MultiThreads, 4);
    QVERIFY(!program.controller->CurrentSettings().LiveResults);
    QVERIFY(QTest::qWaitFor([&] { return program.TabVisible("tsMultiTaskingResult"); }, 5000));
    QVERIFY(!program.TabVisible("tsNormalLiveResult"));

    DialogDriver escape({[](QDialog* settings) {
      auto* threads = Child<QSpinBox>(settings, "seMultiThreads");
      threads->selectAll();
      QTest::keyClicks(threads, "1");
      PressKey(settings, Qt::Key_Escape);
    }});
    program.window->findChild<QAction*>("mniManageSettings")->trigger();
    QVERIFY(escape.Finished());
    QCOMPARE(program.controller->CurrentSettings().MultiThreads, 4);
    QVERIFY(program.controller->CurrentSettings().LiveResults);
    QVERIFY(QTest::qWaitFor([&] { return program.TabVisible("tsNormalLiveResult"); }, 5000));
  }

  // "Yes" to the multi-tasking hint shows the settings on "Advanced"; the scan starts with
  // the thread count confirmed there.
  void multiTaskingHintOpensTheAdvancedSettings() {
    Program program;
    program.controller->Queue().AddComputers(
        {std::string(platform::kMicrosoftWindowsNetwork), "CORP", "PC-WIN7\nPC-WIN10", false});
    int page = -1;
    DialogDriver driver({[](QDialog* hint) {
                           for (QPushButton* button : hint->findChildren<QPushButton*>())
                             if (button->text() == QStringLiteral("&Yes")) button->click();
                         },
                         [&](QDialog* settings) {
                           page = Child<QTabWidget>(settings, "PageControl")->currentIndex();
                           auto* threads = Child<QSpinBox>(settings, "seMultiThreads");
                           threads->selectAll();
                           QTest::keyClicks(threads, "2");
                           Child<QPushButton>(settings, "btnOK")->click();
                         }});
    program.window->findChild<QAction*>("mniScanHKLM")->trigger();
    QVERIFY(driver.Finished());
    QCOMPARE(page, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->Job().Running(), 30000);
    QCOMPARE(program.controller->CurrentSettings().MultiThreads, 2);
    // One line a machine in the multi-tasking list: the job ran with more than one thread.
    QCOMPARE(program.controller->Views().MultiTaskingLines().size(), size_t{2});
  }

  // Each command shows its window; the credentials window opens on the list's first row,
  // the library saves its files when it closes.
  void eachCommandShowsItsWindow() {
    Program program;
    queue::AltCredentialStore& store = *program.controller->AltCredentials();
    for (const char* domain : {"CORP", "LAB"})
      store.Table().Append({{queue::kAltDomainField, domain},
                            {queue::kAltUserNameField, "admin"},
                            {queue::kAltPasswordField, store.StoredPassword("pw")}});
    QStringList captions;
    QList<int> credentialRows;
    const auto close = [&](QDialog* window) {
      captions << window->windowTitle();
      PressKey(window, Qt::Key_Escape);
    };
    const auto credentials = [&](QDialog* window) {
      auto* grid = Child<gui::TVozDbGrid>(window, "grdAltCredentials");
      credentialRows << grid->currentIndex().row();
      grid->SelectRow(1);
      close(window);
    };
    DialogDriver driver({credentials, credentials, close, close, close});
    program.window->findChild<QAction*>("mniAlternateCredentials")->trigger();
    program.window->findChild<QAction*>("mniAlternateCredentials")->trigger();
    program.window->findChild<QToolButton*>("btnProductKeysDatabase")->click();
    program.window->findChild<QAction*>("mniDatabaseLibrary")->trigger();
    program.window->findChild<QAction*>("mniConnectionSettings")->trigger();
    QVERIFY(driver.Finished());
    QCOMPARE(captions, (QStringList{"Alternate Credentials", "Alternate Credentials", "Product Keys - Library",
                                    "Product Keys - Library", "Live Update"}));
    QCOMPARE(credentialRows, (QList<int>{0, 0}));
    QVERIFY(std::filesystem::exists(program.data.path() / "Databases" / scan::kDigitalProductIdFileName));
  }
};

QTEST_MAIN(MainWindowMenusTest)
#include "MainWindowMenusTest.moc"
