// The product keys library window and its rule dialogs, driven through their widgets.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogDriver.h"
#include "app/ProductKeysLibraryEditor.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/library/ProductKeysLibraryDialog.h"
#include "scan/LibraryFile.h"

using guitest::Child;
using guitest::DialogDriver;
using guitest::PressKey;

namespace {

using Step = DialogDriver::Step;

void Fill(QDialog* dialog, const char* name, const QString& text) {
  auto* edit = Child<QLineEdit>(dialog, name);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

QStringList Names(const gui::TVozDbGrid* grid) {
  QStringList names;
  for (int row = 0; row < grid->model()->rowCount(); ++row) names << grid->model()->index(row, 0).data().toString();
  return names;
}

// A step that fills a rule dialog and presses its confirming button.
Step Rule(QString name, QString key, QString valueName = {}) {
  return [=](QDialog* dialog) {
    Fill(dialog, "edName", name);
    Fill(dialog, "edRegistryKey", key);
    if (!valueName.isNull()) Fill(dialog, "edRegistryName", valueName);
    Child<QPushButton>(dialog, "btnOK")->click();
  };
}

Step Press(const char* button) {
  return [button](QDialog* dialog) { Child<QPushButton>(dialog, button)->click(); };
}

}  // namespace

class ProductKeysLibraryDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = std::filesystem::path(dir_->filePath("Databases").toStdString());
    dialogs_ = std::make_unique<gui::QtDialogs>();
    library_ = std::make_unique<scan::ProductKeysLibrary>();
    editor_ = std::make_unique<app::ProductKeysLibraryEditor>(*library_, *dialogs_, folder_);
    editor_->Load();
    window_ = std::make_unique<gui::ProductKeysLibraryDialog>(*editor_);
  }
  void cleanup() {
    window_.reset();
    editor_.reset();
    library_.reset();
    dialogs_.reset();
    dir_.reset();
  }

  // Without a "Databases" folder: nothing to edit or delete; closing makes the folder and
  // two files that hold only their header and column titles.
  void emptyLibraryClosesIntoTwoEmptyFiles() {
    QList<bool> enabled;
    DialogDriver driver({[&](QDialog* window) {
      auto* tabs = Child<QTabWidget>(window, "PageControl");
      QCOMPARE(tabs->tabText(0), QString("&Digital Product ID's"));
      QCOMPARE(tabs->tabText(1), QString("&Custom Product Keys"));
      auto* grid = Child<gui::TVozDbGrid>(window, "grdDigitalProductID");
      QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Name for this digital product id"));
      enabled << Child<QPushButton>(tabs->widget(0), "btnEdit")->isEnabled()
              << Child<QPushButton>(tabs->widget(0), "btnDelete")->isEnabled();
      for (QAction* action : Child<QMenu>(grid, "PopupMenu")->actions()) enabled << action->isEnabled();
      PressKey(window, Qt::Key_Escape);
    }});
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(enabled, (QList<bool>{false, false, true, false, false, false}));
    for (const char* file : {"DigitalProductID.dat", "CustomProductKey.dat"}) {
      const scan::LibraryFileContents contents = scan::ReadLibraryFile(folder_ / file);
      QVERIFY(!contents.problem);
      QCOMPARE(contents.fields.size(), size_t{4});
      QVERIFY(contents.rows.empty());
    }
  }

  // Adding: the dialog's starting values, a refused duplicate name (the dialog stays open),
  // the same name in another case accepted; the rules are saved when the window closes.
  void addWithTheDuplicateNameRule() {
    QString caption, confirm, valueName, root, duplicateTitle;
    QStringList names;
    bool stayedOpen = false;
    DialogDriver driver({
        [&](QDialog* window) {
          auto* add = Child<QPushButton>(Child<QTabWidget>(window, "PageControl")->widget(0), "btnAdd");
          for (int i = 0; i < 3; ++i) add->click();
          names = Names(Child<gui::TVozDbGrid>(window, "grdDigitalProductID"));
          PressKey(window, Qt::Key_Escape);
        },
        [&](QDialog* dialog) {
          caption = dialog->windowTitle();
          confirm = Child<QPushButton>(dialog, "btnOK")->text();
          valueName = Child<QLineEdit>(dialog, "edRegistryName")->text();
          root = Child<QComboBox>(dialog, "cbRootKey")->currentText();
          Rule("Windows", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")(dialog);
        },
        [&](QDialog* dialog) {
          Rule("Windows", "SOFTWARE\\Other")(dialog);
          stayedOpen = dialog->isVisible();
          Press("btnCancel")(dialog);
        },
        [&](QDialog* error) {
          duplicateTitle = error->windowTitle();
          PressKey(error, Qt::Key_Return);
        },
        Rule("windows", "SOFTWARE\\Other"),
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(caption, QString("Add/Edit Digital Product ID - Scan Rule"));
    QCOMPARE(confirm, QString("&Add"));
    QCOMPARE(valueName, QString("DigitalProductId"));
    QCOMPARE(root, QString("HKEY_LOCAL_MACHINE"));
    QCOMPARE(duplicateTitle, QString("Dublicate Name"));
    QVERIFY(stayedOpen);
    QCOMPARE(names, (QStringList{"Windows", "windows"}));

    scan::ProductKeysLibrary reloaded;
    QVERIFY(reloaded.Load(folder_).empty());
    const auto rules = reloaded.PrepareRuleLists().digitalProductId;
    QCOMPARE(rules.size(), size_t{2});
    QCOMPARE(rules[0], (scan::ScanRule{"Windows", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "DigitalProductId",
                                       "HKEY_LOCAL_MACHINE"}));
  }

  // Enter edits the current rule (an existing name is accepted on edit); the Delete key and
  // "&Clear All" delete after their questions, "No" keeps the rules.
  void editDeleteAndClear() {
    library_->AddDigitalProductIdRule({"Office", "SOFTWARE\\Office", "DigitalProductId", "HKEY_LOCAL_MACHINE"});
    library_->AddDigitalProductIdRule({"Visio", "SOFTWARE\\Visio", "DigitalProductId", "HKEY_CURRENT_USER"});
    QString confirm, editedName, editedRoot, deleteTitle, clearTitle;
    QStringList afterEdit, afterNo, afterYes;
    bool anyEnabledAfterClear = true;
    DialogDriver driver({
        [&](QDialog* window) {
          auto* grid = Child<gui::TVozDbGrid>(window, "grdDigitalProductID");
          grid->setFocus();
          grid->SelectRow(1);
          PressKey(window, Qt::Key_Return);
          afterEdit = Names(grid);
          PressKey(window, Qt::Key_Delete);
          afterNo = Names(grid);
          PressKey(window, Qt::Key_Delete);
          afterYes = Names(grid);
          Child<QMenu>(grid, "PopupMenu")->actions().at(3)->trigger();
          QWidget* page = Child<QTabWidget>(window, "PageControl")->widget(0);
          anyEnabledAfterClear = Child<QPushButton>(page, "btnEdit")->isEnabled() ||
                                 Child<QPushButton>(page, "btnDelete")->isEnabled() || grid->model()->rowCount() > 0;
          Child<QPushButton>(window, "btnClose")->click();
        },
        [&](QDialog* dialog) {
          confirm = Child<QPushButton>(dialog, "btnOK")->text();
          editedName = Child<QLineEdit>(dialog, "edName")->text();
          editedRoot = Child<QComboBox>(dialog, "cbRootKey")->currentText();
          Fill(dialog, "edName", "Office");
          Press("btnOK")(dialog);
        },
        [&](QDialog* question) {
          deleteTitle = question->windowTitle();
          Press("btnNo")(question);
        },
        Press("btnYes"),
        [&](QDialog* question) {
          clearTitle = question->windowTitle();
          Press("btnYes")(question);
        },
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(confirm, QString("&Edit"));
    QCOMPARE(editedName, QString("Visio"));
    QCOMPARE(editedRoot, QString("HKEY_CURRENT_USER"));
    QCOMPARE(afterEdit, (QStringList{"Office", "Office"}));
    QCOMPARE(deleteTitle, QString("Delete Item"));
    QCOMPARE(afterNo, (QStringList{"Office", "Office"}));
    QCOMPARE(afterYes, QStringList{"Office"});
    QCOMPARE(clearTitle, QString("Delete All Items"));
    QVERIFY(!anyEnabledAfterClear);
  }

  // Custom product key rules: all fields start empty, a missing value name is refused with
  // "Missing Info", and two rules may share a name.
  void customRulesShareNames() {
    QString valueName, missingTitle;
    QStringList names;
    DialogDriver driver({
        [&](QDialog* window) {
          auto* tabs = Child<QTabWidget>(window, "PageControl");
          tabs->setCurrentIndex(1);
          auto* add = Child<QPushButton>(tabs->widget(1), "btnAdd");
          add->click();
          add->click();
          names = Names(Child<gui::TVozDbGrid>(window, "grdCustomProductKey"));
          PressKey(window, Qt::Key_Escape);
        },
        [&](QDialog* dialog) {
          valueName = Child<QLineEdit>(dialog, "edRegistryName")->text();
          Rule("WinZip", "SOFTWARE\\Nico Mak Computing\\WinZip\\WinIni")(dialog);
          Rule("WinZip", "SOFTWARE\\Nico Mak Computing\\WinZip\\WinIni", "SN")(dialog);
        },
        [&](QDialog* error) {
          missingTitle = error->windowTitle();
          PressKey(error, Qt::Key_Return);
        },
        Rule("WinZip", "SOFTWARE\\WinZip", "Name"),
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(valueName, QString());
    QCOMPARE(missingTitle, QString("Missing Info"));
    QCOMPARE(names, (QStringList{"WinZip", "WinZip"}));
    QCOMPARE(library_->Table(scan::RuleTable::DigitalProductId).RowCount(), size_t{0});
  }

  // A library that cannot be saved says so when its window closes, instead of losing the
  // rules without a word; they stay in memory for the next close.
  void failedSaveIsShown() {
    const QString folder = QString::fromStdString(folder_.string());
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);  // a file where the folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    library_->AddCustomProductKeyRule({"Key", "SOFTWARE\\Vendor", "Serial", "HKEY_LOCAL_MACHINE"});
    QString caption, message;
    DialogDriver driver({[](QDialog* window) { PressKey(window, Qt::Key_Escape); },
                         [&](QDialog* error) {
                           caption = error->windowTitle();
                           message = Child<QLabel>(error, "lblMessage")->text();
                           PressKey(error, Qt::Key_Return);
                         }});
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(caption, QString("Tessivar"));
    QVERIFY2(message.contains("Databases"), qPrintable(message));
    QCOMPARE(library_->Table(scan::RuleTable::CustomProductKey).RowCount(), size_t{1});
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  std::unique_ptr<gui::QtDialogs> dialogs_;
  std::unique_ptr<scan::ProductKeysLibrary> library_;
  std::unique_ptr<app::ProductKeysLibraryEditor> editor_;
  std::unique_ptr<gui::ProductKeysLibraryDialog> window_;
};

QTEST_MAIN(ProductKeysLibraryDialogTest)
#include "ProductKeysLibraryDialogTest.moc"
