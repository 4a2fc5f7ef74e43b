// The tool windows' frame through its widgets, on a small window whose worker writes rows to
// the window's table and then waits at a gate: the layout and menu, the work started once
// per showing, what the worker's posts show (progress, activity, the cancel button), the
// record pane's button, and closing while the worker runs — "No" keeps both, "Yes" stops
// the worker and waits for it while its end event still runs on the window thread, and a
// worker that ends while the question is open leaves the window open and idle.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DialogDriver.h"
#include "app/TBaseProcessThread.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/grids/GridHeader.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/toolwindows/TBaseProcessedMachinesForm.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/TThreadCancelStatusPane.h"
#include "printing/PdfReader.h"
#include "support/Gate.h"

using guitest::Child;
using guitest::DialogDriver;
using guitest::PressKey;
using namespace std::chrono_literals;

namespace {

constexpr char kActivity[] = "Processing: <RED>\\\\10.0.0.7</RED>";

tables::TableLayout MachinesLayout() {
  return {"tbTest",
          {{"ID", tables::FieldType::AutoInc, 0, ""},
           {"MachineName", tables::FieldType::String, 60, "Machine"},
           {"Description", tables::FieldType::String, 60, "Description"}}};
}

tables::GridLayout MachinesGrid() {
  return {.columns = {{.field = 1, .caption = "Machine", .width = 150}, {.field = 2, .caption = "Description", .width = 200}}};
}

// Writes a row, posts the percents and the activity text, waits at the gate (a stop request
// lets it go too), then writes a second row.
class GatedWorker : public app::TBaseProcessThread {
 public:
  GatedWorker(base::UiQueue& ui, app::ProcessWindowMessages messages, tables::DataTable& table,
              testsupport::Gate gate, std::vector<int> percents)
      : TBaseProcessThread(ui, std::move(messages), 0ms), table_(table), gate_(std::move(gate)),
        percents_(std::move(percents)) {}

 protected:
  void Execute() override {
    table_.Append({{"MachineName", "PC1"}});
    for (const int percent : percents_) PostProgress(percent);
    PostActivity(kActivity);
    if (!gate_.Pass(StopToken())) return;
    table_.Append({{"MachineName", "PC2"}});
  }

 private:
  tables::DataTable& table_;
  testsupport::Gate gate_;
  std::vector<int> percents_;
};

class TestWindow : public gui::TBaseProcessedMachinesForm {
 public:
  TestWindow(base::Dialogs& dialogs, testsupport::Gate gate, QWidget* owner = nullptr)
      : TBaseProcessedMachinesForm(std::make_unique<tables::DataTable>(MachinesLayout()), MachinesGrid(), dialogs,
                                   owner),
        gate_(std::move(gate)) {
    SetHeader("Test computers", "A window to test the frame with.");
  }

  int starts = 0;
  int endEvents = 0;
  bool visibleAtEndEvent = false;
  std::thread::id endEventThread;
  std::vector<int> percents{40};

  using TBaseProcessedMachinesForm::ShowRecordCount;

 protected:
  void StartProcess() override {
    ++starts;
    SetBusy(true);
    auto worker = std::make_unique<GatedWorker>(Ui(), Messages(), Table(), gate_, percents);
    worker->SetOnTerminate([this] {
      ++endEvents;
      visibleAtEndEvent = isVisible();
      endEventThread = std::this_thread::get_id();
      ProcessFinished();
    });
    StartWorker(std::move(worker));
  }

 private:
  testsupport::Gate gate_;
};

QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

QPushButton* ButtonNamed(QDialog* dialog, const char* text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == QString::fromUtf8(text)) return button;
  qWarning("no button %s", text);
  return nullptr;
}

QAction* Item(QWidget* window, const char* name) { return Child<QAction>(window, name); }

// Each way the user closes the window.
struct CloseWay {
  const char* name;
  std::function<void(TestWindow&)> close;
};
std::vector<CloseWay> CloseWays() {
  return {{"Close button", [](TestWindow& w) { w.CloseButton()->click(); }},
          {"&Close item", [](TestWindow& w) { Item(&w, "mniClose")->trigger(); }},
          {"Escape", [](TestWindow& w) { PressKey(&w, Qt::Key_Escape); }},
          {"close box", [](TestWindow& w) { w.close(); }}};
}

}  // namespace

class TBaseProcessedMachinesFormTest : public QObject {
  Q_OBJECT

 private:
  gui::QtDialogs dialogs_;
  testsupport::Gate gate_;

  // Shows the window and waits until its worker is held at the gate.
  bool ShowHeld(TestWindow& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    if (!QTest::qWaitFor([&] { return window.starts == 1; })) return false;
    return gate_.WaitHeld();
  }
  // Until the worker's posts before the gate have been shown.
  static bool PostsShown(TestWindow& window) {
    return QTest::qWaitFor([&] { return window.MessagePane()->Caption() == QString::fromUtf8(kActivity); });
  }

 private slots:
  void init() { gate_.Close(); }
  void cleanup() { gate_.Open(); }

  void framesItsGridWithHeaderMenuAndStatusBar() {
    QWidget owner;
    owner.setGeometry(60, 40, 700, 520);  // on the test screen, which the window keeps to
    owner.show();
    TestWindow window(dialogs_, gate_, &owner);
    QCOMPARE(window.size(), QSize(576, 414));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(ShowHeld(window));
    const QPoint offset = window.geometry().center() - owner.geometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, "centred on its owner");

    QWidget* header = Child<QWidget>(&window, "pnlHeader");
    QCOMPARE(header->height(), 57);
    QCOMPARE(Child<QLabel>(header, "lblHeader")->text(), QStringLiteral("Test computers"));
    QCOMPARE(Child<QLabel>(header, "lblSubHeader")->text(), QStringLiteral("A window to test the frame with."));

    QMenu* file = Child<QMenu>(&window, "mmnFile");
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(MenuTexts(file),
             (QStringList{"Save &As...", "-", "&Print...", "P&rint Preview", "-", "&Close"}));

    gui::TVozDbGrid* grid = window.Grid();
    QVERIFY(grid->horizontalHeader()->stretchLastSection());
    QVERIFY(grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(grid->Groups() == nullptr);
    QVERIFY(grid->Filters() == nullptr);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Machine"));
    QCOMPARE(window.CloseButton()->text(), QStringLiteral("Close"));

    // Left to right: the record pane, the progress bar, the message pane.
    gui::TThreadCancelStatusPane* records = window.RecordPane();
    QCOMPARE(records->width(), 92);
    QCOMPARE(records->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignCenter & Qt::AlignHorizontal_Mask);
    QVERIFY(records->x() < window.ProgressBar()->x());
    QVERIFY(window.ProgressBar()->x() < window.MessagePane()->x());

    gate_.Open();
    QVERIFY(QTest::qWaitFor([&] { return !window.WorkerRuns(); }));
    QCOMPARE(records->ShownCaption(), QStringLiteral("0 Records"));
    QCOMPARE(records->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    window.ShowRecordCount(12);
    QCOMPARE(records->ShownCaption(), QStringLiteral("12 Records"));
  }

  // StartProcess runs once each time the window is shown, however many events pass.
  void startsItsWorkOncePerShowing() {
    TestWindow window(dialogs_, gate_);
    QVERIFY(ShowHeld(window));
    QTest::qWait(20);
    QCOMPARE(window.starts, 1);
    gate_.Open();
    QVERIFY(QTest::qWaitFor([&] { return window.endEvents == 1 && !window.WorkerRuns(); }));
    QCOMPARE(window.Table().RowCount(), size_t{2});
    QTest::qWait(20);
    QCOMPARE(window.starts, 1);

    window.hide();
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.starts == 2; }));
    QVERIFY(QTest::qWaitFor([&] { return window.endEvents == 2; }));
    QTest::qWait(20);
    QCOMPARE(window.starts, 2);
  }

  // What the worker posts shows in the status bar; its end returns the window to idle.
  void showsTheWorkersProgressAndActivityThenGoesIdle() {
    struct Case {
      const char* name;
      std::vector<int> percents;
      bool textShown;
      int value;
    };
    const std::vector<Case> cases = {
        {"40 shows its percent", {40}, true, 40},
        {"0 hides the percent", {40, 0}, false, 0},
        {"100 shows its percent", {100}, true, 100},
    };
    for (const Case& c : cases) {
      gate_.Close();
      TestWindow window(dialogs_, gate_);
      window.percents = c.percents;
      QVERIFY2(ShowHeld(window), c.name);
      QVERIFY2(PostsShown(window), c.name);
      QVERIFY2(window.ProgressBar()->isTextVisible() == c.textShown, c.name);
      QVERIFY2(window.ProgressBar()->value() == c.value, c.name);
      QVERIFY2(gui::PlainCaption(window.MessagePane()->Caption()) == QStringLiteral("Processing: \\\\10.0.0.7"),
               c.name);
      // Busy while the worker runs: the cancel button, the hourglass, no saving or printing.
      QVERIFY2(window.RecordPane()->ShowButton(), c.name);
      QVERIFY2(window.RecordPane()->ShownCaption() == QStringLiteral("Cancel"), c.name);
      QVERIFY2(window.cursor().shape() == Qt::WaitCursor, c.name);
      for (const char* item : {"mniSaveAs", "mniPrint", "mniPrintPreview"})
        QVERIFY2(!Item(&window, item)->isEnabled(), item);
      QVERIFY2(Item(&window, "mniClose")->isEnabled(), c.name);

      gate_.Open();
      QVERIFY2(QTest::qWaitFor([&] { return !window.WorkerRuns() && !window.ProgressBar()->isTextVisible(); }),
               c.name);
      QCOMPARE(window.ProgressBar()->value(), 0);
      QVERIFY2(!window.RecordPane()->ShowButton(), c.name);
      QVERIFY2(window.MessagePane()->Caption().isEmpty(), c.name);
      QVERIFY2(window.cursor().shape() == Qt::ArrowCursor, c.name);
      for (const char* item : {"mniSaveAs", "mniPrint", "mniPrintPreview"})
        QVERIFY2(Item(&window, item)->isEnabled(), item);
    }
  }

  // The record pane's button stops the worker and empties the message pane; the window stays.
  void recordPaneButtonStopsTheWorker() {
    TestWindow window(dialogs_, gate_);
    QVERIFY(ShowHeld(window));
    QVERIFY(PostsShown(window));
    QTest::mouseClick(window.RecordPane(), Qt::LeftButton);
    QVERIFY(window.MessagePane()->Caption().isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return !window.WorkerRuns() && window.endEvents == 1; }));
    QVERIFY(!gate_.Held());
    QCOMPARE(window.Table().RowCount(), size_t{1});  // stopped before its second row
    QVERIFY(window.isVisible());
    QVERIFY(!window.RecordPane()->ShowButton());
    QVERIFY(window.RecordPane()->isEnabled());
  }

  // "No" to "Stop process?" keeps the window open and the worker at work, whichever way the
  // user closed it.
  void closingAnsweredNoKeepsWindowAndWorker() {
    for (const CloseWay& way : CloseWays()) {
      gate_.Close();
      TestWindow window(dialogs_, gate_);
      QVERIFY2(ShowHeld(window), way.name);
      QString question;
      DialogDriver driver({[&](QDialog* dialog) {
        question = Child<QLabel>(dialog, "lblMessage")->text();
        ButtonNamed(dialog, "&No")->click();
      }});
      way.close(window);
      QVERIFY2(driver.Finished(), way.name);
      QVERIFY2(question == QStringLiteral("Stop process?"), way.name);
      QVERIFY2(window.isVisible(), way.name);
      QVERIFY2(window.WorkerRuns(), way.name);
      QVERIFY2(gate_.Held(), way.name);
      QVERIFY2(window.endEvents == 0, way.name);
      gate_.Open();
      QVERIFY2(QTest::qWaitFor([&] { return !window.WorkerRuns(); }), way.name);
      QVERIFY2(window.Table().RowCount() == 2, way.name);  // it went on to the end
    }
  }

  // "Yes" stops the worker and waits for it before the window closes; the worker's end event
  // runs on the window thread during that wait, and its end (MsgWorkerDone, which frees it)
  // arrives inside the wait too.
  void closingAnsweredYesStopsWaitsAndCloses() {
    for (const CloseWay& way : CloseWays()) {
      gate_.Close();
      TestWindow window(dialogs_, gate_);
      QVERIFY2(ShowHeld(window), way.name);
      DialogDriver driver({[](QDialog* dialog) { ButtonNamed(dialog, "&Yes")->click(); }});
      way.close(window);
      QVERIFY2(driver.Finished(), way.name);
      QVERIFY2(!window.isVisible(), way.name);
      QVERIFY2(window.endEvents == 1, way.name);
      QVERIFY2(window.visibleAtEndEvent, way.name);  // it ran before the window closed
      QVERIFY2(window.endEventThread == std::this_thread::get_id(), way.name);
      QVERIFY2(!window.WorkerRuns(), way.name);
      QVERIFY2(!gate_.Held(), way.name);
      QVERIFY2(window.Table().RowCount() == 1, way.name);
    }
  }

  // The worker ends while "Stop process?" is open: "Yes" then finds nothing to stop, and the
  // window stays open, idle.
  void workerEndingWhileTheQuestionIsOpenLeavesTheWindowOpen() {
    TestWindow window(dialogs_, gate_);
    QVERIFY(ShowHeld(window));
    bool endedMeanwhile = false;
    DialogDriver driver({[&](QDialog* dialog) {
      gate_.Open();
      // This step runs inside a posted event, where a nested loop does not deliver the
      // worker's posts by itself.
      endedMeanwhile = QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        return !window.WorkerRuns() && window.endEvents == 1;
      });
      ButtonNamed(dialog, "&Yes")->click();
    }});
    window.CloseButton()->click();
    QVERIFY(driver.Finished());
    QVERIFY(endedMeanwhile);
    QVERIFY(window.isVisible());
    QCOMPARE(window.endEvents, 1);
    QCOMPARE(window.Table().RowCount(), size_t{2});
    QVERIFY(!window.RecordPane()->ShowButton());

    // Idle now: closing asks nothing.
    DialogDriver none({});
    window.CloseButton()->click();
    QCOMPARE(none.Unexpected(), 0);
    QVERIFY(!window.isVisible());
  }

  // "Save &As..." through the save dialog: the type chosen there gives the name its
  // extension, and the rows go in the order the grid shows them. A close while the file is
  // written waits for it.
  void savesTheGridInTheTypeChosenAndClosesOnceWritten() {
    gate_.Open();
    TestWindow window(dialogs_, gate_);
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.endEvents == 1; }));
    gui::TVozDbGrid* grid = window.Grid();
    grid->Model()->Sync();
    const QPoint machineHeader(grid->Header()->sectionViewportPosition(0) + 4, grid->Header()->SectionsBand().center().y());
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, machineHeader);
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, machineHeader);  // descending now

    QTemporaryDir dir;
    QString filter;
    DialogDriver driver({[&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      filter = files->nameFilters().join(QLatin1Char('|'));
      files->selectNameFilter(QStringLiteral("XML Document (*.xml)"));
      files->selectFile(dir.filePath("x.txt"));
      dialog->accept();
    }});
    Item(&window, "mniSaveAs")->trigger();
    QVERIFY(driver.Finished());
    QCOMPARE(filter, QStringLiteral("Text Document (*.txt)|HTML Document (*.html)|XML Document (*.xml)|"
                                    "Microsoft Excel Worksheet (*.xls)"));
    QVERIFY(!Item(&window, "mniSaveAs")->isEnabled());  // while the file is written
    window.CloseButton()->click();
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !window.isVisible(); }));

    QVERIFY(!QFile::exists(dir.filePath("x.txt")));
    QFile written(dir.filePath("x.xml"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QStringList machines;
    QXmlStreamReader xml(&written);
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("Machine"))
        machines << xml.readElementText();
    QVERIFY(!xml.hasError());
    QCOMPARE(machines, (QStringList{"PC2", "PC1"}));
  }

  // "&Print..." prints the grid as it is shown, under the window's caption, through the print
  // dialog (here to a PDF file); "P&rint Preview" shows the same pages, modal.
  void printsAndPreviewsTheGridAsShown() {
    gate_.Open();
    TestWindow window(dialogs_, gate_);
    window.setWindowTitle(QStringLiteral("Test Machines"));
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.endEvents == 1; }));
    gui::TVozDbGrid* grid = window.Grid();
    grid->Model()->Sync();
    const QPoint machineHeader(grid->Header()->sectionViewportPosition(0) + 4, grid->Header()->SectionsBand().center().y());
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, machineHeader);
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, machineHeader);  // descending now

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    DialogDriver print({[&](QDialog* dialog) {
      auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
      QVERIFY(printDialog != nullptr);
      Child<QLineEdit>(printDialog, "filename")->setText(file);
      printDialog->accept();
    }});
    Item(&window, "mniPrint")->trigger();
    QVERIFY(print.Finished());
    const QString text = pdftest::PageTexts(gui::ToPath(file)).join(QString());
    for (const char* shown : {"Test Machines", "Machine", "Description", "PC1", "PC2"})
      QVERIFY2(text.contains(QLatin1String(shown)), shown);
    QVERIFY(text.indexOf(QLatin1String("PC2")) < text.indexOf(QLatin1String("PC1")));

    bool modal = false;
    int pages = 0;
    DialogDriver preview({[&](QDialog* dialog) {
      auto* previewDialog = qobject_cast<QPrintPreviewDialog*>(dialog);
      QVERIFY(previewDialog != nullptr);
      modal = previewDialog->isModal();
      pages = previewDialog->findChild<QPrintPreviewWidget*>()->pageCount();
      previewDialog->reject();
    }});
    Item(&window, "mniPrintPreview")->trigger();
    QVERIFY(preview.Finished());
    QVERIFY(modal);
    QCOMPARE(pages, 1);
  }

  // A window destroyed while its worker runs and its posts are still queued: the worker is
  // stopped and joined, and nothing it posted reaches the window afterwards.
  void destroyedWhileItsWorkerRunsHearsNothingMore() {
    auto window = std::make_unique<TestWindow>(dialogs_, gate_);
    QVERIFY(ShowHeld(*window));  // its posts are queued, not yet run
    QPointer<gui::TBaseProcessedMachinesForm> gone = window.get();
    window.reset();
    QVERIFY(gone.isNull());
    QVERIFY(!gate_.Held());
    QTest::qWait(20);  // whatever was queued for it is dropped
  }
};

QTEST_MAIN(TBaseProcessedMachinesFormTest)
#include "TBaseProcessedMachinesFormTest.moc"
