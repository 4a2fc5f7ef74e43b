// The tree's commands that wait on a machine or a file, through the main window over a
// copy of the demo lab whose machines answer slowly: the window keeps working while a
// machine is asked and shows the answer when it comes, the tree's cancel pane or closing
// the window stops the command cleanly, and the names and machine list files are written
// off the window.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "MainWindowProgram.h"
#include "app/MachineTreeTools.h"
#include "app/MainController.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "discovery/MachineTreeFrame.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/TThreadMenuCancelStatusPane.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

namespace {

constexpr int kDeadlineMs = 30000;
// Each call to a machine: small, but the few calls of a command add up to far more than
// the window's timer needs to fire a few times.
constexpr int kLatencyMs = 30;

// The demo lab, copied into `folder` with every remote call taking kLatencyMs.
std::filesystem::path SlowDemoLab(const std::filesystem::path& folder) {
  std::filesystem::copy(testsupport::DemoLabDir(), folder, std::filesystem::copy_options::recursive);
  nlohmann::json lab = nlohmann::json::parse(testsupport::ReadFile(folder / "lab.json"));
  lab["latency_ms"] = kLatencyMs;
  testsupport::WriteFile(folder / "lab.json", lab.dump(2));
  return folder;
}

// The folders come first, so they are there before the program and outlive it.
struct SlowLabFolders {
  testsupport::TempDir folder;
  testsupport::TempDir labFolder;
};

struct SlowProgram : SlowLabFolders, guitest::MainWindowProgram {
  SlowProgram()
      : MainWindowProgram(
            testsupport::OpenTestWorkspace(app::NetworkChoice::Lab({SlowDemoLab(labFolder.path() / "lab")})),
            folder.path()) {}
  gui::MachineTreePanel* Panel() const { return window->TreePanel(); }
  QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromUtf8(name)); }
  QString Status() const {
    return window->findChild<gui::TCustomDrawStatusPane*>(QStringLiteral("CustomDrawStatusPane"))->Caption();
  }
  // PC-WIN10 as a reachable machine of the tree, selected.
  void SelectReachableMachine() {
    QVERIFY(tree->AddComputers("Microsoft Windows Network", "CORP", "PC-WIN10"));
    const discovery::NodeKey node = tree->Tree().FindChild(tree->Tree().FindLevelOne("CORP"), "PC-WIN10");
    tree->RemoveUnreachableMarks(std::vector{node});
    QTRY_VERIFY(Panel()->Model()->IndexOf(node).isValid());
    Panel()->View()->SelectKeys({node});
    QVERIFY(Panel()->View()->Selected() == std::vector{node});
  }
};

class MachineTreePanelToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void TheWindowKeepsWorkingWhileAMachineIsAskedAndShowsTheAnswerWhenItComes() {
    SlowProgram program;
    program.SelectReachableMachine();
    QAction* currentUser = program.Action("aiToolsCurrentloggedonUser");
    QTRY_VERIFY(currentUser->isEnabled());

    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();
    int ticksWhenShown = -1;
    program.dialogs.SetOnShown([&](const base::ShownDialog&) { ticksWhenShown = ticks; });

    currentUser->trigger();
    // Back at once, busy, with nothing to show yet.
    QVERIFY(program.Panel()->Tools().Busy());
    QVERIFY(program.dialogs.Shown().empty());
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QCOMPARE(program.Status(), QStringLiteral("Asking PC-WIN10 for its current logged on user..."));

    QTRY_COMPARE_WITH_TIMEOUT(program.dialogs.Shown().size(), size_t{1}, kDeadlineMs);
    const base::ShownDialog shown = program.dialogs.Shown().front();
    QCOMPARE(shown.kind, base::DialogKind::Information);
    QVERIFY2(shown.message.starts_with(" User: "), shown.message.c_str());
    // The event loop ran while the machine answered.
    QVERIFY2(ticksWhenShown >= 3, qPrintable(QStringLiteral("the timer fired %1 times").arg(ticksWhenShown)));
    QVERIFY(!program.Panel()->Tools().Busy());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(program.Status(), QString());
  }

  void TheTreesCancelPaneStopsACommandAtWork() {
    SlowProgram program;
    program.SelectReachableMachine();
    auto* pane = program.window->findChild<gui::TThreadMenuCancelStatusPane*>(QStringLiteral("EnumCancelStatusPane"));
    QVERIFY(!pane->ShowButton());
    QAction* currentUser = program.Action("aiToolsCurrentloggedonUser");
    QTRY_VERIFY(currentUser->isEnabled());
    currentUser->trigger();
    QTRY_VERIFY(pane->ShowButton());
    QTest::mouseClick(pane, Qt::LeftButton);
    QTRY_VERIFY(pane->Menu()->isVisible());
    QAction* normal = pane->Menu()->findChild<QAction*>(QStringLiteral("TerminateNormal"));
    QTest::mouseClick(pane->Menu(), Qt::LeftButton, {}, pane->Menu()->actionGeometry(normal).center());
    QTRY_VERIFY_WITH_TIMEOUT(!program.Panel()->Tools().Busy(), kDeadlineMs);
    QTRY_VERIFY(!pane->ShowButton());
    QVERIFY(program.dialogs.Shown().empty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void ClosingTheWindowWhileAMachineIsAskedStopsTheCommandAndShowsNothing() {
    SlowProgram program;
    program.SelectReachableMachine();
    program.Action("aiToolsCurrentloggedonUser")->trigger();
    QVERIFY(program.Panel()->Tools().Busy());
    QVERIFY(program.window->close());
    program.window.reset();             // stops the command and waits for its thread
    QCoreApplication::processEvents();  // what the thread posted before it ended
    QVERIFY(program.dialogs.Shown().empty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void NamesAndMachineListsAreWrittenOffTheWindow() {
    SlowProgram program;
    program.SelectReachableMachine();
    program.dialogs.QueueFile(program.folder / "names");
    program.Action("aiToolsConnectedMachinesToText")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.Panel()->Tools().Busy(), kDeadlineMs);
    QCOMPARE(testsupport::ReadFile(program.folder / "names.txt"), std::string("PC-WIN10\r\n"));

    // The File menu's machine list: saved, then merged into itself.
    program.dialogs.QueueFile(program.folder / "list");
    program.Action("mniSaveEnumerateFileAs")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.Panel()->Tools().Busy(), kDeadlineMs);
    QVERIFY(std::filesystem::exists(program.folder / "list.nml"));
    program.dialogs.QueueFile(program.folder / "list.nml");
    program.Action("mniMergeEnumerateFile")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.Panel()->Tools().Busy(), kDeadlineMs);
    QCOMPARE(program.tree->Table().RowCount(), size_t{2});
    QCOMPARE(program.window->findChild<QLabel*>(QStringLiteral("EnumStatusPane"))->text(),
             QStringLiteral("Machines:  2"));
    for (const base::ShownDialog& shown : program.dialogs.Shown())
      QVERIFY2(shown.kind == base::DialogKind::SaveFile || shown.kind == base::DialogKind::OpenFile,
               shown.message.c_str());
  }
};

}  // namespace

QTEST_MAIN(MachineTreePanelToolsTest)
#include "MachineTreePanelToolsTest.moc"
