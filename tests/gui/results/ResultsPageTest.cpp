// The results page through its widgets in the whole program: the tabs' headers and "Export
// Data" buttons, each export menu as it opens with and without data, the quick exports'
// dialogs and files (a cancelled one writes nothing, two selected rows of two groups write
// those rows under their group rows), the advanced export of a filtered table and of the
// live list after a scan, and the multi-tasking list's context menu with its .dat files.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

#include "DialogDriver.h"
#include "MainWindowProgram.h"
#include "app/ResultMenus.h"
#include "app/export/ExportFormat.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/results/ResultsPage.h"
#include "gui/widgets/CustomDrawStatusPane.h"
#include "gui/widgets/TThreadMenuCancelStatusPane.h"
#include "printing/PdfReader.h"
#include "support/GatedExportWriter.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"
#include "tables/ListViewFile.h"
#include "tables/ResultTables.h"

using guitest::Child;
using guitest::DialogDriver;

namespace {

constexpr int kDeadlineMs = 30000;

struct Program : testsupport::TempDir, guitest::MainWindowProgram {
  Program() : MainWindowProgram(testsupport::DemoLabWorkspace(), path()) {}

  gui::ResultsPage* Page() const { return window->Results(); }
  tables::DataTable& Results() const { return controller->StatusQueue(); }
  void AddResult(const char* machine, const char* status, const char* data) {
    Results().Append({{"MachineName", machine},
                      {"DomainName", "LAB"},
                      {"Status", status},
                      {"RegKey", "SOFTWARE\\Microsoft"},
                      {"RegKeyValue", "DigitalProductId"},
                      {"RegKeyValueData", data}});
    window->SyncViews();
  }
  bool Idle() const { return !controller->Exports().Busy() && !controller->ResultFiles().Busy(); }
  // The dialogs shown other than the file dialogs.
  std::vector<base::ShownDialog> Messages() const {
    std::vector<base::ShownDialog> messages;
    for (const base::ShownDialog& shown : dialogs.Shown())
      if (shown.kind != base::DialogKind::OpenFile && shown.kind != base::DialogKind::SaveFile)
        messages.push_back(shown);
    return messages;
  }
};

// A menu's visible items as the user reads them, a separator as "-".
QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions())
    if (action->isVisible()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

// Opens a menu as a right click would (its items are decided then) and closes it again.
QStringList Opened(QMenu* menu) {
  menu->popup(QPoint(0, 0));
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return {QStringLiteral("not shown")};
  const QStringList texts = Texts(menu);
  menu->hide();
  return texts;
}

// Clicks a drop-down button and reads its menu while it is open.
QStringList OpenedByClick(QToolButton* button) {
  QStringList texts{QStringLiteral("not shown")};
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMenu* menu = button->menu();
    if (!menu->isVisible()) return;
    texts = Texts(menu);
    menu->hide();
    poll.stop();
  });
  poll.start();
  QTest::mouseClick(button, Qt::LeftButton);
  return texts;
}

// The item of a menu built as it last opened.
QAction* Item(const QMenu* menu, const char* text) {
  for (QAction* action : menu->actions())
    if (action->text() == QString::fromUtf8(text)) return action;
  qWarning("no item %s", text);
  return nullptr;
}

// Selects, as a Ctrl+click would, the row that shows this machine.
void SelectMachine(QAbstractItemView* view, const QString& machine) {
  QAbstractItemModel* model = view->model();
  for (int column = 0; column < model->columnCount(); ++column) {
    const QModelIndexList found =
        model->match(model->index(0, column), Qt::DisplayRole, machine, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) continue;
    view->selectionModel()->select(found.first(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return;
  }
  qWarning("no row shows %s", qPrintable(machine));
}

// A CSV file's lines, its byte order mark dropped.
QStringList CsvLines(const std::filesystem::path& file) {
  QString text = QString::fromStdString(testsupport::ReadFile(file));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The advanced export dialog filled in and confirmed: the format, the file.
DialogDriver::Step ExportAs(app::ExportFormat format, const std::filesystem::path& file) {
  return [format, file](QDialog* dialog) {
    auto* formats = Child<QComboBox>(dialog, "cbFormat");
    formats->setCurrentIndex(formats->findData(static_cast<int>(format)));
    Child<QLineEdit>(dialog, "edFile")->setText(QString::fromStdString(file.string()));
    Child<QPushButton>(dialog, "btnExport")->click();
  };
}

}  // namespace

class ResultsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void eachTabHasItsHeaderAndExportDataButton() {
    Program program;
    QTabWidget* tabs = program.Page()->Tabs();
    struct Tab {
      const char* name;
      const char* title;
      const char* subtitle;
      scan::ResultTab tab;
    };
    const Tab expected[] = {
        {"tsNormalResult", "Detailed Results", "Detailed results of all program actions.", scan::ResultTab::Detailed},
        {"tsNormalLiveResult", scan::kLiveUpperLabel, scan::kLiveLowerLabel, scan::ResultTab::Live},
        {"tsMultiTaskingResult", scan::kMultiTaskingUpperLabel, scan::kMultiTaskingLowerLabel,
         scan::ResultTab::MultiTasking},
    };
    for (const Tab& tab : expected) {
      auto* page = Child<QWidget>(tabs, tab.name);
      QVERIFY2(page, tab.name);
      auto* header = Child<QWidget>(page, "pnlHeader");
      QCOMPARE(header->height(), 57);
      QCOMPARE(Child<QLabel>(header, "lblHeader")->text(), QString::fromUtf8(tab.title));
      QVERIFY(Child<QLabel>(header, "lblHeader")->font().bold());
      QCOMPARE(Child<QLabel>(header, "lblSubHeader")->text(), QString::fromUtf8(tab.subtitle));
      QVERIFY(!Child<QLabel>(header, "imgHeader")->pixmap().isNull());
      QToolButton* button = program.Page()->ExportButton(tab.tab);
      QCOMPARE(button->text(), QStringLiteral("Export Data"));
      QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
      QCOMPARE(button->parentWidget()->window(), program.window.get());
      QVERIFY(page->isAncestorOf(button));
    }
    // The summary label sits in the multi-tasking tab's bottom bar.
    QCOMPARE(program.Page()->SummaryLabel()->text(), QStringLiteral("<Report Count>"));
    QVERIFY(Child<QWidget>(tabs, "tsMultiTaskingResult")->isAncestorOf(program.Page()->SummaryLabel()));
  }

  // Without data each "Export Data" menu offers only "NO DATA AVAILABLE", which does nothing.
  void exportMenusWithoutDataOfferNothingToChoose() {
    Program program;
    const QStringList noData{QStringLiteral("-"), QStringLiteral("NO DATA AVAILABLE")};
    for (scan::ResultTab tab : {scan::ResultTab::Detailed, scan::ResultTab::Live, scan::ResultTab::MultiTasking}) {
      QToolButton* button = program.Page()->ExportButton(tab);
      QCOMPARE(OpenedByClick(button), noData);
      Item(button->menu(), app::kNoDataAvailable)->trigger();
    }
    // The live list's context menu is its export menu.
    emit program.Page()->LiveList()->customContextMenuRequested(QPoint(5, 5));
    QMenu* liveMenu = program.Page()->ExportButton(scan::ResultTab::Live)->menu();
    QTRY_VERIFY(liveMenu->isVisible());
    QCOMPARE(Texts(liveMenu), noData);
    liveMenu->hide();
    QTest::qWait(20);
    QVERIFY(program.dialogs.Shown().empty());
    QVERIFY(program.Idle());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void detailedResultsMenuOffersTheExportsOnceThereIsARow() {
    Program program;
    program.AddResult("PC1", "Windows XP", "AAAAA-BBBBB");
    QCOMPARE(OpenedByClick(program.Page()->ExportButton(scan::ResultTab::Detailed)),
             (QStringList{"Export as HTML", "Export as EXCEL", "Export as XML", "-", "&Export Advanced", "-"}));
    // The buttons are off while a scan runs, as the rest of the work area.
    app::CommandStates states;
    states.exportData = false;
    program.Page()->ApplyStates(states);
    QVERIFY(!program.Page()->ExportButton(scan::ResultTab::Detailed)->isEnabled());
    program.window->RefreshCommandStates();
    QVERIFY(program.Page()->ExportButton(scan::ResultTab::Detailed)->isEnabled());
  }

  // Each quick export's save dialog; a cancelled one writes nothing, also after an export to
  // a file, and the dialog offers the name chosen last.
  void quickExportsAskForTheirFileAndACancelWritesNothing() {
    Program program;
    program.AddResult("PC1", "Windows XP", "AAAAA-BBBBB");
    struct Case {
      const char* item;
      const char* filter;
      const char* ext;
    };
    const Case cases[] = {{app::kExportAsHtml, "HTML (*.html)|*.HTML", "html"},
                          {app::kExportAsExcel, "XLS (*.xls)|*.XLS", "xls"},
                          {app::kExportAsXml, "XML (*.xml)|*.XML", "xml"}};
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Detailed)->menu();
    std::filesystem::path last;
    for (const Case& c : cases) {
      program.dialogs.ClearShown();
      // Typed without an extension, the name gets the format's.
      const std::filesystem::path typed = program.path() / (std::string("export-") + c.ext);
      const std::filesystem::path written = std::filesystem::path(typed) += std::string(".") + c.ext;
      program.dialogs.QueueFile(typed);
      Opened(menu);
      Item(menu, c.item)->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
      QVERIFY2(std::filesystem::exists(written), written.string().c_str());
      const std::string content = testsupport::ReadFile(written);
      QVERIFY(content.find("AAAAA-BBBBB") != std::string::npos);

      // Cancelled: nothing is written, the file stays as it is.
      const QStringList before = QDir(QString::fromStdString(program.path().string())).entryList(QDir::Files);
      Opened(menu);
      Item(menu, c.item)->trigger();
      QVERIFY(program.Idle());
      QCOMPARE(QDir(QString::fromStdString(program.path().string())).entryList(QDir::Files), before);
      QCOMPARE(testsupport::ReadFile(written), content);

      const std::vector<base::ShownDialog> shown = program.dialogs.Shown();
      QCOMPARE(shown.size(), size_t{2});
      for (const base::ShownDialog& dialog : shown) {
        QCOMPARE(dialog.kind, base::DialogKind::SaveFile);
        QCOMPARE(QString::fromStdString(dialog.file.filter), QString::fromUtf8(c.filter));
        QCOMPARE(QString::fromStdString(dialog.file.defaultExt), QString::fromUtf8(c.ext));
        QVERIFY(!dialog.file.confirmOverwrite);
      }
      QCOMPARE(shown[0].file.fileName, last);
      QCOMPARE(shown[1].file.fileName, written);
      last = written;
    }
    QVERIFY(program.Messages().empty());
  }

  // A quick export at work shows as a list file does: the busy cursor, its file in the
  // message pane, the queue's cancel pane; the Export Data buttons wait for it, and closing
  // the window waits until the file is written.
  void aQuickExportAtWorkShowsAndClosingWaitsForIt() {
    Program program;
    program.AddResult("PC1", "Windows XP", "K1");
    const std::filesystem::path file = program.path() / "busy.html";
    program.dialogs.QueueFile(file);
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Detailed)->menu();
    Opened(menu);
    Item(menu, app::kExportAsHtml)->trigger();
    // Until its end is taken in on this thread, the export is at work.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QCOMPARE(program.window->findChild<gui::TCustomDrawStatusPane*>(QStringLiteral("CustomDrawStatusPane"))->Caption(),
             QString::fromStdString("Exporting " + file.string() + "..."));
    QVERIFY(program.window->findChild<gui::TThreadMenuCancelStatusPane*>(QStringLiteral("ProcessingCancelStatusPane"))
                ->ShowButton());
    for (scan::ResultTab tab : {scan::ResultTab::Detailed, scan::ResultTab::Live, scan::ResultTab::MultiTasking})
      QVERIFY(!program.Page()->ExportButton(tab)->isEnabled());
    QVERIFY(!program.window->close());
    QVERIFY(program.window->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(!program.window->isVisible(), kDeadlineMs);
    QVERIFY(std::filesystem::exists(file));
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // The queue's cancel pane stops a quick export: no file, no message.
  void theCancelPaneStopsAQuickExport() {
    Program program;
    testsupport::GatedExportWriter gate;
    program.controller->Exports().SetWriterMaker(gate.Maker());
    program.AddResult("PC1", "Windows XP", "K1");
    const std::filesystem::path file = program.path() / "stopped.xml";
    program.dialogs.QueueFile(file);
    gate.Close();
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Detailed)->menu();
    Opened(menu);
    Item(menu, app::kExportAsXml)->trigger();
    QVERIFY(gate.WaitHeld());
    auto* pane =
        program.window->findChild<gui::TThreadMenuCancelStatusPane*>(QStringLiteral("ProcessingCancelStatusPane"));
    QTRY_VERIFY(pane->ShowButton());
    QTest::mouseClick(pane, Qt::LeftButton);
    QTRY_VERIFY(pane->Menu()->isVisible());
    QAction* normal = pane->Menu()->findChild<QAction*>(QStringLiteral("TerminateNormal"));
    QTest::mouseClick(pane->Menu(), Qt::LeftButton, {}, pane->Menu()->actionGeometry(normal).center());
    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
    QVERIFY(!std::filesystem::exists(file));
    QVERIFY(program.Messages().empty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QTRY_VERIFY(!pane->ShowButton());
  }

  // Two selected rows of two groups: those rows under their two group rows; none selected:
  // every row; the rows grouped otherwise: as the grid now shows them.
  void quickExportWritesTheSelectedRowsUnderTheirGroups() {
    Program program;
    program.AddResult("PC1", "Windows XP", "K1");
    program.AddResult("PC2", "Windows XP", "K2");
    program.AddResult("PC3", "Office 2003", "K3");
    program.AddResult("PC4", "Office 2003", "K4");
    gui::TVozDbGrid* grid = program.Page()->DetailedGrid();
    SelectMachine(grid, QStringLiteral("PC2"));
    SelectMachine(grid, QStringLiteral("PC3"));
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Detailed)->menu();

    const auto exported = [&](const char* name) -> QStringList {
      const std::filesystem::path file = program.path() / name;
      program.dialogs.QueueFile(file);
      Opened(menu);
      Item(menu, app::kExportAsXml)->trigger();
      if (!QTest::qWaitFor([&] { return program.Idle(); }, kDeadlineMs)) return {QStringLiteral("not written")};
      // Each group with the machines written under it.
      QStringList groups;
      QFile xml(QString::fromStdString(file.string()));
      if (!xml.open(QIODevice::ReadOnly)) return QStringList{QStringLiteral("no file")};
      QXmlStreamReader reader(&xml);
      while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        if (reader.name() == QLatin1String("group"))
          groups << reader.attributes().value(QLatin1String("caption")).toString();
        else if (reader.name() == QLatin1String("Machine") && !groups.isEmpty())
          groups.last() += QStringLiteral(" ") + reader.readElementText();
      }
      if (reader.hasError()) return QStringList{reader.errorString()};
      return groups;
    };
    QCOMPARE(exported("selected.xml"), (QStringList{"Status: Office 2003 (1) PC3", "Status: Windows XP (1) PC2"}));
    grid->clearSelection();
    QCOMPARE(exported("all.xml"), (QStringList{"Status: Office 2003 (2) PC3 PC4", "Status: Windows XP (2) PC1 PC2"}));
    // Regrouped, the grid exports as it now shows the rows.
    tables::GridLayout byDomain = grid->Layout();
    byDomain.groups = {{.field = tables::status_queue::DomainName}};
    grid->SetLayout(byDomain);
    QCOMPARE(exported("by-domain.xml"), (QStringList{"DomainName: LAB (4) PC1 PC2 PC3 PC4"}));
  }

  // A filter on the table leaving three rows of five: the advanced export writes those three.
  void advancedExportOfAFilteredTableWritesThePassingRows() {
    Program program;
    for (const char* machine : {"LAB-1", "PC-2", "LAB-3", "PC-4", "LAB-5"})
      program.AddResult(machine, "Windows XP", "KEY");
    program.Results().SetFilter("MachineName LIKE 'LAB%'");
    const std::filesystem::path file = program.path() / "advanced.csv";
    DialogDriver driver({ExportAs(app::ExportFormat::Csv, file)});
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Detailed)->menu();
    Opened(menu);
    Item(menu, app::kExportAdvanced)->trigger();
    QVERIFY(driver.Finished());
    QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
    QCOMPARE(CsvLines(file),
             (QStringList{"Machine;DomainName;Status;Scanned from key;Product key value;Product key data",
                          "LAB-1;LAB;Windows XP;SOFTWARE\\Microsoft;DigitalProductId;KEY",
                          "LAB-3;LAB;Windows XP;SOFTWARE\\Microsoft;DigitalProductId;KEY",
                          "LAB-5;LAB;Windows XP;SOFTWARE\\Microsoft;DigitalProductId;KEY"}));
  }

  // PDF in the advanced export: the detailed results as printed, under their status groups.
  void advancedExportToPdfWritesTheResultsGroupedByStatus() {
    Program program;
    program.AddResult("PC3", "Windows XP", "K3");
    program.AddResult("PC1", "Office 2003", "K1");
    program.AddResult("PC2", "Windows XP", "K2");
    const std::filesystem::path file = program.path() / "results.pdf";
    DialogDriver driver({ExportAs(app::ExportFormat::Pdf, file)});
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Detailed)->menu();
    Opened(menu);
    Item(menu, app::kExportAdvanced)->trigger();
    QVERIFY(driver.Finished());
    QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
    QVERIFY(program.Messages().empty());
    const pdftest::Info info = pdftest::ReadInfo(file);
    QVERIFY(info.width > info.height);
    QStringList lines;
    for (const QString& line : pdftest::PageTexts(file).join(QString()).split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), QStringLiteral("Detailed Results"));
    QCOMPARE(lines.at(1), QStringLiteral("Machine DomainName Scanned from key Product key value Product key data"));
    QCOMPARE(lines.at(2), QStringLiteral("Status: Office 2003 (1)"));
    QCOMPARE(lines.at(3), QStringLiteral("PC1 LAB SOFTWARE\\Microsoft DigitalProductId K1"));
    QCOMPARE(lines.at(4), QStringLiteral("Status: Windows XP (2)"));
    QVERIFY(lines.at(5).startsWith(QLatin1String("PC2 ")));
    QVERIFY(lines.at(6).startsWith(QLatin1String("PC3 ")));
    QCOMPARE(lines.at(7), QStringLiteral("Page 1 of 1"));
  }

  // After a scan with one thread the live list has lines: its menus offer the advanced
  // export, which writes the lines as the list shows them.
  void liveListExportsItsLinesAfterAScan() {
    Program program;
    program.controller->Queue().AddComputers({.domain = "CORP", .names = "PC-WIN7"});
    program.window->findChild<QAction*>(QStringLiteral("mniScanHKLM"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!program.controller->Job().Running(), kDeadlineMs);
    const std::vector<tables::ListViewLine>& lines = program.controller->Views().LiveLines();
    QVERIFY(!lines.empty());
    QCOMPARE(OpenedByClick(program.Page()->ExportButton(scan::ResultTab::Live)),
             (QStringList{"&Export Advanced", "-"}));

    const std::filesystem::path file = program.path() / "live.txt";
    DialogDriver driver({ExportAs(app::ExportFormat::Text, file)});
    emit program.Page()->LiveList()->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = program.Page()->ExportButton(scan::ResultTab::Live)->menu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(Texts(menu), (QStringList{"&Export Advanced", "-"}));
    menu->hide();
    Item(menu, app::kExportAdvanced)->trigger();
    QVERIFY(driver.Finished());
    QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
    QStringList expected{"Domain\tComputer\tAction"};
    for (const tables::ListViewLine& line : lines)
      expected << QString::fromStdString(line.caption + "\t" + line.subItems.at(0) + "\t" + line.subItems.at(1));
    QCOMPARE(CsvLines(file), expected);
  }

  // The multi-tasking list's menu before and after a five-line file is loaded, its export
  // menu, a save to a new name that reads back the same, and "&Clear" without a question.
  void multiTaskingListLoadsSavesAndClears() {
    Program program;
    std::vector<tables::ListViewLine> five;
    for (int i = 1; i <= 5; ++i) five.push_back({"CORP", i % 2, {"PC" + std::to_string(i), "Done"}});
    const std::filesystem::path file = program.path() / "five.dat";
    tables::SaveListViewFile(five, file);
    QMenu* menu = program.Page()->MultiTaskingMenu();
    QTreeView* list = program.Page()->MultiTaskingList();

    emit list->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(Texts(menu), (QStringList{"&Load from File", "-", "-"}));
    menu->hide();
    QCOMPARE(OpenedByClick(program.Page()->ExportButton(scan::ResultTab::MultiTasking)),
             (QStringList{"-", "NO DATA AVAILABLE"}));

    program.dialogs.QueueFile(file);
    menu->findChild<QAction*>(QStringLiteral("mniLoadFromFile"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 5, kDeadlineMs);
    QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("PC2"));
    QCOMPARE(Opened(menu), (QStringList{"&Load from File", "&Save to File", "-", "&Export Data", "-", "&Clear"}));
    QCOMPARE(OpenedByClick(program.Page()->ExportButton(scan::ResultTab::MultiTasking)),
             (QStringList{"&Export Advanced", "-"}));
    const base::ShownDialog open = program.dialogs.Shown().back();
    QCOMPARE(open.kind, base::DialogKind::OpenFile);
    QCOMPARE(QString::fromStdString(open.file.filter), QStringLiteral("Result Data|*.dat"));
    QVERIFY(open.file.mustExist);
    QVERIFY(open.file.fileName.empty());

    // "&Export Data" is the list's advanced export.
    const std::filesystem::path exported = program.path() / "five.csv";
    DialogDriver driver({ExportAs(app::ExportFormat::Csv, exported)});
    menu->findChild<QAction*>(QStringLiteral("mniExportData"))->trigger();
    QVERIFY(driver.Finished());
    QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
    QCOMPARE(CsvLines(exported), (QStringList{"Domain;Computer;Status", "CORP;PC1;Done", "CORP;PC2;Done",
                                              "CORP;PC3;Done", "CORP;PC4;Done", "CORP;PC5;Done"}));

    const std::filesystem::path saved = program.path() / "new-name.dat";
    program.dialogs.QueueFile(saved);
    menu->findChild<QAction*>(QStringLiteral("mniSaveToFile"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
    QCOMPARE(tables::LoadListViewFile(saved), five);
    QVERIFY(program.dialogs.Shown().back().file.confirmOverwrite);

    menu->findChild<QAction*>(QStringLiteral("mniClear"))->trigger();
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(program.controller->Views().MultiTaskingLines().empty());
    QCOMPARE(Opened(menu), (QStringList{"&Load from File", "-", "-"}));
    QVERIFY(program.Messages().empty());
  }

  // A missing file and a file of another kind are told in their "I/O Error" boxes; the
  // list keeps its lines.
  void multiTaskingListTellsAMissingOrForeignFile() {
    Program program;
    const std::filesystem::path kept = program.path() / "kept.dat";
    tables::SaveListViewFile({{"CORP", 0, {"PC-KEPT", "Done"}}}, kept);
    testsupport::WriteFile(program.path() / "other.dat", "not a list view file");
    QAction* load = program.Page()->MultiTaskingMenu()->findChild<QAction*>(QStringLiteral("mniLoadFromFile"));
    QTreeView* list = program.Page()->MultiTaskingList();
    program.dialogs.QueueFile(kept);
    load->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, kDeadlineMs);

    struct Case {
      const char* file;
      const char* message;
    };
    const Case cases[] = {{"gone.dat", "File \"gone.dat\" does not exist!"},
                          {"other.dat", "\"other.dat\" is not a ListView file!"}};
    for (const Case& c : cases) {
      program.dialogs.ClearShown();
      program.dialogs.QueueFile(program.path() / c.file);
      load->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(program.Idle(), kDeadlineMs);
      const std::vector<base::ShownDialog> messages = program.Messages();
      QCOMPARE(messages.size(), size_t{1});
      QCOMPARE(messages[0].kind, base::DialogKind::Error);
      QCOMPARE(QString::fromStdString(messages[0].caption), QStringLiteral("I/O Error"));
      QCOMPARE(QString::fromStdString(messages[0].message), QString::fromUtf8(c.message));
      QCOMPARE(list->model()->rowCount(), 1);
      QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("PC-KEPT"));
    }
  }
};

QTEST_MAIN(ResultsPageTest)
#include "ResultsPageTest.moc"
