// The grids' Load, Save and Merge List through the main window, with the file read on a
// worker held at a gate: the window's event loop runs while the file is read, the busy
// state shows and the commands that would wait for it are off, the rows appear when the
// read is done, the queue's cancel pane stops it, and closing the window during a save
// waits for the file to be written.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "MainWindowProgram.h"
#include "app/MainController.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "discovery/MachineTreeFrame.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/grids/TableModel.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "gui/queue/MachineQueuePage.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/TThreadMenuCancelStatusPane.h"
#include "support/GatedListReader.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"
#include "tables/TableFile.h"

namespace {

constexpr int kDeadlineMs = 30000;

// The folder and the gate come first, so they are there before the program and outlive it.
struct GatedFolder {
  testsupport::TempDir folder;
  testsupport::GatedListReader gate;
};

struct Program : GatedFolder, guitest::MainWindowProgram {
  Program()
      : MainWindowProgram(testsupport::OpenTestWorkspace(app::NetworkChoice::Lab({testsupport::DemoLabDir()})),
                          folder.path(),
                          [this](app::MainController& made) { made.ListFiles().SetReader(gate.Reader()); }) {}
  ~Program() { gate.Open(); }
  QAction* QueueItem(const char* name) const {
    return window->QueuePage()->QueueMenu()->findChild<QAction*>(QString::fromUtf8(name));
  }
  QString Status() const {
    return window->findChild<gui::TCustomDrawStatusPane*>(QStringLiteral("CustomDrawStatusPane"))->Caption();
  }
  int QueueRows() const { return window->QueuePage()->QueueGrid()->Model()->rowCount(); }
  // A queue file of `count` machines, the queue left empty.
  std::filesystem::path QueueFile(int count) {
    tables::DataTable& queue = controller->Queue().Table();
    for (int i = 0; i < count; ++i) queue.Append({{"MachineName", "PC" + std::to_string(i)}});
    const std::filesystem::path file = folder.path() / "queue.mqd";
    tables::SaveTableFile(queue, file);
    queue.Empty();
    return file;
  }
};

class ListFilesThreads : public QObject {
  Q_OBJECT

 private slots:
  void TheWindowKeepsWorkingWhileAListIsReadAndTheRowsAppearAtTheEnd() {
    Program program;
    const std::filesystem::path file = program.QueueFile(3);
    QTRY_COMPARE(program.QueueRows(), 0);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();

    program.gate.Close();
    program.dialogs.QueueFile(file);
    program.QueueItem("LoadList")->trigger();
    QVERIFY(program.gate.WaitHeld());
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QCOMPARE(program.Status(), QString::fromStdString("Reading " + file.string() + "..."));
    // What would wait for the file is off; the queue's cancel pane can stop it.
    QVERIFY(!program.window->findChild<QToolButton*>(QStringLiteral("btProcessThread"))->isEnabled());
    for (const char* item : {"LoadList", "SaveList", "MergeList", "ClearAll"})
      QVERIFY2(!program.QueueItem(item)->isEnabled(), item);
    QVERIFY(!program.window->QueuePage()->FailedMenu()->findChild<QAction*>(QStringLiteral("LoadList"))->isEnabled());
    auto* pane =
        program.window->findChild<gui::TThreadMenuCancelStatusPane*>(QStringLiteral("ProcessingCancelStatusPane"));
    QVERIFY(pane->ShowButton());

    // The event loop runs while the read is held.
    QTRY_VERIFY(ticks >= 3);
    QCOMPARE(program.QueueRows(), 0);
    program.gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(program.QueueRows(), 3, kDeadlineMs);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(program.Status(), QString());
    QVERIFY(program.QueueItem("LoadList")->isEnabled());
    QVERIFY(!pane->ShowButton());
    QTRY_COMPARE(program.window->findChild<QLabel*>(QStringLiteral("QueuedStatusPanel"))->text(),
                 QStringLiteral("Queued: 3"));

    program.dialogs.QueueFile(file);
    program.QueueItem("MergeList")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(program.QueueRows(), 6, kDeadlineMs);
    for (const base::ShownDialog& shown : program.dialogs.Shown())
      QVERIFY2(shown.kind == base::DialogKind::OpenFile, shown.message.c_str());
  }

  void TheQueuesCancelPaneStopsARead() {
    Program program;
    const std::filesystem::path file = program.QueueFile(3);
    program.gate.Close();
    program.dialogs.QueueFile(file);
    program.QueueItem("LoadList")->trigger();
    QVERIFY(program.gate.WaitHeld());
    auto* pane =
        program.window->findChild<gui::TThreadMenuCancelStatusPane*>(QStringLiteral("ProcessingCancelStatusPane"));
    QTRY_VERIFY(pane->ShowButton());
    QTest::mouseClick(pane, Qt::LeftButton);
    QTRY_VERIFY(pane->Menu()->isVisible());
    QAction* normal = pane->Menu()->findChild<QAction*>(QStringLiteral("TerminateNormal"));
    QTest::mouseClick(pane->Menu(), Qt::LeftButton, {}, pane->Menu()->actionGeometry(normal).center());
    program.gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->ListFiles().Busy(), kDeadlineMs);
    QCOMPARE(program.QueueRows(), 0);
    QVERIFY(program.dialogs.Shown().size() == 1);  // the open dialog only
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // The user's save is a local file: close waits for it, the event loop running, then closes.
  void ClosingDuringASaveWaitsForTheFile() {
    Program program;
    QVERIFY(program.tree->AddComputers("Microsoft Windows Network", "CORP", "PC5\nPC6"));
    program.dialogs.QueueFile(program.folder.path() / "list");
    program.window->findChild<QAction*>(QStringLiteral("mniSaveEnumerateFileAs"))->trigger();
    QVERIFY(program.window->TreePanel()->Tools().Saving());  // its end waits for the event loop
    QVERIFY(!program.window->close());
    QVERIFY(program.window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!program.window->isVisible(), kDeadlineMs);
    QCOMPARE(tables::ReadTableFile(program.folder.path() / "list.nml").rows.size(), size_t{2});
  }

  void ClosingDuringAGridsSaveWaitsForTheFile() {
    Program program;
    program.controller->Queue().Table().Append({{"MachineName", "PC1"}});
    emit program.window->QueuePage()->QueueMenu()->aboutToShow();  // its items take their state
    program.dialogs.QueueFile(program.folder.path() / "saved");
    program.QueueItem("SaveList")->trigger();
    QVERIFY(program.controller->ListFiles().Saving());
    QVERIFY(!program.window->close());
    QTRY_VERIFY_WITH_TIMEOUT(!program.window->isVisible(), kDeadlineMs);
    QCOMPARE(tables::ReadTableFile(program.folder.path() / "saved.mqd").rows.size(), size_t{1});
  }

  // A read is only stopped: the window closes at once and the rows are not taken.
  void ClosingDuringAReadStopsIt() {
    Program program;
    const std::filesystem::path file = program.QueueFile(3);
    program.gate.Close();
    program.dialogs.QueueFile(file);
    program.QueueItem("LoadList")->trigger();
    QVERIFY(program.gate.WaitHeld());
    QVERIFY(program.window->close());
    program.gate.Open();
    program.window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->ListFiles().Busy(), kDeadlineMs);
    QVERIFY(program.controller->Queue().Table().IsEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }
};

}  // namespace

QTEST_MAIN(ListFilesThreads)
#include "ListFilesThreadsTest.moc"
