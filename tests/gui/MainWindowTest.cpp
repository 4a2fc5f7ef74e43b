// The main window driven through its widgets over the demo lab: what is enabled in each
// state, a scan from "Scan Now" against the command line's scan of the same queue,
// cancelling from the status pane's menu, the queue's dialogs and list commands, the
// rules dialog, closing, and the status panes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QSplitter>
#include <QtTest>
#include <functional>
#include <memory>
#include <thread>

#include "app/MainController.h"
#include "app/WindowPlacement.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/queue/MachineQueuePage.h"
#include "gui/results/ResultListModel.h"
#include "gui/results/ResultsPage.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/TThreadMenuCancelStatusPane.h"
#include "queue/MachineQueue.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"
#include "tables/ResultTables.h"

namespace {

constexpr int kScanDeadlineMs = 30000;

// The desktop program as main() puts it together, over the demo lab, with scripted dialogs.
struct Program {
  explicit Program(app::Settings settings) {
    base::AppPaths::SetApplicationFolder(data.path());
    app::ScannerOptions options;
    options.knownLicenseNamesRules = [this] { return window->AskKnownLicenseNamesRules(); };
    controller = workspace->MakeController(ui, dialogs, app::SettingsInForce::Of(settings), std::move(options));
    gui::MainWindowOptions windowOptions;
    windowOptions.networkText = gui::ToQString(workspace->StatusText());
    windowOptions.placementFile = data.path() / app::kPlacementFile;
    window = std::make_unique<gui::MainWindow>(*controller, dialogs, ui, windowOptions);
    window->show();
  }
  ~Program() { base::AppPaths::SetApplicationFolder({}); }

  template <typename T = QWidget>
  T* Find(const char* name) const {
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    if (!found) qFatal("no %s in the main window", name);
    return found;
  }
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  gui::TVozDbGrid* QueueGrid() const { return window->QueuePage()->QueueGrid(); }
  gui::TVozDbGrid* ResultsGrid() const { return window->Results()->DetailedGrid(); }
  bool Running() const { return controller->Job().Running(); }

  testsupport::TempDir data;
  std::unique_ptr<app::Workspace> workspace = testsupport::DemoLabWorkspace();
  base::ScriptedDialogs dialogs;
  gui::QtUiQueue ui;
  std::unique_ptr<app::MainController> controller;
  std::unique_ptr<gui::MainWindow> window;
};

app::Settings FastSettings(int threads = 1) {
  app::Settings settings;
  settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
  settings.MultiThreads = threads;
  return settings;
}

// Runs `act` with what `find` finds once it is there (within the deadline): for dialogs
// and menus that run their own event loop while the test waits in the call that opened them.
void When(std::function<QWidget*()> find, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<QDeadlineTimer>(5000);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, find, act] {
    QWidget* found = find();
    if (!found && !deadline->hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (found) act(found);
  });
  timer->start();
}

void WhenModal(std::function<void(QWidget*)> act) {
  When([] { return QApplication::activeModalWidget(); }, act);
}

void ClickButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

void ClickNamed(QWidget* dialog, const char* name) {
  QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
}

// The queue's "Add Computer(s)" filled in and confirmed through its widgets.
void AddComputers(Program& program, const QString& domain, const QString& names) {
  WhenModal([&](QWidget* dialog) {
    dialog->findChild<QComboBox*>(QStringLiteral("cbDomain"))->setEditText(domain);
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("memNames"))->setPlainText(names);
    ClickButton(dialog, QDialogButtonBox::Ok);
  });
  program.window->QueuePage()->QueueMenu()->findChild<QAction*>("mmnAddComputersManuallytoMachineQueue")->trigger();
}

// Opens a menu the way a click would, so its items take their state, and closes it again.
void OpenAndClose(QMenu* menu) {
  menu->popup(QPoint(0, 0));
  QTRY_VERIFY(menu->isVisible());
  menu->hide();
}

QString Bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString ListMenuBits(QMenu* menu) {
  QString bits;
  for (const char* name : {"DeleteSelected", "ClearAll", "LoadList", "SaveList", "MergeList"})
    bits += Bit(menu->findChild<QAction*>(QString::fromUtf8(name))->isEnabled());
  return bits;
}

// What is enabled, as one line a failing comparison shows in full.
QString EnabledStates(Program& program) {
  program.window->RefreshCommandStates();
  gui::MachineQueuePage* page = program.window->QueuePage();
  OpenAndClose(page->QueueMenu());
  OpenAndClose(page->FailedMenu());
  QString line;
  auto add = [&line](const char* name, bool on) { line += QString::fromUtf8(name) + "=" + Bit(on) + " "; };
  add("ScanNow", program.Find("btProcessThread")->isEnabled());
  add("Scanners", program.Action("mniScanProductKeys")->isVisible());
  add("ScanNetwork", program.Find("btnEnumerateLAN")->isEnabled());
  add("AddComputers", program.Find("btnAddMachine")->isEnabled());
  add("ProductKeys", program.Find("btnProductKeysDatabase")->isEnabled());
  for (const char* menu : {"mmnFile", "mmnSettings", "mmnProductKeysDatabase", "mmnLiveUpdate", "mmnHelp"})
    add(menu, program.Find<QMenu>(menu)->menuAction()->isEnabled());
  add("Management", program.Find("btnManagement")->isEnabled());
  add("ReApply", program.Find("btnReApply")->isEnabled());
  add("Cancel", program.Find<gui::TThreadMenuCancelStatusPane>("ProcessingCancelStatusPane")->ShowButton());
  add("QueueGrid", program.QueueGrid()->isEnabled());
  add("FailedGrid", page->FailedGrid()->isEnabled());
  add("CheckConnection", program.Find("btnCheckConnectionStatus")->isEnabled());
  add("CheckSubmenu", program.Find<QMenu>("mniCheckConnectionStatus")->menuAction()->isEnabled());
  line += "QueueList=" + ListMenuBits(page->QueueMenu()) + " FailedList=" + ListMenuBits(page->FailedMenu());
  return line;
}

// The grid's rows in table order, each with the values it shows in columns or group rows.
QStringList GridLines(gui::TVozDbGrid* grid) {
  QStringList lines;
  const auto* model = grid->Model();
  const tables::GridLayout& layout = grid->Layout();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
      const size_t field = model->Columns()[static_cast<size_t>(column)].field;
      const tables::GridColumn& shown = layout.columns[*layout.ColumnOf(field)];
      if (shown.visible || layout.IsGrouped(field))
        cells << model->data(model->index(row, column), Qt::DisplayRole).toString();
    }
    lines << cells.join('|');
  }
  return lines;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  testsupport::TempDir config_;

 private slots:
  void initTestCase() {
    // Settings and remembered answers of this run only, for the window and the command line alike.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string()));
  }

  void windowCaptionPanesAndNetwork() {
    Program program(FastSettings());
    QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
    QCOMPARE(program.window->windowTitle(),
             QString("Quorvane - Scan Digital Product ID and Other License Codes in Networks"));
    QCOMPARE(program.window->minimumSize(), QSize(819, 550));
    QCOMPARE(program.Find<QLabel>("NetworkStatusPane")->text(),
             QString("Demo network (simulated): Quorvane demo network"));
    QCOMPARE(program.Find<QTabWidget>("EnumPageControl")->tabText(0), QString("Available Machines"));
    QCOMPARE(program.Find<QTabWidget>("PageControl")->currentWidget()->objectName(), QString("tsServiceInstall"));
    QTRY_COMPARE(program.Find<QLabel>("QueuedStatusPanel")->text(), QString("Queued: 0"));
    QTRY_COMPARE(program.Find<QLabel>("ActionStatusPanel")->text(), QString("Results: 0"));
    QVERIFY(!program.Find<QLabel>("DropHint")->isHidden());
    QCOMPARE(program.Find<QProgressBar>("RzProgressBar")->width(), 170);
  }

  // Every button, top menu and list menu item, in each state of the program. This program has
  // no machine tree, so the tree's "Add Computer(s)" is never offered.
  void enabledStatesInEachState() {
    Program program(FastSettings());
    auto idle = [](const char* scanners, const char* reApply, const char* lists) {
      return QString(
                 "ScanNow=1 Scanners=%1 ScanNetwork=1 AddComputers=0 ProductKeys=1 mmnFile=1 mmnSettings=1 "
                 "mmnProductKeysDatabase=1 mmnLiveUpdate=1 mmnHelp=1 Management=1 ReApply=%2 Cancel=0 "
                 "QueueGrid=1 FailedGrid=1 CheckConnection=1 %3")
          .arg(scanners, reApply, lists);
    };
    // The scans' start delay, put in force as the settings window would.
    const auto startDelay = [&](int ms) {
      app::Settings settings = program.controller->CurrentSettings();
      settings.ScanStartDelayMin = settings.ScanStartDelayMax = ms;
      QVERIFY(program.controller->ApplySettings(app::SettingsInForce::Of(settings)));
    };

    QCOMPARE(EnabledStates(program), idle("0", "0", "CheckSubmenu=0 QueueList=00101 FailedList=00101"));

    AddComputers(program, "CORP", "PC-WIN7");
    QTRY_COMPARE(program.QueueGrid()->Model()->rowCount(), 1);
    program.QueueGrid()->selectRow(0);
    QCOMPARE(EnabledStates(program), idle("1", "0", "CheckSubmenu=1 QueueList=11111 FailedList=00101"));

    // Scanning: the worker waits in its start delay until the test stops it. The queue may be
    // saved, nothing joins or leaves it, and the failed computers are the job's.
    startDelay(60000);
    program.Action("mniScanHKLM")->trigger();
    QVERIFY(program.Running());
    QCOMPARE(EnabledStates(program),
             QString("ScanNow=0 Scanners=1 ScanNetwork=0 AddComputers=0 ProductKeys=0 mmnFile=0 mmnSettings=0 "
                     "mmnProductKeysDatabase=0 mmnLiveUpdate=0 mmnHelp=0 Management=0 ReApply=0 Cancel=1 "
                     "QueueGrid=0 FailedGrid=0 CheckConnection=0 CheckSubmenu=0 QueueList=00010 FailedList=00000"));
    program.controller->StopScanWorkers(false);  // ends the delay: the machine is scanned
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);

    // After a scan in which every machine passed.
    QVERIFY(program.controller->FailedComputers().IsEmpty());
    program.QueueGrid()->selectRow(0);
    QCOMPARE(EnabledStates(program), idle("1", "0", "CheckSubmenu=1 QueueList=11111 FailedList=00101"));

    // With failed computers: a machine the network does not know.
    startDelay(0);
    AddComputers(program, "CORP", "NO-SUCH-PC");
    program.Action("mniScanHKLM")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);
    QVERIFY(!program.controller->FailedComputers().IsEmpty());
    program.QueueGrid()->selectRow(0);
    QCOMPARE(EnabledStates(program), idle("1", "1", "CheckSubmenu=1 QueueList=11111 FailedList=01111"));
    program.window->QueuePage()->FailedGrid()->selectRow(0);
    OpenAndClose(program.window->QueuePage()->FailedMenu());
    QCOMPARE(ListMenuBits(program.window->QueuePage()->FailedMenu()), QString("11111"));
  }

  void scanNowMatchesTheCommandLine() {
    Program program(FastSettings(1));
    AddComputers(program, "CORP", "PC-WIN7\nPC-XP01\nLAPTOP-07\nPRINTSRV\nSRV2003");
    QTRY_COMPARE(program.Find<QLabel>("QueuedStatusPanel")->text(), QString("Queued: 5"));
    QVERIFY(program.Find<QLabel>("DropHint")->isHidden());

    // The same queue for the command line, saved through the queue's menu.
    const std::filesystem::path queueFile = program.data / "demo.mqd";
    program.dialogs.QueueFile(queueFile);
    program.window->QueuePage()->QueueMenu()->findChild<QAction*>("SaveList")->trigger();
    QTRY_VERIFY(!program.controller->ListFiles().Busy());  // written on a worker
    QVERIFY(std::filesystem::exists(queueFile));

    int rowsWhileRunning = 0;
    int liveLinesWhileRunning = 0;
    connect(program.ResultsGrid()->Model(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) {
              if (program.Running()) rowsWhileRunning += last - first + 1;
            });
    connect(program.window->Results()->LiveList()->model(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) {
              if (program.Running()) liveLinesWhileRunning += last - first + 1;
            });
    // "Scan Now" opens its drop-down, which offers the scanners now that machines are queued.
    QMenu* scanMenu = program.Find<QMenu>("PopupMenuExecuteAction");
    bool scannersOffered = false;
    When([scanMenu]() -> QWidget* { return scanMenu->isVisible() ? scanMenu : nullptr; },
         [&](QWidget*) {
           scannersOffered = program.Action("mniScanProductKeys")->isVisible() &&
                             !program.Action("mniNoComputersInQueue")->isVisible();
           scanMenu->close();
         });
    QTest::mouseClick(program.Find<QToolButton>("btProcessThread"), Qt::LeftButton);
    QVERIFY(scannersOffered);
    program.Action("mniScanHKLM")->trigger();
    QVERIFY(program.Running());
    QCOMPARE(program.Find<QTabWidget>("PageControlResult")->currentWidget()->objectName(),
             QString("tsNormalLiveResult"));
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);
    QTRY_COMPARE(program.Find<QProgressBar>("RzProgressBar")->isTextVisible(), false);

    QVERIFY(rowsWhileRunning > 0);
    QVERIFY(liveLinesWhileRunning > 0);
    QCOMPARE(program.Find<QTabWidget>("PageControl")->currentWidget()->objectName(), QString("tsResults"));
    QCOMPARE(program.Find<QTabWidget>("PageControlResult")->currentWidget()->objectName(), QString("tsNormalResult"));
    QCOMPARE(program.Find<gui::TCustomDrawStatusPane>("CustomDrawStatusPane")->Caption(), QString());
    QCOMPARE(program.Find<QLabel>("ActionStatusPanel")->text(),
             QString("Results: %1").arg(program.controller->StatusQueue().RowCount()));
    QVERIFY(program.Find("btnReApply")->isEnabled());  // LAPTOP-07 does not answer a ping

    const testsupport::ProcessResult cli = testsupport::RunCliProcess(
        {"scan", "--lab", testsupport::DemoLabDir().string(), "--queue", queueFile.string(), "--scanner", "auto",
         "--threads", "1", "--start-delay", "0", "--format", "json", "--data-dir", program.data.path().string()});
    QCOMPARE(cli.exitCode, 1);  // some machines failed, as in the window
    QStringList expected;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray::fromStdString(cli.out)).array()) {
      const QJsonObject row = value.toObject();
      QStringList cells;
      for (const char* key : {"MachineName", "DomainName", "Status", "RegKey", "RegKeyValue", "RegKeyValueData"})
        cells << row.value(QString::fromUtf8(key)).toString();
      expected << cells.join('|');
    }
    QVERIFY(expected.size() > 5);
    QCOMPARE(GridLines(program.ResultsGrid()), expected);
  }

  void reApplyScansTheFailedComputersAgain() {
    Program program(FastSettings(2));
    AddComputers(program, "CORP", "PC-WIN7\nLAPTOP-07");
    program.Action("mniScanBoth")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);
    QTRY_VERIFY(program.Find("btnReApply")->isEnabled());
    QTest::mouseClick(program.Find<QPushButton>("btnReApply"), Qt::LeftButton);
    QCOMPARE(program.QueueGrid()->Model()->rowCount(), 1);
    QCOMPARE(program.QueueGrid()->RowAtView(0).Text(queue::service_install::MachineName),
             std::string_view("LAPTOP-07"));
    QCOMPARE(program.QueueGrid()->Model()->data(program.QueueGrid()->Model()->index(0, 0), Qt::ToolTipRole).toString(),
             QString("Unknown"));
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);
    QTRY_VERIFY(program.window->Results()->MultiTaskingList()->model()->rowCount() > 0);
  }

  void cancelFromThePaneMenu_data() {
    QTest::addColumn<bool>("hard");
    QTest::newRow("Terminate - Normal") << false;
    QTest::newRow("Terminate - Hard") << true;
  }

  void cancelFromThePaneMenu() {
    QFETCH(bool, hard);
    app::Settings settings = FastSettings(2);
    settings.ScanStartDelayMin = settings.ScanStartDelayMax = 60000;  // the workers wait until stopped
    Program program(settings);
    AddComputers(program, "CORP", "PC-WIN7\nPC-XP01\nSRV2003\nPC-WIN10");
    program.Action("mniScanHKLM")->trigger();
    QVERIFY(program.Running());
    auto* pane = program.Find<gui::TThreadMenuCancelStatusPane>("ProcessingCancelStatusPane");
    QTRY_VERIFY(pane->ShowButton());
    QCOMPARE(pane->ShownCaption(), QString("Cancel"));
    QTest::mouseClick(pane, Qt::LeftButton);
    QTRY_VERIFY(pane->Menu()->isVisible());
    QAction* item = pane->Menu()->findChild<QAction*>(hard ? "TerminateHard" : "TerminateNormal");
    QCOMPARE(item->text(), QString(hard ? "Terminate - Hard" : "Terminate - Normal"));
    QTest::mouseClick(pane->Menu(), Qt::LeftButton, {}, pane->Menu()->actionGeometry(item).center());
    if (hard) QVERIFY(!program.Running());  // abandoned at once
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);
    QTRY_VERIFY(!pane->ShowButton());

    // Only the two machines that had workers were touched; a hard stop left them unscanned.
    QSet<QString> scanned;
    for (const tables::Row& row : program.controller->StatusQueue().Rows())
      scanned.insert(gui::ToQString(row.Text(tables::status_queue::MachineName)));
    if (hard)
      QVERIFY(scanned.isEmpty());
    else
      QVERIFY(scanned.contains("PC-WIN7") && scanned.subtract({"PC-WIN7", "PC-XP01"}).isEmpty());
    QTRY_VERIFY(program.Find("btProcessThread")->isEnabled());
  }

  void knownLicenseNamesRulesDialog() {
    Program program(FastSettings());
    AddComputers(program, "CORP", "PC-WIN7");
    // "Scan" with no rule ticked is refused and the dialog stays; then rule 1 and "Scan".
    WhenModal([&](QWidget* dialog) {
      for (const char* rule : {"cbRule1", "cbRule2", "cbRule3"})
        dialog->findChild<QCheckBox*>(QString::fromUtf8(rule))->setChecked(false);
      ClickNamed(dialog, "btnScan");
      QVERIFY(dialog->isVisible());
      dialog->findChild<QCheckBox*>(QStringLiteral("cbRule1"))->setChecked(true);
      dialog->findChild<QLineEdit*>(QStringLiteral("edRule1"))->setText(QStringLiteral("*productid*"));
      ClickNamed(dialog, "btnScan");
    });
    program.Action("mniScanKnownLicenseNames")->trigger();
    QVERIFY(!program.dialogs.Shown().empty());
    QCOMPARE(program.dialogs.Shown().front().message, std::string("Please select at least one scan rule!\r"));
    QCOMPARE(program.controller->Job().CurrentKind(), std::optional(app::ScanJobKind::KnownLicenseNames));
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), kScanDeadlineMs);
    QVERIFY(program.controller->StatusQueue().RowCount() > 0);

    // Cancelled: nothing starts, and the dialog keeps what was typed.
    WhenModal([&](QWidget* dialog) {
      QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edRule1"))->text(), QString("*productid*"));
      ClickButton(dialog, QDialogButtonBox::Cancel);
    });
    program.Action("mniScanKnownLicenseNames")->trigger();
    QVERIFY(!program.Running());
  }

  void queueDialogsAndListCommands() {
    Program program(FastSettings());
    // An empty start address keeps the range dialog open with its message.
    WhenModal([&](QWidget* dialog) {
      ClickNamed(dialog, "btnAddRange");
      QVERIFY(dialog->isVisible());
      dialog->findChild<QLineEdit*>(QStringLiteral("edIpFrom"))->setText(QStringLiteral("10.0.0.1"));
      dialog->findChild<QLineEdit*>(QStringLiteral("edIpTo"))->setText(QStringLiteral("10.0.0.3"));
      dialog->findChild<QLineEdit*>(QStringLiteral("edDomain"))->clear();
      ClickNamed(dialog, "btnAddRange");
    });
    program.window->QueuePage()->QueueMenu()->findChild<QAction*>("mmnAddIPsAddressRangetoMachineQueue")->trigger();
    QCOMPARE(program.dialogs.Shown().at(0).message, std::string("Not a valid Range!\r"));
    QCOMPARE(program.QueueGrid()->Model()->rowCount(), 3);
    QCOMPARE(program.QueueGrid()->RowAtView(0).Text(queue::service_install::DomainName), std::string_view("DOMAIN"));
    QTRY_COMPARE(program.Find<QLabel>("QueuedStatusPanel")->text(), QString("Queued: 3"));

    // An in-place edit of "Connection Status" reaches the table.
    auto* grid = program.QueueGrid();
    grid->model()->setData(grid->model()->index(0, 5), QStringLiteral("checked by hand"));
    QCOMPARE(program.controller->Queue().Table().RowAt(0).Text(queue::service_install::Descriptions),
             std::string_view("checked by hand"));
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 3)) & Qt::ItemIsEditable));

    // Delete Selected asks; "No" keeps the rows, "Yes" deletes the selected ones.
    QMenu* menu = program.window->QueuePage()->QueueMenu();
    grid->selectRow(0);
    grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    program.dialogs.QueueConfirm(false);
    menu->findChild<QAction*>("DeleteSelected")->trigger();
    QCOMPARE(grid->Model()->rowCount(), 3);
    program.dialogs.QueueConfirm(true);
    menu->findChild<QAction*>("DeleteSelected")->trigger();
    QCOMPARE(grid->Model()->rowCount(), 1);
    QCOMPARE(grid->RowAtView(0).Text(queue::service_install::MachineName), std::string_view("10.0.0.2"));

    // Save, clear (confirmed), load back; a cancelled file dialog changes nothing.
    const std::filesystem::path file = program.data / "saved";
    program.dialogs.QueueFile(file);
    menu->findChild<QAction*>("SaveList")->trigger();
    QTRY_VERIFY(!program.controller->ListFiles().Busy());  // written on a worker
    QVERIFY(std::filesystem::exists(program.data / "saved.mqd"));
    program.dialogs.QueueConfirm(true);
    menu->findChild<QAction*>("ClearAll")->trigger();
    QCOMPARE(grid->Model()->rowCount(), 0);
    QTRY_VERIFY(!program.Find<QLabel>("DropHint")->isHidden());
    program.dialogs.QueueFile(std::nullopt);
    menu->findChild<QAction*>("LoadList")->trigger();
    QCOMPARE(grid->Model()->rowCount(), 0);
    program.dialogs.QueueFile(program.data / "saved.mqd");
    menu->findChild<QAction*>("LoadList")->trigger();
    QTRY_COMPARE(grid->Model()->rowCount(), 1);
    program.dialogs.QueueFile(program.data / "saved.mqd");
    menu->findChild<QAction*>("MergeList")->trigger();
    QTRY_COMPARE(grid->Model()->rowCount(), 2);
    QTRY_COMPARE(program.Find<QLabel>("QueuedStatusPanel")->text(), QString("Queued: 2"));
    QTRY_VERIFY(program.Find<QLabel>("DropHint")->isHidden());
  }

  void closingIsRefusedWhileAScanRuns() {
    app::Settings settings = FastSettings();
    settings.ScanStartDelayMin = settings.ScanStartDelayMax = 60000;
    Program program(settings);
    QTRY_COMPARE(program.Find<QLabel>("ActionStatusPanel")->text(), QString("Results: 0"));
    AddComputers(program, "CORP", "PC-WIN7");
    program.Action("mniScanHKLM")->trigger();
    QVERIFY(!program.window->close());
    QCOMPARE(program.dialogs.Shown().back().message,
             std::string("Please wait fo the thread to finish before closing the application"));
    program.controller->StopScanWorkers(true);
    QVERIFY(program.window->close());
    QVERIFY(std::filesystem::exists(program.data / "Databases" / "StatusQueue.dat"));
    const std::string placement = testsupport::ReadFile(program.data / "Settings.ini");
    QVERIFY(placement.find("[MainForm_Positions]") != std::string::npos);
    QVERIFY(placement.find("Width=") != std::string::npos);
  }

  // The width the user gave the machine tree's pane comes back at the next start.
  void theSplitterPositionIsKept() {
    Program program(FastSettings());
    auto* splitter = program.Find<QSplitter>("Splitter");
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({200, total - 200});
    QVERIFY(program.window->close());
    const std::string ini = testsupport::ReadFile(program.data / "Settings.ini");
    QVERIFY2(ini.find("Splitter=200") != std::string::npos, ini.c_str());
    program.window.reset();
    gui::MainWindowOptions options;
    options.placementFile = program.data / app::kPlacementFile;
    gui::MainWindow again(*program.controller, program.dialogs, program.ui, options);
    again.show();
    QCOMPARE(again.findChild<QSplitter*>(QStringLiteral("Splitter"))->sizes().value(0), 200);
  }

  void resultsFileIsLoadedAfterTheWindowShows() {
    std::string saved;
    {
      Program first(FastSettings());
      first.controller->StatusQueue().Append({{"MachineName", "PC-OLD"}, {"Status", "kept from last time"}});
      QVERIFY(first.window->close());
      saved = testsupport::ReadFile(first.data / "Databases" / "StatusQueue.dat");
    }
    Program program(FastSettings());
    std::filesystem::create_directories(program.data / "Databases");
    testsupport::WriteFile(program.data / "Databases" / "StatusQueue.dat", saved);
    QCOMPARE(program.controller->StatusQueue().RowCount(), size_t(0));  // not before the window shows
    QTRY_COMPARE(program.ResultsGrid()->Model()->rowCount(), 1);
    QCOMPARE(program.ResultsGrid()->Model()->RowAt(0).Text(tables::status_queue::MachineName), std::string_view("PC-OLD"));
    QTRY_COMPARE(program.Find<QLabel>("ActionStatusPanel")->text(), QString("Results: 1"));
  }

  void workerMessagesReachTheMessagePane() {
    Program program(FastSettings());
    auto* pane = program.Find<gui::TCustomDrawStatusPane>("CustomDrawStatusPane");
    std::thread worker(
        [&] { program.ui.post([&] { program.window->MsgMachineActivity(2, std::string("PC-WIN7")); }); });
    worker.join();
    QTRY_COMPARE(pane->Caption(), QString("Processing Machine: <RED>PC-WIN7</RED> fetching WMI information..."));
    program.window->MsgMachineActivity(2, std::nullopt);  // no name: the caption stays
    QCOMPARE(pane->Caption(), QString("Processing Machine: <RED>PC-WIN7</RED> fetching WMI information..."));
    program.window->MsgBuildingNetwork(std::string("CORP"));
    QCOMPARE(pane->Caption(), QString("Building CORP Network Information"));
    program.window->MsgBuildingNetwork(std::nullopt);
    QCOMPARE(pane->Caption(), QString());
  }

  void redMarkup_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain") << "Scanning"
                           << "Scanning"
                           << ""
                           << "";
    QTest::newRow("closed") << "Processing: <RED>PC1</RED> done"
                            << "Processing: "
                            << "PC1"
                            << " done";
    QTest::newRow("unclosed") << "Processing: <RED>PC1 and on"
                              << "Processing: "
                              << "PC1 and on"
                              << "";
    QTest::newRow("long tail") << "<RED>X</RED>" + QString(300, 'a') << ""
                               << "X" << QString(255, 'a');
  }

  void redMarkup() {
    QFETCH(QString, caption);
    QFETCH(QString, before);
    QFETCH(QString, red);
    QFETCH(QString, after);
    const gui::CaptionPieces pieces = gui::SplitRedMarkup(caption);
    QCOMPARE(pieces.before, before);
    QCOMPARE(pieces.red, red);
    QCOMPARE(pieces.after, after);

    // On screen the red piece, and only it, is red.
    gui::TCustomDrawStatusPane pane;
    pane.resize(700, 24);
    pane.SetCaption(caption);
    const QImage image = pane.grab().toImage();
    bool anyRed = false;
    for (int y = 0; y < image.height() && !anyRed; ++y)
      for (int x = 0; x < image.width() && !anyRed; ++x) {
        const QColor colour = image.pixelColor(x, y);
        anyRed = colour.red() > 180 && colour.green() < 80 && colour.blue() < 80;
      }
    QCOMPARE(anyRed, !red.isEmpty());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
