// The "Alternate Credentials" window and its add dialog, driven through their widgets.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogDriver.h"
#include "app/AltCredentialListEditor.h"
#include "base/DialogAnswers.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/settings/AltCredentialListDialog.h"
#include "queue/AltCredentialKey.h"
#include "support/MemoryUserRegistry.h"

using guitest::Child;
using guitest::DialogDriver;
using guitest::PressKey;

namespace {

constexpr const char* kPassword = "Tr0ub4dor&3";

void Type(QDialog* dialog, const char* name, const QString& text) {
  auto* edit = Child<QLineEdit>(dialog, name);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// A step that fills the add dialog and presses its confirming button.
DialogDriver::Step Credential(QString domain, QString user, QString password, QString description = {}) {
  return [=](QDialog* dialog) {
    Type(dialog, "edDomain", domain);
    Type(dialog, "edDescription", description);
    Type(dialog, "edUserName", user);
    Type(dialog, "edPassword", password);
    Child<QPushButton>(dialog, "btnOK")->click();
  };
}

// Every text the grid shows, row by row.
QStringList Shown(const gui::TVozDbGrid* grid) {
  QStringList rows;
  for (int row = 0; row < grid->model()->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
      cells << grid->model()->index(row, column).data().toString();
    rows << cells.join('|');
  }
  return rows;
}

}  // namespace

class AltCredentialListDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    file_ = dir_->filePath("AlternateCredentials.acr").toStdString();
    registry_ = std::make_unique<testsupport::MemoryUserRegistry>();
    answers_ = std::make_unique<base::DialogAnswers>(*registry_);
    dialogs_ = std::make_unique<gui::QtDialogs>(answers_.get());
    store_ = std::make_unique<queue::AltCredentialStore>(file_, dir_->filePath("user.key").toStdString());
    editor_ = std::make_unique<app::AltCredentialListEditor>(*store_, *dialogs_);
    editor_->Load();
    window_ = std::make_unique<gui::AltCredentialListDialog>(*editor_);
  }
  void cleanup() {
    window_.reset();
    editor_.reset();
    store_.reset();
    dialogs_.reset();
    answers_.reset();
    registry_.reset();
    dir_.reset();
  }

  // Adding: the domain turns upper case, "&Add" waits for the three required fields, the
  // grid masks the password, "OK" writes a file that holds it sealed only.
  void addShowsNoPasswordAndStoresItSealed() {
    QList<bool> okStates;
    bool masked = false, emptyListButtons = true;
    QString domainShown, confirm;
    QStringList grid;
    DialogDriver driver({
        [&](QDialog* window) {
          emptyListButtons = Child<QPushButton>(window, "btnEdit")->isEnabled() ||
                             Child<QPushButton>(window, "btnDelete")->isEnabled() ||
                             Child<QPushButton>(window, "btnClearAll")->isEnabled();
          Child<QPushButton>(window, "btnAdd")->click();
          grid = Shown(Child<gui::TVozDbGrid>(window, "grdAltCredentials"));
          Child<QPushButton>(window, "btnOK")->click();
        },
        [&](QDialog* dialog) {
          auto* ok = Child<QPushButton>(dialog, "btnOK");
          confirm = ok->text();
          okStates << ok->isEnabled();
          Type(dialog, "edDomain", "corp");
          domainShown = Child<QLineEdit>(dialog, "edDomain")->text();
          Type(dialog, "edUserName", "administrator");
          okStates << ok->isEnabled();
          Type(dialog, "edPassword", kPassword);
          okStates << ok->isEnabled();
          masked = Child<QLineEdit>(dialog, "edPassword")->echoMode() == QLineEdit::Password;
          Type(dialog, "edDescription", "Domain admins");
          ok->click();
        },
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QVERIFY(!emptyListButtons);
    QCOMPARE(confirm, QString("&Add"));
    QCOMPARE(okStates, (QList<bool>{false, false, true}));
    QCOMPARE(domainShown, QString("CORP"));
    QVERIFY(masked);
    QCOMPARE(grid, QStringList{"CORP|administrator|********|Domain admins"});

    QFile file(QString::fromStdString(file_.string()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains(kPassword));
    QVERIFY(!bytes.contains(QByteArray(kPassword).toBase64()));
    queue::AltCredentialStore reloaded(file_, dir_->filePath("user.key").toStdString());
    QVERIFY(reloaded.Load());
    const auto found = reloaded.Find("corp");
    QVERIFY(found.has_value());
    QVERIFY(queue::IsSealedAltPassword(found->password));
    std::string clear;
    QVERIFY(reloaded.ClearPassword(found->password, clear));
    QCOMPARE(clear, std::string(kPassword));
  }

  // A second credential for a domain is refused, whatever the letter case; the dialog stays
  // open with the focus on the domain. "Cancel" then writes nothing, but the list keeps the
  // first one in memory.
  void duplicateDomainRefusedCancelWritesNothing() {
    QString title;
    bool stayedOpen = false, domainFocused = false;
    int rows = 0;
    DialogDriver driver({
        [&](QDialog* window) {
          auto* add = Child<QPushButton>(window, "btnAdd");
          add->click();
          add->click();
          rows = Child<gui::TVozDbGrid>(window, "grdAltCredentials")->model()->rowCount();
          Child<QPushButton>(window, "btnCancel")->click();
        },
        Credential("CORP", "admin", "one"),
        [&](QDialog* dialog) {
          Credential("Corp", "other", "two")(dialog);
          stayedOpen = dialog->isVisible();
          domainFocused = dialog->focusWidget() == Child<QLineEdit>(dialog, "edDomain");
          PressKey(dialog, Qt::Key_Escape);
        },
        [&](QDialog* error) {
          title = error->windowTitle();
          PressKey(error, Qt::Key_Return);
        },
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(title, QString("Domain Or Workgroup already Exist"));
    QVERIFY(stayedOpen && domainFocused);
    QCOMPARE(rows, 1);
    QVERIFY(!QFile::exists(QString::fromStdString(file_.string())));
    QVERIFY(store_->Find("CORP").has_value());
  }

  // Editing: the domain is fixed, the password field is filled but masked; a new password
  // is stored sealed. The description is also edited in place in the grid.
  void editAndDescriptionInPlace() {
    app::AltCredentialEntryEditor add(*editor_);
    QVERIFY(!add.Confirm({"CORP", "old", "admin", "first"}));
    QString confirm, description;
    bool domainEnabled = true, passwordMasked = false;
    QStringList grid;
    DialogDriver driver({
        [&](QDialog* window) {
          auto* view = Child<gui::TVozDbGrid>(window, "grdAltCredentials");
          view->doubleClicked(view->model()->index(0, 0));
          const QModelIndex cell = view->model()->index(0, 3);
          view->setCurrentIndex(cell);
          view->setFocus();
          QTest::keyClick(view, Qt::Key_F2);
          auto* editor = view->viewport()->findChild<QLineEdit*>();
          QVERIFY(editor);
          QTest::keyClicks(editor, "Kiosks");
          QTest::keyClick(editor, Qt::Key_Return);
          // The view commits an edit from the event loop.
          QVERIFY(QTest::qWaitFor([view] { return view->model()->index(0, 3).data().toString() != "old"; }, 5000));
          grid = Shown(view);
          Child<QPushButton>(window, "btnCancel")->click();
        },
        [&](QDialog* dialog) {
          confirm = Child<QPushButton>(dialog, "btnOK")->text();
          domainEnabled = Child<QLineEdit>(dialog, "edDomain")->isEnabled();
          passwordMasked = Child<QLineEdit>(dialog, "edPassword")->echoMode() == QLineEdit::Password &&
                           Child<QLineEdit>(dialog, "edPassword")->displayText() != "first";
          description = Child<QLineEdit>(dialog, "edDescription")->text();
          Type(dialog, "edUserName", "kiosk");
          Type(dialog, "edPassword", "second");
          Child<QPushButton>(dialog, "btnOK")->click();
        },
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(confirm, QString("&Edit"));
    QVERIFY(!domainEnabled && passwordMasked);
    QCOMPARE(description, QString("old"));
    QCOMPARE(grid, QStringList{"CORP|kiosk|********|Kiosks"});
    std::string clear;
    const auto found = store_->Find("CORP");
    QVERIFY(found && queue::IsSealedAltPassword(found->password));
    QVERIFY(store_->ClearPassword(found->password, clear));
    QCOMPARE(clear, std::string("second"));
  }

  // "Clear All Hosts": ticking "&Do not show dialog again" with "&Yes" deletes this time;
  // from then on both deleting commands ask nothing and delete nothing.
  void deleteQuestionRemembered() {
    for (const char* domain : {"A", "B", "C"}) {
      app::AltCredentialEntryEditor add(*editor_);
      QVERIFY(!add.Confirm({domain, "", "user", "pw"}));
    }
    QString title;
    int afterYes = 0, afterSilent = 0;
    DialogDriver driver({
        [&](QDialog* window) {
          auto* view = Child<gui::TVozDbGrid>(window, "grdAltCredentials");
          view->setFocus();
          PressKey(window, Qt::Key_Delete);
          afterYes = view->model()->rowCount();
          PressKey(window, Qt::Key_Delete);
          Child<QMenu>(view, "PopupMenu")->actions().at(3)->trigger();  // "&Clear All"
          afterSilent = view->model()->rowCount();
          PressKey(window, Qt::Key_Escape);
        },
        [&](QDialog* question) {
          title = question->windowTitle();
          Child<QCheckBox>(question, "cbShowDialog")->click();
          Child<QPushButton>(question, "btnYes")->click();
        },
    });
    window_->ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(title, QString("Clear All Hosts"));
    QCOMPARE(afterYes, 2);
    QCOMPARE(afterSilent, 2);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path file_;
  std::unique_ptr<testsupport::MemoryUserRegistry> registry_;
  std::unique_ptr<base::DialogAnswers> answers_;
  std::unique_ptr<gui::QtDialogs> dialogs_;
  std::unique_ptr<queue::AltCredentialStore> store_;
  std::unique_ptr<app::AltCredentialListEditor> editor_;
  std::unique_ptr<gui::AltCredentialListDialog> window_;
};

QTEST_MAIN(AltCredentialListDialogTest)
#include "AltCredentialListDialogTest.moc"
