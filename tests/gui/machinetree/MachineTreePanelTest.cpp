// The "Available Machines" tab over the demo lab: a scan of the network fills the tree,
// the selection rule holds in the view, machines dragged from the tree join the queue and
// a scan of them runs, the commands that would change that queue or its machines are off
// while the scan runs, the toolbar's "Add Computer(s)" adds to the tree, and the machine
// list is kept across a restart.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "DialogDriver.h"
#include "MainWindowProgram.h"
#include "app/MainController.h"
#include "app/WindowPlacement.h"
#include "app/Workspace.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTreeFrame.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/machinetree/AddMachinesDialog.h"
#include "gui/machinetree/EditBasicDataDialog.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "gui/queue/MachineQueuePage.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"
#include "tables/ResultTables.h"

namespace {

constexpr int kDeadlineMs = 30000;

struct Program : guitest::MainWindowProgram {
  explicit Program(const std::filesystem::path& folder) : MainWindowProgram(testsupport::DemoLabWorkspace(), folder) {}
  QString MachinesText() const { return window->findChild<QLabel*>(QStringLiteral("EnumStatusPane"))->text(); }
};

class MachineTreePanelTest : public QObject {
  Q_OBJECT

 private slots:
  void ScanFillsTheTreeDragReachesTheQueueAndAScanRuns() {
    testsupport::TempDir folder;
    Program program(folder.path());
    gui::MachineTreePanel* panel = program.window->TreePanel();
    QVERIFY(panel != nullptr);
    panel->findChild<QAction*>(QStringLiteral("aiActionRefreshAll"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.tree->IsBusy(), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(program.MachinesText(), QStringLiteral("Machines: 13"), kDeadlineMs);
    gui::MachineTreeModel* model = panel->Model();
    QTRY_COMPARE(model->rowCount(), 1);
    const QModelIndex provider = model->index(0, 0);
    QCOMPARE(model->data(provider, Qt::DisplayRole).toString(), QStringLiteral("Microsoft Windows Network"));
    const QModelIndex corp = model->index(0, 0, provider);
    QCOMPARE(model->data(corp, Qt::DisplayRole).toString(), QStringLiteral("CORP"));
    QCOMPARE(model->rowCount(corp), 12);
    QCOMPARE(model->data(model->index(0, 0, corp), Qt::DisplayRole).toString(), QStringLiteral("ADMIN-WS"));

    // The selection rule: a domain first keeps machines out.
    gui::MachineTreeView* view = panel->View();
    view->selectionModel()->select(corp, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(model->index(1, 0, corp), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(view->Selected().size(), size_t{1});
    QVERIFY(!view->selectionModel()->isSelected(model->index(1, 0, corp)));

    // The drag carries the domain's machines; the drop queues them.
    std::vector<int32_t> ids;
    QVERIFY(program.tree->SelectedMachineIDs(view->Selected(), false, ids));
    model->SetDragIds(ids);
    std::unique_ptr<QMimeData> data(model->mimeData({corp}));
    QCOMPARE(program.window->QueuePage()->DropMachineIds(data->data(QString::fromLatin1(gui::kMachineIdsMimeType))),
             size_t{12});
    QCOMPARE(program.controller->Queue().Table().RowCount(), size_t{12});
    QVERIFY(program.controller->StartScan(app::ScanJobKind::DigitalProductIdViaScanner));
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->Job().Running(), kDeadlineMs);
    QVERIFY(program.controller->StatusQueue().RowCount() > 0);
  }

  // While the scan walks the queue, nothing adds to it, and the machines it was filled from
  // are neither deleted, cleared nor renamed; all of it comes back when the scan has ended.
  void QueueAndMachineCommandsAreOffWhileAScanRuns() {
    testsupport::TempDir folder;
    Program program(folder.path());
    discovery::MachineFacts facts;
    facts.IPAddress = "10.0.0.7";
    for (const char* machine : {"PC-WIN7", "PC-XP01"})
      discovery::AddMachineRecord(program.tree->Table(), discovery::dc::kName | discovery::dc::kIPAddress,
                                  {"Microsoft Windows Network", "CORP", machine}, facts, {});
    program.tree->BuildTree();
    gui::MachineTreePanel* panel = program.window->TreePanel();
    gui::MachineTreeModel* model = panel->Model();
    QTRY_COMPARE(model->rowCount(), 1);
    const QModelIndex corp = model->index(0, 0, model->index(0, 0));
    QTRY_COMPARE(model->rowCount(corp), 2);
    const QModelIndex machine = model->index(0, 0, corp);
    QCOMPARE(model->data(machine, Qt::DisplayRole).toString(), QStringLiteral("PC-WIN7"));
    panel->View()->SelectKeys({model->KeyOf(machine)});
    QCOMPARE(panel->View()->Selected().size(), size_t{1});

    // The tree's commands, as the context menu shows them when it opens.
    auto* menu = qobject_cast<QMenu*>(panel->findChild<QAction*>(QStringLiteral("aiClear"))->parent());
    QVERIFY(menu != nullptr);
    const auto enabled = [&] {
      emit panel->View()->customContextMenuRequested(QPoint(5, 5));
      QStringList on;
      if (!QTest::qWaitFor([&] { return menu->isVisible(); })) return QStringLiteral("no menu");
      for (const char* name : {"aiAddActiveMachinesToQueue", "aiActionDelete", "aiClear", "aiActionRename"})
        if (panel->findChild<QAction*>(QString::fromUtf8(name))->isEnabled()) on << QString::fromUtf8(name);
      menu->hide();
      return on.join(' ');
    };
    const QString all = QStringLiteral("aiAddActiveMachinesToQueue aiActionDelete aiClear aiActionRename");
    QCOMPARE(enabled(), all);

    // The scan's worker waits in its start delay until it is stopped.
    std::vector<int32_t> ids;
    QVERIFY(program.tree->SelectedMachineIDs(panel->View()->Selected(), false, ids));
    model->SetDragIds(ids);
    std::unique_ptr<QMimeData> data(model->mimeData({machine}));
    const QByteArray dragged = data->data(QString::fromLatin1(gui::kMachineIdsMimeType));
    QCOMPARE(program.window->QueuePage()->DropMachineIds(dragged), size_t{1});
    app::Settings settings = program.controller->CurrentSettings();
    settings.ScanStartDelayMin = settings.ScanStartDelayMax = 60000;
    QVERIFY(program.controller->ApplySettings(app::SettingsInForce::Of(settings)));
    program.window->findChild<QAction*>(QStringLiteral("mniScanHKLM"))->trigger();
    QVERIFY(program.controller->Job().Running());
    QCOMPARE(enabled(), QString());
    program.window->RefreshCommandStates();
    QVERIFY(!program.window->findChild<QToolButton*>(QStringLiteral("btnAddMachine"))->isEnabled());
    // Dropping the other machine is refused as well.
    const QModelIndex other = model->index(1, 0, corp);
    panel->View()->SelectKeys({model->KeyOf(other)});
    std::vector<int32_t> otherIds;
    QVERIFY(program.tree->SelectedMachineIDs(panel->View()->Selected(), false, otherIds));
    model->SetDragIds(otherIds);
    data.reset(model->mimeData({other}));
    QCOMPARE(program.window->QueuePage()->DropMachineIds(data->data(QString::fromLatin1(gui::kMachineIdsMimeType))),
             size_t{0});
    QCOMPARE(program.controller->Queue().Table().RowCount(), size_t{1});

    program.controller->StopScanWorkers(false);  // ends the delay: the machine is scanned
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->Job().Running(), kDeadlineMs);
    QTRY_COMPARE(enabled(), all);
  }

  // The machines counter follows the table through a delete, and a screen reader hears the
  // count with its name.
  void TheMachinesCounterFollowsADelete() {
    testsupport::TempDir folder;
    Program program(folder.path());
    gui::MachineTreePanel* panel = program.window->TreePanel();
    panel->findChild<QAction*>(QStringLiteral("aiActionRefreshAll"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.tree->IsBusy(), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(program.MachinesText(), QStringLiteral("Machines: 13"), kDeadlineMs);
    gui::MachineTreeModel* model = panel->Model();
    const QModelIndex corp = model->index(0, 0, model->index(0, 0));
    panel->View()->selectionModel()->select(model->index(0, 0, corp),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QAction* remove = panel->findChild<QAction*>(QStringLiteral("aiActionDelete"));
    QTRY_VERIFY_WITH_TIMEOUT((program.window->RefreshCommandStates(), remove->isEnabled()), kDeadlineMs);
    program.dialogs.QueueConfirm(true);
    remove->trigger();  // what the Del key runs
    QTRY_COMPARE_WITH_TIMEOUT(program.tree->Table().RowCount(), size_t{12}, kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(program.MachinesText(), QStringLiteral("Machines: 12"), kDeadlineMs);
    auto* pane = program.window->findChild<QLabel*>(QStringLiteral("EnumStatusPane"));
    QCOMPARE(pane->accessibleName(), QStringLiteral("Machines: 12"));
  }

  // The toolbar's "Add Computer(s)" is the tree's: its machines join the tree uncontacted
  // (image 3), the queue stays as it was; the queue page's own item keeps the queue's dialog.
  void ToolbarAddComputersAddsToTheTreeTheQueueItemToTheQueue() {
    testsupport::TempDir folder;
    Program program(folder.path());
    auto* button = program.window->findChild<QToolButton*>(QStringLiteral("btnAddMachine"));
    program.window->RefreshCommandStates();
    QVERIFY(button->isEnabled());
    QString opened;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      opened = dialog->objectName();
      auto* form = qobject_cast<gui::AddMachinesDialog*>(dialog);
      if (!form) return dialog->reject();
      for (QComboBox* box : form->findChildren<QComboBox*>())
        if (box->accessibleName() == QStringLiteral("Domain/Workgroup")) box->setEditText(QStringLiteral("CORP"));
      QTest::keyClicks(form->Memo(), QStringLiteral("pc5"));
      QTest::keyClick(form->Memo(), Qt::Key_Return);
      QTest::keyClicks(form->Memo(), QStringLiteral("pc6"));
      QTest::mouseClick(form->Ok(), Qt::LeftButton);
    }});
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(driver.Finished());
    QCOMPARE(opened, QStringLiteral("TMachineAddMachinesForm"));
    QCOMPARE(program.tree->Table().RowCount(), size_t{2});
    for (const char* name : {"PC5", "PC6"}) {
      const tables::Row row = program.tree->Table().Locate({{"MachineName", name}});
      QVERIFY2(row, name);
      QCOMPARE(discovery::ContentFlags(row), discovery::kUncontactedMachineFlags);
    }
    gui::MachineTreeModel* model = program.window->TreePanel()->Model();
    QTRY_COMPARE(model->rowCount(), 1);
    const QModelIndex corp = model->index(0, 0, model->index(0, 0));
    QTRY_COMPARE(model->rowCount(corp), 2);
    const std::optional<discovery::TreeNode> pc5 = program.tree->Tree().Node(model->KeyOf(model->index(0, 0, corp)));
    QVERIFY(pc5);
    QCOMPARE(pc5->caption, std::string("PC5"));
    QCOMPARE(pc5->image, discovery::kImageUnreachable);
    QVERIFY(pc5->children.empty());
    QTRY_COMPARE(program.MachinesText(), QStringLiteral("Machines:  2"));
    QVERIFY(program.controller->Queue().Table().IsEmpty());

    guitest::DialogDriver queueDriver({[&](QDialog* dialog) {
      opened = dialog->objectName();
      dialog->reject();
    }});
    program.window->QueuePage()->QueueMenu()->findChild<QAction*>("mmnAddComputersManuallytoMachineQueue")->trigger();
    QTRY_VERIFY(queueDriver.Finished());
    QCOMPARE(opened, QStringLiteral("MachineAddMachinesToMachineQueue"));
  }

  void EditBasicDataEditsOnlyCollectedFacts() {
    tables::DataTable table(discovery::MachineDataLayout());
    discovery::MachineFacts facts;
    facts.IPAddress = "10.0.0.5";
    facts.Processor = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz, 6 cores, 12 logical processors";
    facts.ScanDate = base::MakeDateTime({2026, 12, 1});
    const int32_t id = discovery::AddMachineRecord(table, discovery::dc::kName | discovery::dc::kIPAddress,
                                                   {"Microsoft Windows Network", "CORP", "PC1"}, facts, {});
    gui::EditBasicDataDialog dialog(table, id);
    dialog.show();
    // A long fact reads whole at the dialog's first size.
    auto* processor = qobject_cast<QLineEdit*>(dialog.Editor("Processor"));
    QVERIFY(processor->text().startsWith(QStringLiteral("Intel")));
    QVERIFY(processor->width() > processor->fontMetrics().horizontalAdvance(processor->text()));
    QVERIFY(!dialog.Editor("ProductID")->isEnabled());
    QVERIFY(dialog.Editor("IPAddress")->isEnabled());
    QVERIFY(!dialog.Ok()->isEnabled());
    auto* ip = qobject_cast<QLineEdit*>(dialog.Editor("IPAddress"));
    ip->selectAll();
    QTest::keyClicks(ip, QStringLiteral("10.0.0.6"));
    QVERIFY(dialog.Ok()->isEnabled());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(table.RowById(id).Text(discovery::mfIPAddress), std::string_view("10.0.0.6"));
    QVERIFY(table.RowById(id).IsNull(discovery::mfProductID));
  }

  // A field the user left alone keeps its stored value exactly; a date the user changed
  // keeps its stored time of day (the editor shows the day only).
  void EditBasicDataWritesBackOnlyWhatTheUserChanged() {
    tables::DataTable table(discovery::MachineDataLayout());
    discovery::MachineFacts facts;
    facts.BuildNumber = 9600;
    facts.InstallDate = base::MakeDateTime({2014, 3, 18, 8, 54, 24});
    facts.ScanDate = base::MakeDateTime({2026, 12, 1, 17, 5, 9});
    const int32_t id = discovery::AddMachineRecord(
        table, discovery::dc::kName | discovery::dc::kBuildNumber | discovery::dc::kInstallDate, {"Microsoft Windows Network", "CORP", "PC-WIN81"}, facts, {});
    {
      gui::EditBasicDataDialog dialog(table, id);
      auto* build = qobject_cast<QLineEdit*>(dialog.Editor("BuildNumber"));
      build->selectAll();
      QTest::keyClicks(build, QStringLiteral("9601"));
      dialog.accept();
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(table.RowById(id).Get(discovery::mfBuildNumber).AsInt(), 9601);
    QCOMPARE(table.RowById(id).Get(discovery::mfInstallDate).AsDate(), facts.InstallDate);
    QCOMPARE(table.RowById(id).Get(discovery::mfScanDate).AsDate(), facts.ScanDate);
    {
      gui::EditBasicDataDialog dialog(table, id);
      qobject_cast<QDateEdit*>(dialog.Editor("InstallDate"))->setDate(QDate(2015, 1, 2));
      dialog.accept();
    }
    QCOMPARE(table.RowById(id).Get(discovery::mfInstallDate).AsDate(),
             base::MakeDateTime({2015, 1, 2, 8, 54, 24}));
  }

  void TheListIsSavedAtCloseAndLoadedAtStart() {
    testsupport::TempDir folder;
    {
      Program program(folder.path());
      QVERIFY(program.tree->AddComputers("Microsoft Windows Network", "CORP", "PC5\nPC6"));
      QVERIFY(program.window->close());
    }
    QVERIFY(std::filesystem::exists(folder.path() / discovery::kMachinesFileName));
    Program again(folder.path());
    QCOMPARE(again.tree->Table().RowCount(), size_t{2});
    QCOMPARE(again.MachinesText(), QStringLiteral("Machines:  2"));
    QCOMPARE(again.window->TreePanel()->Model()->rowCount(), 1);
  }
};

}  // namespace

QTEST_MAIN(MachineTreePanelTest)
#include "MachineTreePanelTest.moc"
