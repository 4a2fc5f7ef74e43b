// The machine tree printed and previewed from the tree's "&Print" submenu and the "&File"
// menu over the demo lab: every node is opened first, the printout lists every machine, also
// of a collapsed domain, with its facts under the tree's column captions, and the commands
// are enabled as the core's rule says.
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QtTest>

#include "DialogDriver.h"
#include "MainWindowProgram.h"
#include "app/export/MachineTreeExport.h"
#include "discovery/MachineData.h"
#include "gui/machinetree/MachineTreePanel.h"
#include "gui/printing/PagePainter.h"
#include "gui/printing/PrintedRows.h"
#include "printing/PdfReader.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = 30000;

struct Program : testsupport::TempDir, guitest::MainWindowProgram {
  Program() : MainWindowProgram(testsupport::DemoLabWorkspace(), path()) {}
  gui::MachineTreePanel* Panel() const { return window->TreePanel(); }
  QAction* FileMenuItem(const char* name) const {
    for (QAction* action : window->findChildren<QAction*>(QString::fromLatin1(name)))
      if (qobject_cast<QMenu*>(action->parent()) != nullptr && action->parent()->objectName() == QLatin1String("mmnFile"))
        return action;
    return nullptr;
  }
  QAction* TreeItem(const char* name) const { return Panel()->findChild<QAction*>(QString::fromLatin1(name)); }
  // Scans the lab's network and leaves every node of the view collapsed.
  void ScanAndCollapse() {
    // With the facts the lab's machines tell, as their child rows.
    Panel()->SetOptions([] { return discovery::dc::kName | discovery::dc::kFactsWithScanDate; });
    TreeItem("aiActionRefreshAll")->trigger();
    QVERIFY(QTest::qWaitFor([this] { return !tree->IsBusy(); }, kDeadlineMs));
    QVERIFY(QTest::qWaitFor([this] { return Panel()->Model()->rowCount() == 1; }, kDeadlineMs));
    Panel()->View()->collapseAll();
    window->RefreshCommandStates();
  }
  QModelIndex Domain() const {
    gui::MachineTreeModel* model = Panel()->Model();
    return model->index(0, 0, model->index(0, 0));
  }
};

// The page lines of a printout without the title, the captions and the page numbers.
QStringList Rows(const QStringList& pages) {
  QStringList rows;
  for (const QString& page : pages) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    if (lines.size() < 3) continue;
    rows << lines.mid(2, lines.size() - 3);
  }
  return rows;
}

}  // namespace

class MachineTreePrintTest : public QObject {
  Q_OBJECT

 private slots:
  // "&Print..." of the tree's submenu: the print dialog, then every node, the collapsed
  // domain's machines with their facts, in the tree list's order.
  void theTreePrintsExpandedWithEveryMachineAndItsFacts() {
    Program program;
    program.ScanAndCollapse();
    QVERIFY(!program.Panel()->View()->isExpanded(program.Domain()));
    const fs::path file = program.path() / "tree.pdf";
    bool openWhenPrinted = false;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      openWhenPrinted = program.Panel()->View()->isExpanded(program.Domain());
      auto* print = qobject_cast<QPrintDialog*>(dialog);
      QVERIFY(print != nullptr);
      print->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(QString::fromStdString(file.string()));
      print->accept();
    }});
    program.TreeItem("mniPrintMachineList")->trigger();
    QVERIFY(driver.Finished());
    QVERIFY(openWhenPrinted);

    const pdftest::Info info = pdftest::ReadInfo(file);
    QVERIFY(info.width > info.height);
    const QStringList pages = pdftest::PageTexts(file);
    for (const QString& page : pages) {
      QVERIFY(page.contains(QString::fromLatin1(gui::kTreePrintTitle)));
      QVERIFY(page.contains(QRegularExpression(QStringLiteral("Caption\\s+Value"))));
    }
    // Line for line what the tree holds, in its order: providers and domains, each machine
    // and each of its facts (cut where a value is wider than its column).
    std::vector<std::string> expected;
    struct Lines : app::ExportWriter {
      void Begin(std::span<const app::ExportColumn>) override {}
      void GroupRow(uint32_t, std::string_view text) override { out->emplace_back(text); }
      void DataRow(std::span<const tables::ValueRef> cells, uint32_t) override {
        out->push_back(std::string(cells[0].AsText()) + " " + std::string(cells[1].AsText()));
      }
      void Finish() override {}
      std::vector<std::string>* out = nullptr;
    } lines;
    lines.out = &expected;
    app::ExportMachineTree(program.tree->Tree().Snapshot(), {}, 1, 1, lines);
    const QStringList printed = Rows(pages);
    QCOMPARE(static_cast<size_t>(printed.size()), expected.size());
    int machines = 0, facts = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const QString want = QString::fromStdString(expected[i]).simplified();
      const QString& got = printed[static_cast<int>(i)];
      const QString shown = got.endsWith(QChar(0x2026)) ? got.chopped(1) : got;
      QVERIFY2(want.startsWith(shown) && !shown.isEmpty(), qPrintable(want + QStringLiteral(" | ") + got));
    }
    for (const discovery::TreeNode& node : program.tree->Tree().Snapshot()) {
      machines += discovery::IsMachineImage(node.image) ? 1 : 0;
      facts += node.image == discovery::kImageDetail ? 1 : 0;
    }
    QCOMPARE(machines, static_cast<int>(program.tree->Table().RowCount()));
    QVERIFY2(facts >= machines, "the lab's machines have facts");
  }

  // "Pre&view..." of the "&File" menu: the tree opened, then the modal preview of it.
  void theFileMenusPreviewShowsTheWholeTree() {
    Program program;
    program.ScanAndCollapse();
    int pages = 0, expected = -1;
    bool open = false;
    guitest::DialogDriver driver({[&](QDialog* dialog) {
      open = program.Panel()->View()->isExpanded(program.Domain());
      auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
      QVERIFY(preview != nullptr);
      QVERIFY(preview->isModal());
      pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
      gui::PrintedRows rows;
      program.Panel()->TreePrintout().fill(rows);
      expected = gui::PagePainter(rows, QString()).PageCount(*preview->printer());
      preview->reject();
    }});
    QAction* item = program.FileMenuItem("aiPrintPreviewMachineList");
    QVERIFY(item != nullptr);
    QVERIFY(item->isEnabled());
    item->trigger();
    QVERIFY(driver.Finished());
    QVERIFY(open);
    QVERIFY(pages >= 1);
    QCOMPARE(pages, expected);
  }

  // The "&File" menu's items need a tree with machines; the submenu needs a selected node.
  void theCommandsAreEnabledAsTheRuleSays() {
    Program program;
    QAction* print = program.FileMenuItem("aiPrintMachineList");
    QAction* preview = program.FileMenuItem("aiPrintPreviewMachineList");
    QVERIFY(print != nullptr && preview != nullptr);
    program.window->RefreshCommandStates();
    QVERIFY(!print->isEnabled());
    QVERIFY(!preview->isEnabled());

    program.ScanAndCollapse();
    QVERIFY(print->isEnabled());
    QVERIFY(preview->isEnabled());
    QAction* submenu = program.TreeItem("mniPrintMachineList")->parent() != nullptr
                           ? qobject_cast<QMenu*>(program.TreeItem("mniPrintMachineList")->parent())->menuAction()
                           : nullptr;
    QVERIFY(submenu != nullptr);
    QCOMPARE(submenu->text(), QStringLiteral("&Print"));
    QVERIFY(!submenu->isEnabled());  // nothing selected
    program.Panel()->View()->SelectKeys({program.Panel()->Model()->KeyOf(program.Domain())});
    program.window->RefreshCommandStates();
    QVERIFY(submenu->isEnabled());
    QVERIFY(program.TreeItem("mniPrintMachineList")->isEnabled());
    QVERIFY(program.TreeItem("mniPrintPreviewMachineList")->isEnabled());

  }
};

QTEST_MAIN(MachineTreePrintTest)
#include "MachineTreePrintTest.moc"
