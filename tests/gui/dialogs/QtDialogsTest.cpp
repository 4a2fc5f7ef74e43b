// The real dialog windows behind base::Dialogs, answered through their widgets.
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogDriver.h"
#include "base/AppTexts.h"
#include "base/DialogAnswers.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/widgets/QtText.h"
#include "support/MemoryUserRegistry.h"

using guitest::Child;
using guitest::DialogDriver;
using guitest::PressKey;

namespace {

constexpr const char* kDialogsKey = "Software\\Quorvane\\Dialogs";

QStringList ButtonTexts(QDialog* dialog) {
  QStringList texts;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->isVisible()) texts << button->text();
  return texts;
}

QPushButton* ButtonNamed(QDialog* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    registry_ = std::make_unique<testsupport::MemoryUserRegistry>();
    answers_ = std::make_unique<base::DialogAnswers>(*registry_);
    dialogs_ = std::make_unique<gui::QtDialogs>(answers_.get());
  }
  void cleanup() {
    dialogs_.reset();
    answers_.reset();
    registry_.reset();
  }

  // Each kind: caption, buttons, the focused button and what Enter and Escape answer.
  void standardDialogKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("result");
    const QStringList yesNo{"&Yes", "&No"};
    const QStringList okCancel{"OK", "Cancel"};
    QTest::newRow("yes/no Enter") << 0 << "Delete Records" << int(Qt::Key_Return) << "Delete Records" << yesNo << "&No"
                                  << false;
    QTest::newRow("yes/no Escape") << 0 << "" << int(Qt::Key_Escape) << "Confirm" << yesNo << "&No" << false;
    QTest::newRow("ok/cancel Enter") << 1 << "" << int(Qt::Key_Enter) << "Confirm" << okCancel << "Cancel" << false;
    QTest::newRow("ok/cancel Escape") << 1 << "Stop" << int(Qt::Key_Escape) << "Stop" << okCancel << "Cancel" << false;
    QTest::newRow("information Escape") << 2 << "" << int(Qt::Key_Escape) << "Information" << QStringList{"OK"} << "OK"
                                        << false;
    QTest::newRow("error Enter") << 3 << "" << int(Qt::Key_Return) << "Error" << QStringList{"OK"} << "OK" << false;
    QTest::newRow("application error") << 3 << QString::fromLatin1(base::kApplicationTitle.data())
                                       << int(Qt::Key_Return) << "Tessivar" << QStringList{"OK"} << "OK" << false;
  }
  void standardDialogKeys() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, key);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QString, focused);
    QFETCH(bool, result);
    QString seenCaption, seenFocus;
    QStringList seenButtons;
    DialogDriver driver({[&](QDialog* dialog) {
      seenCaption = dialog->windowTitle();
      seenButtons = ButtonTexts(dialog);
      if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget())) seenFocus = button->text();
      PressKey(dialog, key);
    }});
    const std::string message = "Continue deleting the selected items?";
    const std::string titleText = title.toStdString();
    bool answer = false;
    switch (kind) {
      case 0:
        answer = dialogs_->ConfirmYesNo(message, titleText);
        break;
      case 1:
        answer = dialogs_->ConfirmOkCancel(message, titleText);
        break;
      case 2:
        dialogs_->ShowInformation(message, titleText);
        break;
      default:
        dialogs_->ShowError(message, titleText);
        break;
    }
    QVERIFY(driver.Finished());
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(seenFocus, focused);
    QCOMPARE(answer, result);
  }

  void confirmationsAnswerTrueOnlyForTheirFirstButton() {
    for (const char* press : {"&Yes", "&No"}) {
      DialogDriver driver({[press](QDialog* dialog) { ButtonNamed(dialog, press)->click(); }});
      QCOMPARE(dialogs_->ConfirmYesNo("Continue clearing all items?", "Clear Records"), QString(press) == "&Yes");
      QVERIFY(driver.Finished());
    }
    {
      DialogDriver ok({[](QDialog* dialog) { ButtonNamed(dialog, "OK")->click(); }});
      QVERIFY(dialogs_->ConfirmOkCancel("Go on?", ""));
      QVERIFY(ok.Finished());
    }
    DialogDriver closeBox({[](QDialog* dialog) { dialog->close(); }});
    QVERIFY(!dialogs_->ConfirmOkCancel("Go on?", ""));
    QVERIFY(closeBox.Finished());
  }

  void ctrlCCopiesCaptionMessageAndButtons() {
    QApplication::clipboard()->clear();
    DialogDriver driver({[](QDialog* dialog) {
      PressKey(dialog, Qt::Key_C, Qt::ControlModifier);
      PressKey(dialog, Qt::Key_Escape);
    }});
    dialogs_->ConfirmYesNo("Continue deleting the selected items?", "Delete Records");
    QVERIFY(driver.Finished());
    const QString rule(25, QLatin1Char('-'));
    QCOMPARE(QApplication::clipboard()->text(), rule + "\r\nDelete Records\r\n" + rule +
                                                    "\r\nContinue deleting the selected items?\r\n" + rule +
                                                    "\r\n&Yes  &No  \r\n" + rule + "\r\n");
  }

  // The label is 13 pixels a line, the window 90 pixels taller; one icon shows.
  void customDialogSizeAndIcon_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("labelHeight");
    QTest::addColumn<int>("height");
    QTest::newRow("8 lines") << 8 << 3 << 104 << 194;
    QTest::newRow("1 line") << 1 << 0 << 13 << 103;
    QTest::newRow("0 lines") << 0 << 2 << 13 << 103;
  }
  void customDialogSizeAndIcon() {
    QFETCH(int, lines);
    QFETCH(int, icon);
    QFETCH(int, labelHeight);
    QFETCH(int, height);
    int seenLabel = 0, seenHeight = 0;
    QStringList visibleIcons;
    QString caption;
    DialogDriver driver({[&](QDialog* dialog) {
      seenLabel = Child<QLabel>(dialog, "lblMessage")->height();
      seenHeight = dialog->height();
      caption = dialog->windowTitle();
      for (const char* name : {"imgInformation", "imgConfirmation", "imgWarning", "imgError"})
        if (Child<QLabel>(dialog, name)->isVisible()) visibleIcons << name;
      PressKey(dialog, Qt::Key_Return);
    }});
    dialogs_->ShowCustomMessage("Line\rLine\rLine\r", "Help File", static_cast<base::CustomIcon>(icon), lines, false);
    QVERIFY(driver.Finished());
    QCOMPARE(seenLabel, labelHeight);
    QCOMPARE(seenHeight, height);
    QCOMPARE(caption, QString("Help File"));
    const QStringList names{"imgInformation", "imgConfirmation", "imgWarning", "imgError"};
    QCOMPARE(visibleIcons, QStringList{names[icon]});
  }

  // Ticking the box and pressing "&OK" stores 0; the dialog then stays away until the reset.
  void doNotShowAgainUntilReset() {
    const char* title = "Machine Queue is Empty";
    DialogDriver tick({[](QDialog* dialog) {
      auto* box = Child<QCheckBox>(dialog, "cbShowDialog");
      QVERIFY(box->isVisible() && !box->isChecked());
      box->click();
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    dialogs_->ShowCustomMessage("Machine Queue is Empty!\r", title, base::CustomIcon::Warning, 3, true);
    QVERIFY(tick.Finished());
    QCOMPARE(registry_->Get(kDialogsKey, title).type, platform::kRegDword);
    QVERIFY(!answers_->ShouldShow(title));

    DialogDriver none({});
    dialogs_->ShowCustomMessage("Machine Queue is Empty!\r", title, base::CustomIcon::Warning, 3, true);
    QCOMPARE(none.Unexpected(), 0);

    answers_->ResetDialogsState();
    QVERIFY(!registry_->KeyExists(kDialogsKey));
    bool boxUnticked = false;
    DialogDriver again({[&](QDialog* dialog) {
      boxUnticked = !Child<QCheckBox>(dialog, "cbShowDialog")->isChecked();
      PressKey(dialog, Qt::Key_Return);
    }});
    dialogs_->ShowCustomMessage("Machine Queue is Empty!\r", title, base::CustomIcon::Warning, 3, true);
    QVERIFY(again.Finished());
    QVERIFY(boxUnticked);  // the same window, its box unticked for a remembering showing
    QVERIFY(answers_->ShouldShow(title));
  }

  void yesNoCustomDialogAnswers() {
    const char* title = "Clear All Hosts";
    // "&Yes" with the box ticked: Yes this time, not asked again.
    DialogDriver yes({[](QDialog* dialog) {
      QCOMPARE(ButtonTexts(dialog), (QStringList{"&Yes", "&No"}));
      Child<QCheckBox>(dialog, "cbShowDialog")->click();
      Child<QPushButton>(dialog, "btnYes")->click();
    }});
    QCOMPARE(dialogs_->AskCustomYesNo("Do you want to delete selected item?\r", title, base::CustomIcon::Confirmation,
                                      2, true),
             base::CustomAnswer::Yes);
    QVERIFY(yes.Finished());
    DialogDriver none({});
    QCOMPARE(
        dialogs_->AskCustomYesNo("Do you want to clear all items?\r", title, base::CustomIcon::Confirmation, 2, true),
        base::CustomAnswer::NotShown);
    QCOMPARE(none.Unexpected(), 0);

    // A dialog without remembering shows even so, without the box; Enter answers "&No".
    bool boxHidden = false;
    DialogDriver enter({[&](QDialog* dialog) {
      boxHidden = !Child<QCheckBox>(dialog, "cbShowDialog")->isVisible();
      PressKey(dialog, Qt::Key_Return);
    }});
    QCOMPARE(dialogs_->AskCustomYesNo("Sure?\r", title, base::CustomIcon::Confirmation, 2, false),
             base::CustomAnswer::No);
    QVERIFY(enter.Finished());
    QVERIFY(boxHidden);

    // Escape answers No and records nothing.
    answers_->ResetDialogsState();
    DialogDriver escape({[](QDialog* dialog) {
      Child<QCheckBox>(dialog, "cbShowDialog")->click();
      PressKey(dialog, Qt::Key_Escape);
    }});
    QCOMPARE(dialogs_->AskCustomYesNo("Sure?\r", title, base::CustomIcon::Confirmation, 2, true),
             base::CustomAnswer::No);
    QVERIFY(escape.Finished());
    QVERIFY(!registry_->KeyExists(kDialogsKey));
  }

  void openDialogFiltersAndReturnsTheChosenFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("queue.mqd");
    QFile(file).open(QIODevice::WriteOnly);
    QStringList filters;
    DialogDriver driver({[&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files);
      filters = files->nameFilters();
      files->selectFile(file);
      dialog->accept();
    }});
    base::FileDialogOptions options{"Machine Queue Data|*.mqd|All|*.a;*.b", "mqd"};
    options.initialDir = dir.path().toStdString();
    options.mustExist = true;
    const auto chosen = dialogs_->OpenFile(options);
    QVERIFY(driver.Finished());
    QCOMPARE(filters, (QStringList{"Machine Queue Data (*.mqd)", "All (*.a *.b)"}));
    QVERIFY(chosen.has_value());
    QCOMPARE(QString::fromStdString(chosen->string()), file);

    DialogDriver cancel({[](QDialog* dialog) { PressKey(dialog, Qt::Key_Escape); }});
    QVERIFY(!dialogs_->OpenFile(options).has_value());
    QVERIFY(cancel.Finished());
  }

  // A save dialog that asks before creating: "No" goes back to the file dialog.
  void saveDialogAsksBeforeCreating() {
    QTemporaryDir dir;
    const QString file = dir.filePath("new.mqd");
    QString question;
    QPointer<QFileDialog> files;
    DialogDriver driver({[&](QDialog* dialog) {
                           files = qobject_cast<QFileDialog*>(dialog);
                           files->selectFile(file);
                           dialog->accept();
                         },
                         [&](QDialog* dialog) {
                           question = Child<QLabel>(dialog, "lblMessage")->text();
                           ButtonNamed(dialog, "&No")->click();
                         },
                         [&](QDialog* dialog) {
                           QCOMPARE(dialog, files.data());  // shown again
                           files->selectFile(file);
                           dialog->accept();
                         },
                         [](QDialog* dialog) { ButtonNamed(dialog, "&Yes")->click(); }});
    base::FileDialogOptions options{"Machine Queue Data|*.mqd", "mqd"};
    options.initialDir = dir.path().toStdString();
    options.confirmCreate = true;
    const auto chosen = dialogs_->SaveFile(options);
    QVERIFY(driver.Finished());
    QVERIFY(question.startsWith(file + "\nThis file does not exist."));
    QVERIFY(chosen.has_value());
    QCOMPARE(QString::fromStdString(chosen->string()), file);
  }

  // A save dialog of several types opens on the type it is given and says which one the
  // user chose.
  void saveDialogSaysTheTypeChosen() {
    QTemporaryDir dir;
    QString openedOn;
    DialogDriver driver({[&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      openedOn = files->selectedNameFilter();
      files->selectNameFilter(QStringLiteral("XML Document (*.xml)"));
      files->selectFile(dir.filePath("x.txt"));
      dialog->accept();
    }});
    base::FileDialogOptions options{"Text Document|*.txt|HTML Document|*.html|XML Document|*.xml", "txt"};
    options.initialDir = dir.path().toStdString();
    options.filterIndex = 2;
    const auto chosen = dialogs_->SaveFileOfType(options);
    QVERIFY(driver.Finished());
    QCOMPARE(openedOn, QStringLiteral("HTML Document (*.html)"));
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->filterIndex, 3);
    QCOMPARE(QFileInfo(gui::PathText(chosen->path)).fileName(), QStringLiteral("x.txt"));
  }

  // A dialog that keeps the last chosen name opens with it, in its folder.
  void saveDialogOpensWithTheNameItIsGiven() {
    QTemporaryDir dir;
    QString shownName;
    QString shownFolder;
    DialogDriver driver({[&](QDialog* dialog) {
      shownName = Child<QLineEdit>(dialog, "fileNameEdit")->text();
      shownFolder = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
      PressKey(dialog, Qt::Key_Escape);
    }});
    base::FileDialogOptions options{"HTML (*.html)|*.HTML", "html"};
    options.fileName = dir.filePath("last.html").toStdString();
    QVERIFY(!dialogs_->SaveFile(options).has_value());
    QVERIFY(driver.Finished());
    QCOMPARE(shownName, QStringLiteral("last.html"));
    QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
  }

 private:
  std::unique_ptr<testsupport::MemoryUserRegistry> registry_;
  std::unique_ptr<base::DialogAnswers> answers_;
  std::unique_ptr<gui::QtDialogs> dialogs_;
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
