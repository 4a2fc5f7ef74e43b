// The settings window and the live update window, driven through their widgets: what they
// show, what "OK", "Cancel" and Escape keep and what they store.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogDriver.h"
#include "app/LiveUpdateSettings.h"
#include "app/SettingsEditor.h"
#include "app/SmbChoice.h"
#include "base/DialogAnswers.h"
#include "gui/dialogs/QtDialogs.h"
#include "gui/settings/LiveUpdateSettingsDialog.h"
#include "gui/settings/SettingsDialog.h"
#include "platform/NetworkList.h"
#include "queue/AltCredentialKey.h"
#include "queue/UserKeySecretProtector.h"
#include "support/MemoryUserRegistry.h"

using guitest::Child;
using guitest::DialogDriver;
using guitest::PressKey;

namespace {

constexpr const char* kSettingsKey = "Software\\Quorvane\\Settings";
constexpr const char* kLiveUpdateKey = "Software\\Quorvane\\LiveUpdateSettings";

// Sets a spin box as a user typing into it would.
void Type(QSpinBox* box, int value) {
  box->selectAll();
  QTest::keyClicks(box, QString::number(value));
}

void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    registry_ = std::make_unique<testsupport::MemoryUserRegistry>();
    answers_ = std::make_unique<base::DialogAnswers>(*registry_);
    dialogs_ = std::make_unique<gui::QtDialogs>(answers_.get());
    setting_ = std::make_unique<app::SettingsEditor>(*registry_, *dialogs_);
  }
  void cleanup() {
    setting_.reset();
    dialogs_.reset();
    answers_.reset();
    registry_.reset();
  }

  // Without stored settings the window shows the defaults on its first tab, "OK" disabled.
  void showsTheDefaults() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    QStringList unchecked;
    bool liveOn = false, liveEnabled = false, okEnabled = true;
    int threads = 0, tab = -1;
    QString warning = "x", knownNames;
    DialogDriver driver({[&](QDialog* dialog) {
      tab = Child<QTabWidget>(dialog, "PageControl")->currentIndex();
      for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (!box->isChecked()) unchecked << box->objectName();
      liveOn = Child<QCheckBox>(dialog, "cbLiveResults")->isChecked();
      liveEnabled = Child<QCheckBox>(dialog, "cbLiveResults")->isEnabled();
      threads = Child<QSpinBox>(dialog, "seMultiThreads")->value();
      warning = Child<QLabel>(dialog, "lblMultiThreads")->text();
      knownNames = Child<QLineEdit>(dialog, "edKnownNamesHKLM")->text();
      okEnabled = Child<QPushButton>(dialog, "btnOK")->isEnabled();
      PressKey(dialog, Qt::Key_Escape);
    }});
    window.ShowModal(app::SettingsTab::Settings);
    QVERIFY(driver.Finished());
    QCOMPARE(tab, 0);
    QCOMPARE(unchecked, QStringList{"cbEnableWorkDomainCheck"});
    QVERIFY(liveOn && liveEnabled);
    QCOMPARE(threads, 1);
    QCOMPARE(warning, QString());
    QCOMPARE(knownNames, QString("SOFTWARE"));
    QVERIFY(!okEnabled);
    QVERIFY(!setting_->Tabs().multiTasking);
  }

  // 1 -> 3 threads and "OK": live results off and disabled, both stored, 3 workers next time.
  void okStoresThreadsWithLiveResultsOff() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    bool liveOn = true, liveEnabled = true, okBefore = true, okAfter = false;
    DialogDriver driver({[&](QDialog* dialog) {
      okBefore = Child<QPushButton>(dialog, "btnOK")->isEnabled();
      Type(Child<QSpinBox>(dialog, "seMultiThreads"), 3);
      liveOn = Child<QCheckBox>(dialog, "cbLiveResults")->isChecked();
      liveEnabled = Child<QCheckBox>(dialog, "cbLiveResults")->isEnabled();
      okAfter = Child<QPushButton>(dialog, "btnOK")->isEnabled();
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    window.ShowModal(app::SettingsTab::Advanced);
    QVERIFY(driver.Finished());
    QVERIFY(!okBefore && okAfter);
    QVERIFY(!liveOn && !liveEnabled);
    QCOMPARE(registry_->GetText(kSettingsKey, "MultiThreads"), std::string("3"));
    QCOMPARE(registry_->GetText(kSettingsKey, "LiveResults"), std::string("0"));
    QCOMPARE(setting_->ScanWorkerLimit(), 3);
    QCOMPARE(setting_->Tabs(), (app::ResultTabs{false, true}));
  }

  // From 6 threads on the warning shows; back at 1 live results come back on.
  void threadWarningFollowsTheCount() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    QString at8, at5;
    bool liveBackOn = false;
    DialogDriver driver({[&](QDialog* dialog) {
      auto* threads = Child<QSpinBox>(dialog, "seMultiThreads");
      Type(threads, 8);
      at8 = Child<QLabel>(dialog, "lblMultiThreads")->text();
      Type(threads, 5);
      at5 = Child<QLabel>(dialog, "lblMultiThreads")->text();
      threads->setFocus();
      for (int i = 0; i < 4; ++i) PressKey(dialog, Qt::Key_Down);
      liveBackOn = Child<QCheckBox>(dialog, "cbLiveResults")->isChecked() &&
                   Child<QCheckBox>(dialog, "cbLiveResults")->isEnabled();
      PressKey(dialog, Qt::Key_Escape);
    }});
    window.ShowModal(app::SettingsTab::Advanced);
    QVERIFY(driver.Finished());
    QCOMPARE(at8, QString("Having over 5. active threads can cause performance issue, Live results disabled."));
    QCOMPARE(at5, QString());
    QVERIFY(liveBackOn);
    QCOMPARE(setting_->Values().MultiThreads, 1);
  }

  // Escape keeps what is shown in force without storing it; "Cancel" restores.
  void escapeKeepsCancelRestores_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Escape") << false;
    QTest::newRow("Cancel") << true;
  }
  void escapeKeepsCancelRestores() {
    QFETCH(bool, cancel);
    registry_->Put(kSettingsKey, "MultiThreads", "2");
    registry_->Put(kSettingsKey, "AlwaysPing", "1");
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    DialogDriver driver({[&](QDialog* dialog) {
      Type(Child<QSpinBox>(dialog, "seMultiThreads"), 7);
      Child<QCheckBox>(dialog, "cbAlwaysPing")->click();
      Type(Child<QLineEdit>(dialog, "edAutoScannerHKLM"), "SOFTWARE\\Vendor");
      if (cancel)
        Child<QPushButton>(dialog, "btnCancel")->click();
      else
        PressKey(dialog, Qt::Key_Escape);
    }});
    window.ShowModal(app::SettingsTab::Settings);
    QVERIFY(driver.Finished());
    QCOMPARE(registry_->GetText(kSettingsKey, "MultiThreads"), std::string("2"));
    QCOMPARE(registry_->GetText(kSettingsKey, "AutoScannerHKLM"), std::string());
    QCOMPARE(setting_->ScanWorkerLimit(), 2);
    const app::Settings& values = setting_->Values();
    QCOMPARE(values.MultiThreads, cancel ? 2 : 7);
    QCOMPARE(values.AlwaysPing, cancel);
    QCOMPARE(values.AutoScannerHKLM, std::string(cancel ? "SOFTWARE\\Microsoft" : "SOFTWARE\\Vendor"));

    // Shown again, the window shows the values in force.
    int shownThreads = 0;
    DialogDriver again({[&](QDialog* dialog) {
      shownThreads = Child<QSpinBox>(dialog, "seMultiThreads")->value();
      PressKey(dialog, Qt::Key_Escape);
    }});
    window.ShowModal(app::SettingsTab::Settings);
    QCOMPARE(shownThreads, cancel ? 2 : 7);
  }

  // The start-up file: typed between quotes or chosen in the open dialog, stored bare.
  void startUpFileWithoutQuotes() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    QTemporaryDir dir;
    const QString chosen = dir.filePath("Office.nml");
    QFile(chosen).open(QIODevice::WriteOnly);
    QString typedShows, filter;
    DialogDriver driver({[&](QDialog* dialog) {
                           Type(Child<QLineEdit>(dialog, "edEnumLoad"), "\"C:\\Lists\\Net.nml\"");
                           typedShows = Child<QLineEdit>(dialog, "edEnumLoad")->text();
                           Child<QPushButton>(dialog, "btnOK")->click();
                         },
                         [&](QDialog* dialog) {
                           // The open dialog runs inside the click; OK once it has closed.
                           Child<QAbstractButton>(dialog, "btnEnumLoadBrowse")->click();
                           Child<QPushButton>(dialog, "btnOK")->click();
                         },
                         [&](QDialog* files) {
                           filter = qobject_cast<QFileDialog*>(files)->nameFilters().join(";;");
                           qobject_cast<QFileDialog*>(files)->selectFile(chosen);
                           files->accept();
                         }});
    window.ShowModal(app::SettingsTab::Settings);
    QCOMPARE(typedShows, QString("C:\\Lists\\Net.nml"));
    QCOMPARE(registry_->GetText(kSettingsKey, "EnumFileToLoad"), std::string("C:\\Lists\\Net.nml"));
    window.ShowModal(app::SettingsTab::Settings);
    QVERIFY(driver.Finished());
    QCOMPARE(filter, QString("Network Machine List (*.nml)"));
    QCOMPARE(QString::fromStdString(registry_->GetText(kSettingsKey, "EnumFileToLoad")), chosen);
  }

  // The start delay on the "Advanced" tab is stored in milliseconds; 0 turns it off. A
  // longest delay typed below the shortest takes the shortest down with it.
  void startDelayIsStored() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    DialogDriver driver({[&](QDialog* dialog) {
      Type(Child<QSpinBox>(dialog, "seScanStartDelayMax"), 0);
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    window.ShowModal(app::SettingsTab::Advanced);
    QVERIFY(driver.Finished());
    QCOMPARE(registry_->GetText(kSettingsKey, "ScanStartDelayMin"), std::string("0"));
    QCOMPARE(registry_->GetText(kSettingsKey, "ScanStartDelayMax"), std::string("0"));
  }

  // Typing a longest delay passes through smaller numbers (2, 20, 200, 2000): the shortest
  // stays as it was until the box is left or "OK" is pressed.
  void startDelayBoundsAreCheckedWhenTheBoxIsLeft() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    int shortestWhileTyping = -1;
    bool okWhileTyping = false;
    DialogDriver driver({[&](QDialog* dialog) {
      auto* shortest = Child<QSpinBox>(dialog, "seScanStartDelayMin");
      auto* longest = Child<QSpinBox>(dialog, "seScanStartDelayMax");
      dialog->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      shortest->setFocus();
      Type(shortest, 500);
      longest->setFocus();  // leaves the shortest
      Type(longest, 2000);
      shortestWhileTyping = shortest->value();
      okWhileTyping = Child<QPushButton>(dialog, "btnOK")->isEnabled();
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    window.ShowModal(app::SettingsTab::Advanced);
    QVERIFY(driver.Finished());
    QCOMPARE(shortestWhileTyping, 500);
    QVERIFY(okWhileTyping);
    QCOMPARE(registry_->GetText(kSettingsKey, "ScanStartDelayMin"), std::string("500"));
    QCOMPARE(registry_->GetText(kSettingsKey, "ScanStartDelayMax"), std::string("2000"));
  }

  // "Network": a lab chosen by its lab.json is stored as its folder; "Demo lab" empties it
  // again, which means the bundled demo lab.
  void labFolderChosenByItsDescription() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    QTemporaryDir lab;
    QFile(lab.filePath("lab.json")).open(QIODevice::WriteOnly);
    QString filter, shown, placeholder;
    DialogDriver driver({[&](QDialog* dialog) {
                           Child<QAbstractButton>(dialog, "btnLabFolderBrowse")->click();
                           shown = Child<QLineEdit>(dialog, "edLabFolder")->text();
                           Child<QPushButton>(dialog, "btnOK")->click();
                         },
                         [&](QDialog* files) {
                           filter = qobject_cast<QFileDialog*>(files)->nameFilters().join(";;");
                           qobject_cast<QFileDialog*>(files)->selectFile(lab.filePath("lab.json"));
                           files->accept();
                         },
                         [&](QDialog* dialog) {
                           Child<QPushButton>(dialog, "btnDemoLab")->click();
                           placeholder = Child<QLineEdit>(dialog, "edLabFolder")->placeholderText();
                           Child<QPushButton>(dialog, "btnOK")->click();
                         }});
    window.ShowModal(app::SettingsTab::Network);
    QCOMPARE(filter, QString("Lab description (lab.json)"));
    QCOMPARE(shown, lab.path());
    QCOMPARE(QString::fromStdString(registry_->GetText(kSettingsKey, "LabFolder")), lab.path());
    window.ShowModal(app::SettingsTab::Network);
    QVERIFY(driver.Finished());
    QCOMPARE(placeholder, QString("the bundled demo lab"));
    QCOMPARE(registry_->GetText(kSettingsKey, "LabFolder"), std::string());
  }

  // The real Windows network: chosen by its button, its box enabled instead of the lab's,
  // the account, the password (stored sealed) and the machine list (a wrong entry is named
  // at once); the next start reads them back. Every control of the page has a name.
  void smbNetworkChosenWithAccountAndMachines() {
    QTemporaryDir dir;
    queue::AltCredentialKey key(dir.filePath("user.key").toStdString());
    queue::UserKeySecretProtector protector(key);
    app::SettingsEditor setting(*registry_, *dialogs_, &protector);
    QVERIFY(setting.Load());
    gui::SettingsDialog window(setting);
    bool labBoxBefore = false, smbBoxBefore = true, labBoxAfter = true, smbBoxAfter = false;
    QString problem, fixed, note;
    QStringList unnamed;
    DialogDriver driver({[&](QDialog* dialog) {
      QWidget* page = Child<QWidget>(dialog, "tsNetwork");
      for (QWidget* control : page->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(page) &&
            control->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(control))
          unnamed << control->objectName();
      }
      labBoxBefore = Child<QWidget>(dialog, "gbLab")->isEnabled();
      smbBoxBefore = Child<QWidget>(dialog, "gbSmb")->isEnabled();
      Child<QAbstractButton>(dialog, "rbSmbNetwork")->click();
      labBoxAfter = Child<QWidget>(dialog, "gbLab")->isEnabled();
      smbBoxAfter = Child<QWidget>(dialog, "gbSmb")->isEnabled();
      Type(Child<QLineEdit>(dialog, "edSmbUser"), "CORP\\auditor");
      Type(Child<QLineEdit>(dialog, "edSmbPassword"), "S3cret pass");
      auto* machines = Child<QPlainTextEdit>(dialog, "meSmbMachines");
      machines->setFocus();
      for (const char* line : {"CORP\\PC-01", "# second floor"}) {
        QTest::keyClicks(machines, line);
        QTest::keyClick(machines, Qt::Key_Return);
      }
      QTest::keyClicks(machines, "CORP\\two words");
      problem = Child<QLabel>(dialog, "lblSmbMachinesProblem")->text();
      for (int i = 0; i < 9; ++i) QTest::keyClick(machines, Qt::Key_Backspace);  // "two words"
      QTest::keyClicks(machines, "10.0.0.1-10.0.0.9");
      QTest::keyClick(machines, Qt::Key_Return);
      fixed = Child<QLabel>(dialog, "lblSmbMachinesProblem")->text();
      note = Child<QLabel>(dialog, "lblNetworkNote")->text();
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    window.ShowModal(app::SettingsTab::Network);
    QVERIFY(driver.Finished());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QVERIFY(labBoxBefore && !smbBoxBefore && !labBoxAfter && smbBoxAfter);
    QCOMPARE(problem, QString("line 3: 'CORP\\two words': not a machine name"));
    QCOMPARE(fixed, QString());
    QCOMPARE(note, QString("The program works on the network chosen here from its next start."));
    QCOMPARE(registry_->GetText(kSettingsKey, "Network"), std::string("smb"));
    QCOMPARE(registry_->GetText(kSettingsKey, "SmbUser"), std::string("CORP\\auditor"));
    QCOMPARE(registry_->GetText(kSettingsKey, "SmbMachines"), std::string("CORP\\PC-01; CORP\\10.0.0.1-10.0.0.9"));
    const std::string stored = registry_->GetText(kSettingsKey, "SmbPassword");
    QVERIFY(!stored.empty());
    QVERIFY(stored.find("S3cret") == std::string::npos);

    app::SettingsEditor next(*registry_, *dialogs_, &protector);
    QVERIFY(next.Load());
    QVERIFY(next.SmbNetwork());
    QCOMPARE(next.Values().SmbPassword, std::string("S3cret pass"));
    std::string why;
    const app::SmbChoice choice = app::ChooseSmb(next.Values());
    const auto list = platform::ParseNetworkList(choice.machines, why);
    QVERIFY(list);
    QCOMPARE(app::SmbNetworkStatusText(choice, *list),
             std::string("Real Windows network (SMB) as CORP\\auditor: 1 machine, 1 address range"));
    // Without the user's key the sealed password is not taken.
    app::SettingsEditor unsealed(*registry_, *dialogs_);
    QVERIFY(unsealed.Load());
    QCOMPARE(unsealed.Values().SmbPassword, std::string());
  }

  // A registry that refuses the write: the error dialog shows and the window closes.
  void failedWriteIsShown() {
    QVERIFY(setting_->Load());
    gui::SettingsDialog window(*setting_);
    registry_->Fail(testsupport::FaultInjectingRegistry::Call::kSet, 5);
    QString caption, message;
    DialogDriver driver({[&](QDialog* dialog) {
                           Type(Child<QSpinBox>(dialog, "seMultiThreads"), 4);
                           Child<QPushButton>(dialog, "btnOK")->click();
                         },
                         [&](QDialog* error) {
                           caption = error->windowTitle();
                           message = Child<QLabel>(error, "lblMessage")->text();
                           PressKey(error, Qt::Key_Return);
                         }});
    window.ShowModal(app::SettingsTab::Advanced);
    QVERIFY(driver.Finished());
    QVERIFY(!window.isVisible());
    QCOMPARE(caption, QString("Error Writing To Registry"));
    QCOMPARE(message, QString("Error writing to Registry\nHKEY_CURRENT_USER\\Software\\Quorvane\\Settings\\"));
    QCOMPARE(setting_->ScanWorkerLimit(), 1);
  }

  // Live update: "Default" fills the defaults and leaves the update address (it has none),
  // "OK" stores them with the password sealed; "Cancel" restores what the window opened with.
  void liveUpdateDefaultOkCancel() {
    QTemporaryDir dir;
    queue::AltCredentialKey key(dir.filePath("user.key").toStdString());
    queue::UserKeySecretProtector protector(key);
    registry_->Put(kLiveUpdateKey, "ProxyServer", "proxy.corp");
    registry_->Put(kLiveUpdateKey, "ProxyAccessType", "atUseProxy");
    registry_->Put(kLiveUpdateKey, "UpdateAddress", "https://updates.corp/quorvane.txt");
    app::LiveUpdateSettingsEditor settings(*registry_, *dialogs_, &protector);
    QVERIFY(settings.Load());
    gui::LiveUpdateSettingsDialog window(settings);

    QString serverAfterDefault, typeAfterDefault, portAfterDefault, addressAfterDefault;
    bool passwordMasked = false;
    QString focused;
    DialogDriver driver({[&](QDialog* dialog) {
      QApplication::setActiveWindow(dialog);
      focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
      Child<QPushButton>(dialog, "btnDefault")->click();
      addressAfterDefault = Child<QLineEdit>(dialog, "edUpdateAddress")->text();
      serverAfterDefault = Child<QLineEdit>(dialog, "edProxyServer")->text();
      typeAfterDefault = Child<QComboBox>(dialog, "cbProxyAccessType")->currentText();
      portAfterDefault = Child<QLineEdit>(dialog, "edProxyPort")->text();
      Type(Child<QLineEdit>(dialog, "edHttpUsername"), "updater");
      Type(Child<QLineEdit>(dialog, "edHttpPassword"), "s3cret");
      passwordMasked = Child<QLineEdit>(dialog, "edHttpPassword")->echoMode() == QLineEdit::Password;
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    window.ShowModal();
    QVERIFY(driver.Finished());
    QCOMPARE(serverAfterDefault, QString());
    QCOMPARE(typeAfterDefault, QString("atPreconfig"));
    QCOMPARE(portAfterDefault, QString("8080"));
    QCOMPARE(addressAfterDefault, QString("https://updates.corp/quorvane.txt"));
    QCOMPARE(focused, QString("edUpdateAddress"));  // the first field shown
    QVERIFY(passwordMasked);
    QCOMPARE(registry_->GetText(kLiveUpdateKey, "ProxyServer"), std::string());
    QCOMPARE(registry_->GetText(kLiveUpdateKey, "ProxyAccessType"), std::string("atPreconfig"));
    QCOMPARE(registry_->GetText(kLiveUpdateKey, "HttpUsername"), std::string("updater"));
    const std::string storedPassword = registry_->GetText(kLiveUpdateKey, "HttpPassword");
    QVERIFY(storedPassword.find("s3cret") == std::string::npos);
    QVERIFY(protector.IsSealed(storedPassword));

    DialogDriver cancel({[&](QDialog* dialog) {
      Child<QComboBox>(dialog, "cbProxyAccessType")->setFocus();
      PressKey(dialog, Qt::Key_Down);
      Type(Child<QLineEdit>(dialog, "edProxyServer"), "other.corp");
      Type(Child<QLineEdit>(dialog, "edUpdateAddress"), "http://elsewhere/");
      Child<QPushButton>(dialog, "btnCancel")->click();
    }});
    window.ShowModal();
    QVERIFY(cancel.Finished());
    QCOMPARE(settings.Values().ProxyServer, std::string());
    QCOMPARE(settings.Values().ProxyAccessType, app::ProxyAccessType::Preconfig);
    QCOMPARE(settings.Values().HttpPassword, std::string("s3cret"));
    QCOMPARE(settings.Values().UpdateAddress, std::string("https://updates.corp/quorvane.txt"));

    // A new address typed in the window is stored by "OK".
    DialogDriver address({[&](QDialog* dialog) {
      Type(Child<QLineEdit>(dialog, "edUpdateAddress"), "https://updates.corp/v2.txt");
      Child<QPushButton>(dialog, "btnOK")->click();
    }});
    window.ShowModal();
    QVERIFY(address.Finished());
    QCOMPARE(registry_->GetText(kLiveUpdateKey, "UpdateAddress"), std::string("https://updates.corp/v2.txt"));
  }

 private:
  std::unique_ptr<testsupport::MemoryUserRegistry> registry_;
  std::unique_ptr<base::DialogAnswers> answers_;
  std::unique_ptr<gui::QtDialogs> dialogs_;
  std::unique_ptr<app::SettingsEditor> setting_;
};

QTEST_MAIN(SettingsDialogTest)
#include "SettingsDialogTest.moc"
