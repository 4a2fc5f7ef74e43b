// The advanced export dialog through its widgets over a result list: the formats it offers,
// the chosen columns and the header row in the file, the target following the format and
// the browse dialog, what it cannot do shown in the dialog, "open the file when done" off
// where no desktop opens files, and closing while the file is written.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "DialogDriver.h"
#include "app/GridLayouts.h"
#include "app/export/AdvancedExport.h"
#include "app/export/ExportTools.h"
#include "base/ScriptedDialogs.h"
#include "gui/QtUiQueue.h"
#include "gui/printing/Printout.h"
#include "gui/results/AdvancedExportDialog.h"
#include "gui/widgets/QtText.h"
#include "support/GatedExportWriter.h"
#include "support/TestSupport.h"

using guitest::Child;
namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = 30000;

std::vector<tables::ListViewLine> Lines() {
  return {{"CORP", 0, {"PC-1", "Done; \"quoted\" & <ä>"}}, {"CORP", 1, {"PC-2", ""}}, {"LAB", 0, {"PC-3", "Done"}}};
}

struct Fixture {
  Fixture() : dialog(app::AdvancedExport::OfList(app::MultiTaskingListColumns(), Lines()), tools, dialogs) {
    dialog.show();
  }
  QComboBox* Formats() { return Child<QComboBox>(&dialog, "cbFormat"); }
  QLineEdit* File() { return Child<QLineEdit>(&dialog, "edFile"); }
  QLabel* Error() { return Child<QLabel>(&dialog, "lblError"); }
  void Choose(app::ExportFormat format) { Formats()->setCurrentIndex(Formats()->findData(static_cast<int>(format))); }
  void Export() { QTest::mouseClick(Child<QPushButton>(&dialog, "btnExport"), Qt::LeftButton); }
  // The item of the columns' check list that shows this caption.
  QListWidgetItem* Column(const char* caption) {
    const QList<QListWidgetItem*> found =
        Child<QListWidget>(&dialog, "lbColumns")->findItems(QString::fromUtf8(caption), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }

  testsupport::TempDir dir;
  gui::QtUiQueue ui;
  base::ScriptedDialogs dialogs;
  app::ExportTools tools{ui, dialogs};
  gui::AdvancedExportDialog dialog;
};

QStringList FileLines(const std::filesystem::path& file) {
  QString text = QString::fromStdString(testsupport::ReadFile(file));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

class AdvancedExportDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void offersEveryFormatAndWritesTheChosenColumns() {
    Fixture f;
    QStringList offered;
    for (int i = 0; i < f.Formats()->count(); ++i) offered << f.Formats()->itemText(i);
    QStringList expected;
    for (const app::ExportFormatInfo& info : app::AdvancedExportFormats()) expected << gui::ToQString(info.description);
    QCOMPARE(offered, expected);
    QCOMPARE(Child<QLabel>(&f.dialog, "lblRows")->text(), QStringLiteral("3 rows to export"));

    // "Computer" left out, no header row; a name without extension gets the format's.
    f.Choose(app::ExportFormat::Csv);
    f.Column("Computer")->setCheckState(Qt::Unchecked);
    Child<QCheckBox>(&f.dialog, "cbHeaderRow")->setChecked(false);
    QTest::keyClicks(f.File(), QString::fromStdString((f.dir.path() / "lines").string()));
    f.Export();
    QTRY_VERIFY_WITH_TIMEOUT(!f.dialog.isVisible(), kDeadlineMs);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(FileLines(f.dir.path() / "lines.csv"),
             (QStringList{"CORP;\"Done; \"\"quoted\"\" & <ä>\"", "CORP;", "LAB;Done"}));
  }

  // A target named for the format follows it; "&Browse..." offers the format's files and the
  // name typed so far, and asks before an existing file is replaced.
  void theTargetFollowsTheFormatAndBrowseChoosesIt() {
    Fixture f;
    f.Choose(app::ExportFormat::Csv);
    f.File()->setText(QString::fromStdString((f.dir.path() / "report.csv").string()));
    f.Choose(app::ExportFormat::Xlsx);
    QCOMPARE(f.File()->text(), QString::fromStdString((f.dir.path() / "report.xlsx").string()));

    f.dialogs.QueueFile(f.dir.path() / "chosen");
    QTest::mouseClick(Child<QPushButton>(&f.dialog, "btnBrowse"), Qt::LeftButton);
    QCOMPARE(f.File()->text(), QString::fromStdString((f.dir.path() / "chosen.xlsx").string()));
    const base::ShownDialog browse = f.dialogs.Shown().at(0);
    QCOMPARE(browse.kind, base::DialogKind::SaveFile);
    QCOMPARE(QString::fromStdString(browse.file.filter),
             gui::ToQString(app::InfoOf(app::ExportFormat::Xlsx).description) + QStringLiteral("|*.xlsx"));
    QCOMPARE(QString::fromStdString(browse.file.defaultExt), QStringLiteral("xlsx"));
    QCOMPARE(browse.file.fileName, f.dir.path() / "report.xlsx");
    QVERIFY(browse.file.confirmOverwrite);
    // A cancelled browse keeps the name.
    QTest::mouseClick(Child<QPushButton>(&f.dialog, "btnBrowse"), Qt::LeftButton);
    QCOMPARE(f.File()->text(), QString::fromStdString((f.dir.path() / "chosen.xlsx").string()));
  }

  // What keeps the export from being written shows in the dialog, which stays open.
  void whatCannotBeWrittenShowsInTheDialog() {
    Fixture f;
    f.Choose(app::ExportFormat::Json);
    for (const char* caption : {"Domain", "Computer", "Status"}) f.Column(caption)->setCheckState(Qt::Unchecked);
    f.File()->setText(QString::fromStdString((f.dir.path() / "x.json").string()));
    f.Export();
    QCOMPARE(f.Error()->text(), QString::fromUtf8(app::kNoColumnChosen));
    QVERIFY(f.Error()->isVisible());

    f.Column("Status")->setCheckState(Qt::Checked);
    f.File()->clear();
    f.Export();
    QCOMPARE(f.Error()->text(), QString::fromUtf8(app::kNoTargetFile));

    // A folder that is not there: the writer's error, and the dialog ready to try again.
    const std::filesystem::path missing = f.dir.path() / "missing" / "x.json";
    f.File()->setText(QString::fromStdString(missing.string()));
    f.Export();
    QTRY_VERIFY_WITH_TIMEOUT(Child<QPushButton>(&f.dialog, "btnExport")->isEnabled(), kDeadlineMs);
    QVERIFY(f.Error()->isVisible());
    QVERIFY2(f.Error()->text().contains(QStringLiteral("x.json")), qPrintable(f.Error()->text()));
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!std::filesystem::exists(missing));
  }

  // Another export at work: nothing starts, and the dialog says why.
  void anotherExportAtWorkIsToldInTheDialog() {
    Fixture f;
    app::AdvancedExport other = app::AdvancedExport::OfList(app::MultiTaskingListColumns(), Lines());
    other.SetTarget(f.dir.path() / "other.csv");
    QVERIFY(f.tools.RunAdvanced(other, {}, {}));
    f.File()->setText(QString::fromStdString((f.dir.path() / "x.xlsx").string()));
    f.Export();
    QCOMPARE(f.Error()->text(), QString::fromUtf8(app::kExportAtWork));
    QVERIFY(Child<QPushButton>(&f.dialog, "btnExport")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!f.tools.Busy(), kDeadlineMs);
    QVERIFY(!std::filesystem::exists(f.dir.path() / "x.xlsx"));
  }

  void openWhenDoneIsOffWhereNoDesktopOpensFiles() {
    Fixture f;
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!gui::DesktopCanOpenFiles());
    auto* open = Child<QCheckBox>(&f.dialog, "cbOpenWhenDone");
    QVERIFY(!open->isEnabled());
    QVERIFY(!open->isChecked());
  }

  // "&Stop" ends the export without a file, and the dialog is ready to export again.
  void stopEndsTheExportWithoutAFile() {
    Fixture f;
    testsupport::GatedExportWriter gate;
    f.tools.SetWriterMaker(gate.Maker());
    gate.Close();
    const std::filesystem::path file = f.dir.path() / "x.html";
    f.Choose(app::ExportFormat::Html);
    f.File()->setText(QString::fromStdString(file.string()));
    f.Export();
    QVERIFY(gate.WaitHeld());
    auto* stop = Child<QPushButton>(&f.dialog, "btnStop");
    QVERIFY(stop->isEnabled());
    QVERIFY(!Child<QPushButton>(&f.dialog, "btnExport")->isEnabled());
    QVERIFY(!f.File()->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(Child<QPushButton>(&f.dialog, "btnExport")->isEnabled(), kDeadlineMs);
    QVERIFY(!stop->isEnabled());
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!f.Error()->isVisible());
    QVERIFY(!std::filesystem::exists(file));
  }

  // PDF pages are painted when the last row is in: "&Stop" then still ends the export
  // without a file.
  void stopWhileThePdfPagesArePaintedLeavesNoFile() {
    Fixture f;
    testsupport::Gate gate;
    gate.Close();
    struct HeldAtFinish final : app::ExportWriter {
      HeldAtFinish(testsupport::Gate held, std::unique_ptr<app::ExportWriter> pdf)
          : gate(std::move(held)), inner(std::move(pdf)) {}
      void Begin(std::span<const app::ExportColumn> columns) override { inner->Begin(columns); }
      void GroupRow(uint32_t level, std::string_view text) override { inner->GroupRow(level, text); }
      void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override { inner->DataRow(cells, level); }
      void Finish() override {
        gate.Pass();
        inner->Finish();
      }
      testsupport::Gate gate;
      std::unique_ptr<app::ExportWriter> inner;
    };
    f.tools.SetWriterMaker([gate](app::ExportFormat format, const std::filesystem::path& target,
                                  const app::ExportSettings& settings) -> std::unique_ptr<app::ExportWriter> {
      return std::make_unique<HeldAtFinish>(gate, gui::MakeDesktopExportWriter(format, target, settings));
    });
    const std::filesystem::path file = f.dir.path() / "x.pdf";
    f.Choose(app::ExportFormat::Pdf);
    f.File()->setText(QString::fromStdString(file.string()));
    f.Export();
    QVERIFY(gate.WaitHeld());
    QTest::mouseClick(Child<QPushButton>(&f.dialog, "btnStop"), Qt::LeftButton);
    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(Child<QPushButton>(&f.dialog, "btnExport")->isEnabled(), kDeadlineMs);
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!f.Error()->isVisible());
    QVERIFY(fs::is_empty(f.dir.path()));
  }

  // Closing while the file is written stops the export; the dialog goes once the worker
  // has let go.
  void closingWhileItWritesStopsAndWaitsForTheWorker() {
    Fixture f;
    testsupport::GatedExportWriter gate;
    f.tools.SetWriterMaker(gate.Maker());
    gate.Close();
    const std::filesystem::path file = f.dir.path() / "x.html";
    f.Choose(app::ExportFormat::Html);
    f.File()->setText(QString::fromStdString(file.string()));
    f.Export();
    QVERIFY(gate.WaitHeld());
    guitest::PressKey(&f.dialog, Qt::Key_Escape);
    QTest::qWait(20);
    QVERIFY(f.dialog.isVisible());
    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!f.dialog.isVisible(), kDeadlineMs);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!f.tools.Busy());
    QVERIFY(!std::filesystem::exists(file));
  }
};

QTEST_MAIN(AdvancedExportDialogTest)
#include "AdvancedExportDialogTest.moc"
