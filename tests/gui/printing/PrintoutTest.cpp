// Printouts read back from the PDF they make: every row under the column headers of each
// landscape page, the title and page numbers in the margins, columns shared out by their
// widths, text cut to its column, group rows across the page and never last on it, rows
// indented by level; the target replaced only when complete; stopping from the progress
// dialog; the preview, modal, with the pages a printer gets; the print dialog.
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include "DialogDriver.h"
#include "app/GridLayouts.h"
#include "app/export/GridExport.h"
#include "gui/printing/PageBreaks.h"
#include "gui/printing/PagePainter.h"
#include "gui/printing/PrintWait.h"
#include "gui/printing/Printout.h"
#include "printing/PdfReader.h"
#include "support/Gate.h"
#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"

namespace fs = std::filesystem;

namespace {

constexpr char kTitle[] = "Detailed Results";
const char* const kStatuses[] = {"Office 2003", "Windows 7", "Windows XP"};
const char* const kCaptions[] = {"Machine", "DomainName", "Scanned from key", "Product key value",
                                 "Product key data"};

// `count` result rows, PC-0001 ... , their statuses taking turns.
struct Results {
  explicit Results(int count);
  tables::DataTable table{tables::StatusQueueLayout()};
};

Results::Results(int count) {
  for (int i = 1; i <= count; ++i)
    table.Append({{"MachineName", QStringLiteral("PC-%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()},
                  {"DomainName", i % 2 ? "WORK" : "HOME"},
                  {"Status", kStatuses[i % 3]},
                  {"RegKey", "SOFTWARE\\Microsoft"},
                  {"RegKeyValue", "DigitalProductId"},
                  {"RegKeyValueData", "KEY-" + std::to_string(i)}});
}

// The detailed results grid as printed: grouped by status, sorted by machine.
gui::Printout GridPrintout(const tables::DataTable& table) {
  return {QString::fromLatin1(kTitle), [fields = table.Fields(), rows = table.Filtered()](app::ExportWriter& pages) {
            app::ExportGrid(fields, rows, app::StatusQueueGridLayout(), {}, pages);
          }};
}

int Count(const QString& text, const QString& word) {
  return static_cast<int>(
      text.count(QRegularExpression(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(word)))));
}

// The page's lines without the blank ones.
QStringList Lines(const QString& page) {
  QStringList lines;
  for (const QString& line : page.split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  return lines;
}

// A printout of exactly what `calls` writes, under two columns: "Name" 100 wide, "Text" 300.
gui::Printout Written(std::function<void(app::ExportWriter&)> calls) {
  return {QStringLiteral("Layout"), [calls = std::move(calls)](app::ExportWriter& pages) {
            const app::ExportColumn columns[] = {{"Name", tables::FieldType::String, tables::ColumnAlignment::Left, 100},
                                                 {"Text", tables::FieldType::String, tables::ColumnAlignment::Left, 300}};
            pages.Begin(columns);
            calls(pages);
            pages.Finish();
          }};
}

void Row(app::ExportWriter& pages, const std::string& name, const std::string& text, uint32_t level) {
  const tables::ValueRef cells[] = {tables::ValueRef(name), tables::ValueRef(text)};
  pages.DataRow(cells, level);
}

}  // namespace

class PrintoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { gui::PrintWait() = {}; }

  void everyRowPrintsUnderTheColumnHeadersOfEachLandscapePage() {
    testsupport::TempDir dir;
    const int rows = 150;
    const Results results(rows);
    const tables::DataTable& table = results.table;
    const fs::path file = dir / "results.pdf";
    QVERIFY(gui::PrintToPdf(GridPrintout(table), file));

    const pdftest::Info info = pdftest::ReadInfo(file);
    QVERIFY2(info.pages >= 3, qPrintable(QString::number(info.pages)));
    QVERIFY2(info.width > info.height, "the pages are landscape");
    const QStringList pages = pdftest::PageTexts(file);
    QCOMPARE(pages.size(), info.pages);
    QString all;
    for (int p = 0; p < pages.size(); ++p) {
      const QString& page = pages[p];
      const QStringList lines = Lines(page);
      QVERIFY2(lines.first().startsWith(QLatin1String(kTitle)), qPrintable(lines.first()));
      QCOMPARE(lines.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(info.pages));
      for (const char* caption : kCaptions)
        QVERIFY2(lines.at(1).contains(QLatin1String(caption)), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(lines.at(1))));
      // A group row heads rows: it is never the last line above the footer.
      QVERIFY2(!lines.at(lines.size() - 2).startsWith(QLatin1String("Status:")), qPrintable(lines.at(lines.size() - 2)));
      all += page;
    }
    for (int i = 1; i <= rows; ++i) {
      const QString machine = QStringLiteral("PC-%1").arg(i, 4, 10, QLatin1Char('0'));
      QVERIFY2(Count(all, machine) == 1, qPrintable(machine));
      QVERIFY2(Count(all, QStringLiteral("KEY-%1").arg(i)) == 1, qPrintable(machine));
    }
    // The groups in their order, each above its rows (50 each), the status no column.
    qsizetype at = 0;
    for (const char* status : kStatuses) {
      const QString group = QStringLiteral("Status: %1 (50)").arg(QLatin1String(status));
      const qsizetype found = all.indexOf(group);
      QVERIFY2(found > at, qPrintable(group));
      at = found;
    }
    // The status is no column: it shows in its group row only.
    QCOMPARE(static_cast<int>(all.count(QStringLiteral("Status:"))), 3);
    for (const char* status : kStatuses) QCOMPARE(static_cast<int>(all.count(QLatin1String(status))), 1);
  }

  // Where things lie on the page, in points from its top left corner.
  void columnsMarginsIndentsAndCutTextLieWherePrinted() {
    testsupport::TempDir dir;
    const fs::path file = dir / "layout.pdf";
    const std::string longText = "begin " + std::string(400, 'w') + " end";
    QVERIFY(gui::PrintToPdf(Written([&](app::ExportWriter& pages) {
                              pages.GroupRow(0, "Outer");
                              pages.GroupRow(1, "Inner");
                              Row(pages, "deep", "x", 2);
                              Row(pages, "flat", longText, 0);
                              Row(pages, "narrow" + std::string(120, 'n'), "y", 0);
                            }),
                            file));
    const pdftest::Info info = pdftest::ReadInfo(file);
    const std::vector<pdftest::Word> words = pdftest::Words(file);
    for (const char* text : {"Layout", "Page", "Name", "Text", "Outer", "Inner", "deep", "flat", "x"})
      QVERIFY2(pdftest::WordsOf(words, QString::fromLatin1(text)).size() == 1, text);
    const auto only = [&](const char* text) { return pdftest::WordsOf(words, QString::fromLatin1(text)).front(); };
    const double mm = pdftest::kPointsPerMm, margin = 12.7 * mm, edge = 6.35 * mm, tolerance = 1.0;
    const double left = margin, right = info.width - margin;
    // The title in the header band, the page number in the footer band, the rest between.
    const pdftest::Word title = only("Layout");
    QVERIFY(title.yMin >= edge - tolerance && title.yMax <= margin + tolerance);
    QVERIFY(std::abs(title.xMin - left) < tolerance);
    const pdftest::Word page = only("Page");
    QVERIFY(page.yMin >= info.height - margin - tolerance && page.yMax <= info.height - edge + tolerance);
    const pdftest::Word name = only("Name");
    QVERIFY(name.yMin >= margin - tolerance);
    // "Text" starts a quarter of the width in (100 of 400), after the cell's padding.
    const double textColumn = left + (right - left) / 4;
    QVERIFY2(std::abs(only("Text").xMin - (textColumn + mm)) < tolerance, qPrintable(QString::number(only("Text").xMin)));
    // Levels: 4 mm each, the group rows' text and the first cell alike.
    QVERIFY(std::abs(only("Inner").xMin - only("Outer").xMin - 4 * mm) < tolerance);
    QVERIFY(std::abs(only("deep").xMin - only("flat").xMin - 8 * mm) < tolerance);
    QVERIFY(std::abs(only("x").xMin - only("Text").xMin) < tolerance);
    // Cut text ends with an ellipsis inside its column: the margin, or the next column.
    for (const pdftest::Word& word : words) QVERIFY2(word.xMax <= right + tolerance, qPrintable(word.text));
    QVERIFY(pdftest::WordsOf(words, QStringLiteral("end")).empty());
    bool cut = false, narrowCut = false;
    for (const pdftest::Word& word : words) {
      cut = cut || (word.text.startsWith(QLatin1Char('w')) && word.text.endsWith(QChar(0x2026)));
      if (word.text.startsWith(QLatin1String("narrow"))) {
        narrowCut = word.text.endsWith(QChar(0x2026));
        QVERIFY2(word.xMax <= textColumn + tolerance, qPrintable(QString::number(word.xMax)));
      }
    }
    QVERIFY(cut);
    QVERIFY(narrowCut);
  }

  void aGroupRowNeverEndsAPage_data() {
    QTest::addColumn<QString>("lines");  // g: group row, d: data row
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("none") << "" << 3 << QList<int>{0};
    QTest::newRow("one page") << "gdd" << 3 << QList<int>{0};
    QTest::newRow("full pages") << "dddddd" << 3 << QList<int>{0, 3};
    QTest::newRow("a group last moves on") << "ddgdd" << 3 << QList<int>{0, 2};
    QTest::newRow("two groups last move on") << "dgg" "ddd" << 3 << QList<int>{0, 1, 4};
    QTest::newRow("a group last of all rows stays") << "ddg" << 3 << QList<int>{0};
    QTest::newRow("a page of groups breaks full") << "gggd" << 3 << QList<int>{0, 3};
    QTest::newRow("one a page") << "gdgd" << 1 << QList<int>{0, 1, 2, 3};
    QTest::newRow("zero a page counts as one") << "dd" << 0 << QList<int>{0, 1};
  }
  void aGroupRowNeverEndsAPage() {
    QFETCH(QString, lines);
    QFETCH(int, perPage);
    QFETCH(QList<int>, starts);
    std::vector<gui::PrintedRows::Line> printed;
    for (const QChar kind : lines) printed.push_back({kind == QLatin1Char('g'), 0, {QStringLiteral("x")}});
    QList<int> got;
    for (const size_t start : gui::PageStarts(printed, static_cast<size_t>(perPage))) got << static_cast<int>(start);
    QCOMPARE(got, starts);
  }

  // Stopped from its progress dialog: no file, an existing one as it was, nothing left over.
  void stopFromTheProgressDialogLeavesTheTargetAsItWas() {
    testsupport::TempDir dir;
    const fs::path file = dir / "results.pdf";
    testsupport::WriteFile(file, "earlier");
    gui::PrintWait().progressAfter = std::chrono::milliseconds(0);
    testsupport::Gate gate;
    gate.Close();
    const Results results(300);
    const tables::DataTable& table = results.table;
    gui::Printout printout = GridPrintout(table);
    printout.fill = [gate, fill = printout.fill](app::ExportWriter& pages) {
      gate.Pass();
      fill(pages);
    };
    QString shown;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      shown = dialog->objectName();
      auto* progress = qobject_cast<QProgressDialog*>(dialog);
      QVERIFY(progress != nullptr);
      QVERIFY(progress->isModal());
      QCOMPARE(progress->labelText(), QStringLiteral("Printing Detailed Results..."));
      QPushButton* stop = nullptr;
      for (QPushButton* button : progress->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Stop")) stop = button;
      QVERIFY(stop != nullptr);
      QTest::mouseClick(stop, Qt::LeftButton);
      gate.Open();
    }});
    QVERIFY(!gui::PrintToPdf(printout, file));
    QVERIFY(driver.Finished());
    QCOMPARE(shown, QString::fromLatin1(gui::kPrintProgressName));
    QCOMPARE(testsupport::ReadFile(file), std::string("earlier"));
    QCOMPARE(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }

  // A quick printout shows no progress at all, and a failure names the file.
  void aTargetThatCannotBeWrittenThrowsAndLeavesNothing() {
    testsupport::TempDir dir;
    const fs::path file = dir / "missing" / "x.pdf";
    guitest::DialogDriver driver({});
    try {
      gui::PrintToPdf(GridPrintout(Results(3).table), file);
      QFAIL("no error");
    } catch (const app::ExportError& e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("x.pdf")), e.what());
    }
    QVERIFY(!fs::exists(file));
    QCOMPARE(driver.Unexpected(), 0);
  }

  // The advanced export's writer: nothing without Finish; the settings' title on top and
  // no column captions without the header row.
  void thePdfWriterWritesOnFinishWithItsSettings() {
    testsupport::TempDir dir;
    const fs::path file = dir / "x.pdf";
    app::ExportSettings settings;
    settings.headerRow = false;
    settings.title = "Exported rows";
    const app::ExportColumn columns[] = {{"Caption"}, {"Other"}};
    const tables::ValueRef cells[] = {"cell-1", 42};
    {
      const std::unique_ptr<app::ExportWriter> writer = gui::MakePdfWriter(file, settings);
      writer->Begin(columns);
      writer->DataRow(cells, 0);
    }
    QVERIFY(!fs::exists(file));
    QVERIFY(fs::is_empty(dir.path()));
    const std::unique_ptr<app::ExportWriter> writer = gui::MakeDesktopExportWriter(app::ExportFormat::Pdf, file, settings);
    writer->Begin(columns);
    writer->DataRow(cells, 0);
    writer->Finish();
    const QStringList lines = Lines(pdftest::PageTexts(file).at(0));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Exported rows"));
    QVERIFY2(lines.at(1).startsWith(QLatin1String("cell-1")) && lines.at(1).endsWith(QLatin1String("42")),
             qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QStringLiteral("Page 1 of 1"));
    // Asked to stop while it paints the pages: the target as it was.
    std::stop_source stop;
    stop.request_stop();
    settings.stop = stop.get_token();
    settings.title = "Stopped rows";
    {
      const std::unique_ptr<app::ExportWriter> stopped = gui::MakePdfWriter(file, settings);
      stopped->Begin(columns);
      stopped->DataRow(cells, 0);
      stopped->Finish();
    }
    QCOMPARE(Lines(pdftest::PageTexts(file).at(0)).at(0), QStringLiteral("Exported rows"));
    QCOMPARE(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // Without a title, the file's name.
    const std::unique_ptr<app::ExportWriter> untitled = gui::MakePdfWriter(dir / "named.pdf", {});
    untitled->Begin(columns);
    untitled->Finish();
    QVERIFY(pdftest::PageTexts(dir / "named.pdf").at(0).contains(QLatin1String("named")));
  }

  // The preview fills the pages on the window thread and shows what a printer gets.
  void thePreviewIsModalWithThePagesOfThePrintout() {
    const Results results(150);
    const tables::DataTable& table = results.table;
    gui::Printout printout = GridPrintout(table);
    QThread* filledOn = nullptr;
    int fills = 0;
    printout.fill = [&, fill = printout.fill](app::ExportWriter& pages) {
      filledOn = QThread::currentThread();
      ++fills;
      fill(pages);
    };
    int pages = 0, expected = -1;
    bool landscape = false;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
      QVERIFY(preview != nullptr);
      QVERIFY(preview->isModal());
      pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
      landscape = preview->printer()->pageLayout().orientation() == QPageLayout::Landscape;
      gui::PrintedRows rows;
      GridPrintout(table).fill(rows);
      expected = gui::PagePainter(rows, QString()).PageCount(*preview->printer());
      preview->reject();
    }});
    gui::ShowPrintPreview(nullptr, printout);
    QVERIFY(driver.Finished());
    QCOMPARE(filledOn, QThread::currentThread());
    QCOMPARE(fills, 1);
    QVERIFY(landscape);
    QVERIFY(pages >= 3);
    QCOMPARE(pages, expected);
  }

  // The print dialog: cancelled, nothing is filled; printing to a file writes it.
  void thePrintDialogPrintsToTheFileChosen() {
    testsupport::TempDir dir;
    int fills = 0;
    gui::Printout printout = GridPrintout(Results(20).table);
    printout.fill = [&, fill = printout.fill](app::ExportWriter& pages) {
      ++fills;
      fill(pages);
    };
    {
      guitest::DialogDriver driver({[](QDialog* dialog) {
        QVERIFY(qobject_cast<QPrintDialog*>(dialog) != nullptr);
        dialog->reject();
      }});
      QVERIFY(!gui::PrintWithDialog(nullptr, printout));
      QVERIFY(driver.Finished());
      QCOMPARE(fills, 0);
    }
    const fs::path file = dir / "printed.pdf";
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      auto* print = qobject_cast<QPrintDialog*>(dialog);
      QVERIFY(print != nullptr);
      QCOMPARE(print->printer()->pageLayout().orientation(), QPageLayout::Landscape);
      auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename"));
      QVERIFY(name != nullptr);
      name->setText(QString::fromStdString(file.string()));
      print->accept();
    }});
    QVERIFY(gui::PrintWithDialog(nullptr, printout));
    QVERIFY(driver.Finished());
    QCOMPARE(fills, 1);
    const pdftest::Info info = pdftest::ReadInfo(file);
    QVERIFY(info.width > info.height);
    QVERIFY(pdftest::PageTexts(file).join(QString()).contains(QLatin1String("PC-0020")));
  }
};

QTEST_MAIN(PrintoutTest)
#include "PrintoutTest.moc"
