// "Fetched Machines" through its widgets: the records written since the fetch started, and
// only those, by provider, domain and machine, with their count in the record pane; "Close"
// and Escape close it; and in the whole program it opens when a fetch of the tree ends.
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "DialogDriver.h"
#include "MainWindowProgram.h"
#include "base/ScriptedDialogs.h"
#include "discovery/MachineData.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "gui/toolwindows/FetchedMachinesWindow.h"
#include "gui/widgets/TThreadCancelStatusPane.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

using guitest::Child;
using guitest::PressKey;

namespace {

// Passed only to the wait for a whole fetch to end; the plain QTRY_ macros give up after Qt's
// default of five seconds.
constexpr int kDeadlineMs = 30000;
// A DateTime's days field counts in days, so one minute is 1/1440 of a day and "start.days - 1" is
// the same time a day earlier.
constexpr double kMinute = 1.0 / (24 * 60);
constexpr char kWindows[] = "Microsoft Windows Network";

// The grid's rows as shown, a row as its cells joined by "/".
QStringList Shown(const gui::TVozDbGrid* grid) {
  // Reads the model, not the painted cells, in the model's row order. An empty last cell still
  // gets its separator, so a machine without a description ends in "/".
  QStringList rows;
  const QAbstractItemModel* model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
      cells << model->index(row, column).data().toString();
    rows << cells.join(QLatin1Char('/'));
  }
  return rows;
}

QStringList Captions(const gui::TVozDbGrid* grid) {
  QStringList captions;
  for (int column = 0; column < grid->model()->columnCount(); ++column)
    captions << grid->model()->headerData(column, Qt::Horizontal).toString();
  return captions;
}

// The time passed as written decides whether the window lists the record. A null description
// leaves the facts as constructed. The returned value is the key that Update takes to rewrite the
// same record.
int32_t AddMachine(tables::DataTable& table, const char* provider, const char* domain, const char* machine,
                   base::DateTime written, const char* description = nullptr) {
  discovery::MachineFacts facts;
  if (description) facts.Description = description;
  return discovery::AddMachineRecord(table, discovery::kUncontactedMachineFlags, {provider, domain, machine}, facts,
                                     written);
}

}  // namespace

class FetchedMachinesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Six records lie around a start of 10:00 and five must be listed. They are added in an order
  // other than the expected one, so a grid that kept insertion order would fail.
  void listsTheRecordsWrittenSinceTheFetchStartedInOrder() {
    const base::DateTime start = base::MakeDateTime({.year = 2026, .month = 3, .day = 2, .hour = 10});
    tables::DataTable machines(discovery::MachineDataLayout());
    AddMachine(machines, kWindows, "WORK", "PC9", {start.days + kMinute});
    AddMachine(machines, kWindows, "CORP", "PC3", {start.days + 2 * kMinute}, "Printer room");
    AddMachine(machines, kWindows, "CORP", "PC1", {start.days - kMinute});  // before the fetch
    // Written at exactly the start time and still expected in the list: the lower bound is
    // inclusive.
    AddMachine(machines, kWindows, "CORP", "PC2", start);
    AddMachine(machines, "Another Network", "LAB", "A1", {start.days + kMinute});
    // A record written earlier but rewritten since counts from its rewrite.
    const int32_t old = AddMachine(machines, kWindows, "CORP", "PC0", {start.days - 1});
    // Moves PC0 from a day before the start to 10:01, so it passes the same test as a newly added
    // record.
    machines.Update(old, {{"LastUpdateDateTime", tables::ValueRef(base::DateTime{start.days + kMinute})}});

    // The window is a parameter because each pass of the loop below builds its own over the same
    // table.
    struct CloseWay {
      const char* name;
      std::function<void(gui::FetchedMachinesWindow&)> close;
    };
    const CloseWay ways[] = {{"Close", [](gui::FetchedMachinesWindow& w) { w.CloseButton()->click(); }},
                             {"Escape", [](gui::FetchedMachinesWindow& w) { PressKey(&w, Qt::Key_Escape); }}};
    for (const CloseWay& way : ways) {
      base::ScriptedDialogs dialogs;
      // Declared after the dialogs it refers to, so it is destroyed before them at the end of each
      // pass.
      gui::FetchedMachinesWindow window(machines, start, dialogs, nullptr);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QTRY_COMPARE(window.RecordPane()->ShownCaption(), QStringLiteral("5 Records"));
      QCOMPARE(window.windowTitle(), QStringLiteral("Fetched Machines"));
      QCOMPARE(Child<QLabel>(&window, "lblHeader")->text(), QStringLiteral("Fetched computers"));
      QCOMPARE(Child<QLabel>(&window, "lblSubHeader")->text(),
               QStringLiteral("List of all network computers that where fetched."));
      QCOMPARE(Captions(window.Grid()), (QStringList{"Provider", "Domain", "Machine", "Description"}));
      // Provider sorts first, then domain, then machine: LAB precedes CORP because "Another
      // Network" precedes "Microsoft Windows Network". PC1, written at 9:59, is absent.
      QCOMPARE(Shown(window.Grid()), (QStringList{
                                         "Another Network/LAB/A1/",
                                         "Microsoft Windows Network/CORP/PC0/",
                                         "Microsoft Windows Network/CORP/PC2/",
                                         "Microsoft Windows Network/CORP/PC3/Printer room",
                                         "Microsoft Windows Network/WORK/PC9/",
                                     }));
      way.close(window);
      QVERIFY2(!window.isVisible(), way.name);
      QVERIFY2(dialogs.Shown().empty(), way.name);  // nothing runs: nothing to ask
    }
  }

  // A fetch of CORP for machines scanned more than 30 days ago: when it ends the list opens
  // with every CORP machine it wrote, and without the machines of another domain written
  // before it.
  void opensWhenAFetchOfTheTreeEnds() {
    testsupport::TempDir folder;
    guitest::MainWindowProgram program(testsupport::DemoLabWorkspace(), folder.path());
    // A day before the fetch, so neither record below can be listed unless the fetch writes it
    // again.
    const base::DateTime yesterday = base::FromTimePoint(std::chrono::system_clock::now() - std::chrono::hours(24));
    AddMachine(program.tree->Table(), kWindows, "CORP", "PC-WIN7", yesterday);
    AddMachine(program.tree->Table(), kWindows, "WORK", "OLD-PC", yesterday);
    program.tree->BuildTree();
    gui::MachineTreePanel* panel = program.window->TreePanel();
    gui::MachineTreeModel* model = panel->Model();
    QTRY_COMPARE(model->rowCount(), 1);
    const QModelIndex provider = model->index(0, 0);
    // Stays invalid when no domain row reads "CORP"; the check after the loop stops the test
    // before KeyOf is given such an index.
    QModelIndex corp;
    for (int row = 0; row < model->rowCount(provider); ++row)
      if (model->index(row, 0, provider).data().toString() == QStringLiteral("CORP")) corp = model->index(row, 0, provider);
    QVERIFY(corp.isValid());
    panel->View()->SelectKeys({model->KeyOf(corp)});
    // No such window exists yet, so the one found later was opened by the fetch.
    QVERIFY(program.window->findChild<gui::FetchedMachinesWindow*>() == nullptr);

    panel->Fetch(1);
    gui::FetchedMachinesWindow* fetched = nullptr;
    // The assignment is part of the polled condition: each try searches again, and the last one
    // leaves the pointer set for the checks below.
    QTRY_VERIFY_WITH_TIMEOUT((fetched = program.window->findChild<gui::FetchedMachinesWindow*>()) != nullptr,
                             kDeadlineMs);
    QTRY_VERIFY(fetched->isVisible());
    QTRY_COMPARE(fetched->RecordPane()->ShownCaption(), QStringLiteral("12 Records"));
    const QStringList rows = Shown(fetched->Grid());
    QCOMPARE(rows.size(), 12);
    // Comparing whole joined rows is enough here: all share provider and domain, as checked below,
    // so the machine name decides their order.
    QStringList sorted = rows;
    sorted.sort();
    QCOMPARE(rows, sorted);
    // This record was dated yesterday, so its presence shows that the fetch rewrote it.
    QVERIFY(rows.contains(QStringLiteral("Microsoft Windows Network/CORP/PC-WIN7/")));
    for (const QString& row : rows) QVERIFY2(row.startsWith(QStringLiteral("Microsoft Windows Network/CORP/")), qPrintable(row));

    // Closed, it is gone.
    QPointer<gui::FetchedMachinesWindow> gone = fetched;
    // The QPointer turns null when the window is destroyed, whereas the raw pointer would dangle.
    // The wait runs the event loop, so a deferred deletion is also seen.
    fetched->CloseButton()->click();
    QTRY_VERIFY(gone.isNull());
  }
};

// Supplies main, which creates the application object and runs the private slots in declaration
// order. The moc include has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FetchedMachinesWindowTest)
#include "FetchedMachinesWindowTest.moc"
