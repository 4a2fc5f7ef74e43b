// "Add Machines via IP-Range" through its widgets over the demo lab's names: typing the
// range and the rules that enable its fields and buttons, a search that lists the names,
// a stop and a close while a lookup is in hand, and "OK" from the tree's menu adding the
// machines the tree does not hold.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <thread>

#include "DialogDriver.h"
#include "MainWindowProgram.h"
#include "base/ScriptedDialogs.h"
#include "discovery/FoundMachines.h"
#include "discovery/MachineData.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "gui/toolwindows/AddViaIpRangeWindow.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/IpAddressEdit.h"
#include "gui/widgets/TThreadCancelStatusPane.h"
#include "platform/Clock.h"
#include "platform/lab/LabNetwork.h"
#include "support/GatedResolver.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

namespace {

using namespace std::chrono_literals;

constexpr char kProvider[] = "Microsoft Windows Network";

gui::ProviderDomainChoice Choice(std::string provider, std::string domain) {
  gui::ProviderDomainChoice choice;
  choice.providers = {kProvider};
  choice.domains = {"CORP", "WORKGROUP"};
  choice.defaultProvider = kProvider;
  choice.provider = std::move(provider);
  choice.domain = std::move(domain);
  return choice;
}

// Types into the address as a user does: the first segment, then "." to move on.
void Type(gui::IpAddressEdit* edit, const QString& address) {
  for (int i = 0; i < 4; ++i) edit->Segment(i)->clear();
  edit->Segment(0)->setFocus();
  for (const QChar c : address) QTest::keyClick(edit->window()->focusWidget(), c.toLatin1());
}

// The grid's rows as "provider|domain|machine".
QStringList GridRows(gui::TVozDbGrid* grid) {
  QStringList rows;
  const QAbstractItemModel* model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
      cells << model->data(model->index(row, column), Qt::DisplayRole).toString();
    rows << cells.join('|');
  }
  return rows;
}

// The window over the demo lab's names, the lookups of chosen addresses held at a gate.
struct Lab {
  platform::ManualClock clock;
  platform::lab::LoadedLab lab = platform::lab::LoadLab(testsupport::DemoLabDir(), clock);
  testsupport::GatedResolver resolver{*lab.network.resolver};
  base::ScriptedDialogs dialogs;
  std::unique_ptr<gui::AddViaIpRangeWindow> window;

  explicit Lab(const gui::ProviderDomainChoice& choice = Choice(kProvider, "CORP")) {
    window = std::make_unique<gui::AddViaIpRangeWindow>(choice, resolver, dialogs, nullptr, 0ms);
    window->show();
    window->activateWindow();
  }
  // Types the range and starts the search.
  void Search(const QString& from, const QString& to) {
    Type(window->FromEdit(), from);
    Type(window->ToEdit(), to);
    QTest::mouseClick(window->GetHostNamesButton(), Qt::LeftButton);
  }
  bool Idle() const { return !window->WorkerRuns() && !window->RecordPane()->ShowButton(); }
};

class AddViaIpRangeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void captionHeaderAndTheFocusRule() {
    Lab withDomain;
    QCOMPARE(withDomain.window->windowTitle(), QStringLiteral("Add Machines via IP-Range"));
    QCOMPARE(withDomain.window->size(), QSize(576, 414));  // its fields fit the frame's size
    QVERIFY(QTest::qWaitForWindowActive(withDomain.window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), withDomain.window->FromEdit()->Segment(0));
    QCOMPARE(withDomain.window->RecordPane()->ShownCaption(), QStringLiteral("0 Records"));
    const QAbstractItemModel* grid = withDomain.window->Grid()->model();
    QStringList columns;
    for (int column = 0; column < grid->columnCount(); ++column)
      columns << grid->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(columns, (QStringList{"Provider", "Domain", "Machine"}));
    QCOMPARE(withDomain.window->findChild<QLabel*>(QStringLiteral("lblHeader"))->text(),
             QStringLiteral("Add Computers via ip-range"));
    QCOMPARE(withDomain.window->findChild<QLabel*>(QStringLiteral("lblSubHeader"))->text(),
             QStringLiteral("Fetch computers from a range of ip addresses."));
    withDomain.window.reset();

    // No provider on the current node: the default is offered and chosen; no domain: the
    // domain is where the user starts, and the range waits for it.
    Lab without(Choice("", ""));
    QCOMPARE(without.window->ProviderBox()->currentText(), QString::fromUtf8(kProvider));
    QVERIFY(QTest::qWaitForWindowActive(without.window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), without.window->DomainBox());
    QVERIFY(!without.window->FromEdit()->isEnabled());
    QTest::keyClicks(without.window->DomainBox()->lineEdit(), QStringLiteral("corp"));
    QCOMPARE(without.window->DomainBox()->currentText(), QStringLiteral("CORP"));
    QVERIFY(without.window->FromEdit()->isEnabled());
    QVERIFY(without.window->ToEdit()->isEnabled());
  }

  void theButtonNeedsBothAddresses_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both all zero") << "0.0.0.0" << "0.0.0.0" << false;
    QTest::newRow("last all zero") << "10.0.0.9" << "0.0.0.0" << false;
    QTest::newRow("first all zero") << "0.0.0.0" << "10.0.0.13" << false;
    QTest::newRow("both set") << "10.0.0.9" << "10.0.0.13" << true;
    QTest::newRow("one segment each") << "0.0.0.1" << "1.0.0.0" << true;
  }
  void theButtonNeedsBothAddresses() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, enabled);
    Lab lab;
    Type(lab.window->FromEdit(), from);
    Type(lab.window->ToEdit(), to);
    QCOMPARE(lab.window->FromEdit()->Text(), from.toStdString());
    QCOMPARE(lab.window->ToEdit()->Text(), to.toStdString());
    QCOMPARE(lab.window->GetHostNamesButton()->isEnabled(), enabled);
    QVERIFY(!lab.window->OkButton()->isEnabled());
  }

  // The search runs on the worker: the window is busy meanwhile, and lists the names found
  // when it has ended.
  void aSearchListsTheNamesOfTheRange() {
    Lab lab;
    lab.resolver.gated = {"10.0.0.12"};
    lab.resolver.gate.Close();
    lab.Search(QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.13"));
    QVERIFY(lab.resolver.gate.WaitHeld());
    QVERIFY(lab.window->WorkerRuns());
    QVERIFY(!lab.window->GetHostNamesButton()->isEnabled());
    QVERIFY(!lab.window->OkButton()->isEnabled());
    QVERIFY(lab.window->RecordPane()->ShowButton());
    QTRY_COMPARE(lab.window->MessagePane()->Caption(), QStringLiteral("Processing: <RED>\\\\10.0.0.12</RED>"));
    lab.resolver.gate.Open();

    QTRY_VERIFY(lab.Idle());
    QCOMPARE(lab.window->RecordPane()->ShownCaption(), QStringLiteral("3 Records"));
    QCOMPARE(lab.window->MessagePane()->Caption(), QString());
    QVERIFY(lab.window->OkButton()->isEnabled());
    QVERIFY(lab.window->GetHostNamesButton()->isEnabled());
    QTRY_COMPARE(GridRows(lab.window->Grid()),
                 (QStringList{"Microsoft Windows Network|CORP|DC01", "Microsoft Windows Network|CORP|SRV2003",
                              "Microsoft Windows Network|CORP|PRINTSRV"}));
    QVERIFY(!lab.resolver.LookedUpOn(std::this_thread::get_id()));
    QCOMPARE(lab.resolver.LookupThreads(), size_t{1});

    // A second search starts from an empty table; a range without names leaves OK off.
    lab.Search(QStringLiteral("10.0.0.14"), QStringLiteral("10.0.0.20"));
    QTRY_VERIFY(lab.Idle());
    QCOMPARE(lab.window->Table().RowCount(), size_t{0});
    QCOMPARE(lab.window->RecordPane()->ShownCaption(), QStringLiteral("0 Records"));
    QVERIFY(!lab.window->OkButton()->isEnabled());
  }

  // The record pane's button stops the search after the lookup in hand, which keeps its row.
  void theRecordPaneStopsTheSearch() {
    Lab lab;
    lab.resolver.gated = {"10.0.0.10"};
    lab.resolver.gate.Close();
    lab.Search(QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.13"));
    QVERIFY(lab.resolver.gate.WaitHeld());
    QTest::mouseClick(lab.window->RecordPane(), Qt::LeftButton);
    lab.resolver.gate.Open();
    QTRY_VERIFY(lab.Idle());
    QCOMPARE(lab.window->Table().RowCount(), size_t{1});
    QCOMPARE(lab.window->RecordPane()->ShownCaption(), QStringLiteral("1 Records"));
    QVERIFY(lab.window->OkButton()->isEnabled());
  }

  // Escape while the search runs asks first: "No" keeps the window and the search, "Yes"
  // stops it, waits for it and closes.
  void closingWhileTheSearchRunsAsksToStop() {
    Lab lab;
    lab.resolver.gated = {"10.0.0.10"};
    lab.resolver.gate.Close();
    lab.Search(QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.13"));
    QVERIFY(lab.resolver.gate.WaitHeld());

    lab.dialogs.QueueConfirm(false);
    QTest::keyClick(lab.window.get(), Qt::Key_Escape);
    QCOMPARE(lab.dialogs.Shown().back().message, std::string("Stop process?"));
    QVERIFY(lab.window->isVisible());
    QVERIFY(lab.window->WorkerRuns());

    // The held lookup ends while the question is up, as a slow name server would answer.
    lab.dialogs.SetOnShown([&](const base::ShownDialog&) { lab.resolver.gate.Open(); });
    lab.dialogs.QueueConfirm(true);
    QTest::keyClick(lab.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!lab.window->isVisible());
    QVERIFY(!lab.window->WorkerRuns());
    QCOMPARE(lab.window->result(), int(QDialog::Rejected));
    QVERIFY(lab.window->Table().RowCount() <= 1);
  }

  // From the tree's menu: "OK" adds the machines the tree does not hold, uncontacted (image 3,
  // no child rows), and the tree and its counter follow.
  void okFromTheTreeMenuAddsTheMachinesTheTreeLacks() {
    testsupport::TempDir folder;
    guitest::MainWindowProgram program(testsupport::DemoLabWorkspace(), folder.path());
    discovery::AddMachineRecord(program.tree->Table(), discovery::dc::kName, {kProvider, "CORP", "DC01"}, {}, {});
    program.tree->BuildTree();
    gui::MachineTreePanel* panel = program.window->TreePanel();
    QTRY_COMPARE(panel->Model()->rowCount(), 1);
    const QModelIndex corp = panel->Model()->index(0, 0, panel->Model()->index(0, 0));
    panel->View()->SelectKeys({panel->Model()->KeyOf(panel->Model()->index(0, 0, corp))});

    QString provider, domain;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      auto* window = qobject_cast<gui::AddViaIpRangeWindow*>(dialog);
      if (!window) return dialog->reject();
      provider = window->ProviderBox()->currentText();
      domain = window->DomainBox()->currentText();
      Type(window->FromEdit(), QStringLiteral("10.0.0.9"));
      Type(window->ToEdit(), QStringLiteral("10.0.0.13"));
      QTest::mouseClick(window->GetHostNamesButton(), Qt::LeftButton);
      if (!QTest::qWaitFor([&] { return window->OkButton()->isEnabled(); }, 10000)) return dialog->reject();
      QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    }});
    panel->findChild<QAction*>(QStringLiteral("aiActionAddMachinesviaIPRange"))->trigger();
    QTRY_VERIFY(driver.Finished());
    QCOMPARE(provider, QString::fromUtf8(kProvider));  // pre-set from the selected machine's record
    QCOMPARE(domain, QStringLiteral("CORP"));

    QCOMPARE(program.tree->Table().RowCount(), size_t{3});
    QCOMPARE(discovery::ContentFlags(program.tree->Table().Locate({{"MachineName", "DC01"}})), discovery::dc::kName);
    for (const char* name : {"SRV2003", "PRINTSRV"}) {
      const tables::Row row = program.tree->Table().Locate({{"MachineName", name}});
      QVERIFY2(row, name);
      QCOMPARE(discovery::ContentFlags(row), discovery::kUncontactedMachineFlags);
      const std::optional<discovery::TreeNode> node = program.tree->Tree().Node(row.Int(discovery::mfNode));
      QVERIFY2(node, name);
      QCOMPARE(node->image, discovery::kImageUnreachable);
      QVERIFY(node->children.empty());
    }
    QTRY_COMPARE(panel->Model()->rowCount(corp), 3);
    QTRY_COMPARE(program.window->findChild<QLabel*>(QStringLiteral("EnumStatusPane"))->text(),
                 QStringLiteral("Machines:  3"));
  }

  // The "Scan Network" drop-down offers the same window.
  void theScanNetworkMenuOpensIt() {
    testsupport::TempDir folder;
    guitest::MainWindowProgram program(testsupport::DemoLabWorkspace(), folder.path());
    QString opened;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      opened = dialog->windowTitle();
      QTest::keyClick(dialog, Qt::Key_Escape);
    }});
    QAction* item = program.window->findChild<QMenu*>(QStringLiteral("RefreshPopupMenu"))
                        ->findChild<QAction*>(QStringLiteral("mniAddViaIpRange"));
    QVERIFY(item != nullptr);
    program.window->RefreshCommandStates();
    QVERIFY(item->isEnabled());
    item->trigger();
    QTRY_VERIFY(driver.Finished());
    QCOMPARE(opened, QStringLiteral("Add Machines via IP-Range"));
    QVERIFY(program.tree->Table().IsEmpty());
  }
};

}  // namespace

QTEST_MAIN(AddViaIpRangeWindowTest)
#include "AddViaIpRangeWindowTest.moc"
