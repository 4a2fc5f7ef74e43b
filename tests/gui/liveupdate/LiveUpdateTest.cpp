// "Check For Updates" through the main window's menu, its progress window and its outcome
// dialogs, with the connection settings window where the address is set, against a web
// server the test starts on loopback.
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "DialogDriver.h"
#include "app/MainController.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/DialogAnswers.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/liveupdate/LiveUpdateRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

using guitest::Child;
using guitest::DialogDriver;
using testsupport::HttpReply;
using testsupport::HttpRequest;

namespace {

constexpr char kDownloads[] = "https://downloads.example.org/quorvane/";

HttpReply Site(const HttpRequest& request) {
  if (request.target == "/silent") return {200, {}, {}, true, HttpReply::Send::Nothing};
  return {200,
          std::string("product=Quorvane\nversion=1.23.100.0\naddress=") + kDownloads + "\n",
          {},
          true,
          HttpReply::Send::Whole};
}

// The program as main() puts it together, over the demo lab and a user's store in memory.
struct Program {
  Program() {
    base::AppPaths::SetApplicationFolder(data.path());
    editors = workspace->LoadEditors(dialogs, nullptr, data.path() / "Databases");
    controller = workspace->MakeController(ui, dialogs, app::InForce(editors->settings));
    gui::MainWindowOptions options;
    options.answers = &answers;
    options.settings = &editors->settings;
    options.liveUpdate = &editors->liveUpdate;
    window = std::make_unique<gui::MainWindow>(*controller, dialogs, ui, options);
    window->show();
  }
  ~Program() { base::AppPaths::SetApplicationFolder({}); }

  void CheckForUpdates() { window->findChild<QAction*>("mniCheckForUpdates")->trigger(); }

  testsupport::TempDir data;
  std::unique_ptr<app::Workspace> workspace = testsupport::DemoLabWorkspace();
  base::DialogAnswers answers{workspace->UserStore()};
  gui::QtDialogs dialogs{&answers};
  gui::QtUiQueue ui;
  std::unique_ptr<app::Editors> editors;
  std::unique_ptr<app::MainController> controller;
  std::unique_ptr<gui::MainWindow> window;
};

// What a custom dialog says, its lines joined by "|".
QString Said(QDialog* dialog) {
  return dialog->windowTitle() + ": " + Child<QLabel>(dialog, "lblMessage")->text().replace('\n', '|');
}

// Types the update address with a direct connection into the connection settings window
// and presses "OK".
DialogDriver::Step SetAddress(const std::string& address) {
  return [address](QDialog* settings) {
    auto* edit = Child<QLineEdit>(settings, "edUpdateAddress");
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(address));
    // From "atPreconfig" one down, as a user picks it.
    Child<QComboBox>(settings, "cbProxyAccessType")->setFocus();
    guitest::PressKey(settings, Qt::Key_Down);
    Child<QPushButton>(settings, "btnOK")->click();
  };
}

}  // namespace

// Stands in for the browser: receives the addresses the program asks the desktop to open.
class Browser : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

class LiveUpdateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QDesktopServices::setUrlHandler("https", &browser_, "open");
    QDesktopServices::setUrlHandler("http", &browser_, "open");
  }
  void cleanup() {
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    browser_.opened.clear();
  }

  // With no address the check says so and offers the connection settings; the address set
  // there is the one the next check reads, and a newer version's address opens in the
  // browser on "&Yes".
  void noAddressThenANewerVersion() {
    Program program;
    testsupport::LoopbackHttpServer server(Site);
    QVERIFY(server.Listening());
    QString noAddress, settingsCaption;
    DialogDriver first({[&](QDialog* question) {
                          noAddress = Said(question);
                          Child<QPushButton>(question, "btnYes")->click();
                        },
                        [&](QDialog* settings) {
                          settingsCaption = settings->windowTitle();
                          SetAddress(server.Url("/v.txt"))(settings);
                        }});
    program.CheckForUpdates();
    QVERIFY(first.Finished());
    QCOMPARE(noAddress, QString("No Update Address: No Update Address||No http or https address of the version info "
                                "file is set.|Do you want to open the Connection Settings now?"));
    QCOMPARE(settingsCaption, QString("Live Update"));
    QVERIFY(server.Requests().empty());

    QString progressCaption, newer;
    DialogDriver second({[&](QDialog* progress) { progressCaption = progress->windowTitle(); },
                         [&](QDialog* outcome) {
                           newer = Said(outcome);
                           Child<QPushButton>(outcome, "btnYes")->click();
                         }});
    program.CheckForUpdates();
    QVERIFY(second.Finished());
    QCOMPARE(progressCaption, QString("Live Update"));
    QCOMPARE(newer, QString("New Version Available: New Version Available||Version 1.23.100.0 is available at ") +
                        kDownloads + "|Do you want to open this address in your browser?");
    QCOMPARE(server.Requests().size(), size_t{1});
    QCOMPARE(browser_.opened, QList<QUrl>{QUrl(kDownloads)});

    // "&No": the address is only shown.
    DialogDriver declined({[](QDialog*) {}, [](QDialog* outcome) { Child<QPushButton>(outcome, "btnNo")->click(); }});
    program.CheckForUpdates();
    QVERIFY(declined.Finished());
    QCOMPARE(browser_.opened.size(), 1);
  }

  // "Cancel" in the progress window ends the transfer the server is holding open, and the
  // check ends as aborted; the main window stays responsive meanwhile.
  void cancelAbortsTheCheck() {
    Program program;
    testsupport::LoopbackHttpServer server(Site);
    DialogDriver address({SetAddress(server.Url("/silent"))});
    program.window->findChild<QAction*>("mniConnectionSettings")->trigger();
    QVERIFY(address.Finished());

    bool cancelDisabled = false;
    QString aborted;
    DialogDriver driver({[&](QDialog* progress) {
                           QVERIFY(QTest::qWaitFor([&] { return !server.Requests().empty(); }, 10000));
                           auto* cancel = Child<QPushButton>(progress, "btnCancel");
                           cancel->click();
                           cancelDisabled = !cancel->isEnabled();
                         },
                         [&](QDialog* outcome) {
                           aborted = Said(outcome);
                           Child<QPushButton>(outcome, "btnOK")->click();
                         }});
    QElapsedTimer timer;
    timer.start();
    program.CheckForUpdates();
    QVERIFY(driver.Finished());
    QVERIFY(cancelDisabled);
    QCOMPARE(aborted, QString("Live Update Aborted: Live Update Aborted||You can update the program at any time "
                              "from the|Live Update menu inside the program."));
    QVERIFY2(timer.elapsed() < 8000, "the transfer was not cut short");
    QVERIFY(!program.window->findChild<gui::LiveUpdateRunner*>("LiveUpdate")->Running());
    QCOMPARE(program.editors->liveUpdate.Values().ProxyAccessType, app::ProxyAccessType::Direct);
  }

 private:
  Browser browser_;
};

QTEST_MAIN(LiveUpdateTest)
#include "LiveUpdateTest.moc"
