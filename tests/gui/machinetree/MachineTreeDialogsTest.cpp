// The machine tree's dialogs through their widgets: address entry, the ignore list and
// its refusal of a double, the enabled "OK", the memo's capitals, the fetch date's days and
// the data-collection options.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "base/ScriptedDialogs.h"
#include "gui/machinetree/AddMachinesDialog.h"
#include "gui/machinetree/DataCollectionOptionsDialog.h"
#include "gui/machinetree/EnumerateDomainDialog.h"
#include "gui/machinetree/FetchDateDialog.h"
#include "gui/machinetree/RefreshViaIpRangeDialog.h"
#include "gui/widgets/IpAddressEdit.h"

namespace {

gui::ProviderDomainChoice Choice(std::string domain = {}) {
  gui::ProviderDomainChoice choice;
  choice.providers = {"Microsoft Windows Network"};
  choice.domains = {"CORP", "WORKGROUP"};
  choice.defaultProvider = "Microsoft Windows Network";
  choice.domain = std::move(domain);
  return choice;
}

// Types into whatever has the focus, as a user does: "." moves it to the next segment.
void Type(gui::IpAddressEdit* edit, const QString& address) {
  edit->Segment(0)->clear();
  edit->Segment(0)->setFocus();
  for (const QChar c : address) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

class MachineTreeDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void AddressEntryAndTheIgnoreList() {
    base::ScriptedDialogs dialogs;
    gui::RefreshViaIpRangeDialog dialog(Choice("CORP"), dialogs);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(!dialog.Ok()->isEnabled());  // both addresses all zero
    auto* from = dialog.findChildren<gui::IpAddressEdit*>()[0];
    auto* to = dialog.findChildren<gui::IpAddressEdit*>()[1];
    // "." moves to the next segment.
    Type(from, QStringLiteral("10.0.0.1"));
    QCOMPARE(from->Text(), std::string("10.0.0.1"));
    QVERIFY(!dialog.Ok()->isEnabled());
    Type(to, QStringLiteral("10.0.0.30"));
    QVERIFY(dialog.Ok()->isEnabled());
    QCOMPARE(dialog.Last(), std::string("10.0.0.30"));
    // A segment takes three digits and at most 255: the keystroke that would pass it is refused.
    from->Segment(3)->setText(QStringLiteral("300"));
    QVERIFY(!from->Segment(3)->hasAcceptableInput());
    for (const auto& [typed, kept] : {std::pair{"2555", "255"}, {"256", "25"}, {"999", "99"}, {"1x7", "17"}}) {
      from->Segment(3)->clear();
      from->Segment(3)->setFocus();
      QTest::keyClicks(from->Segment(3), QString::fromLatin1(typed));
      QCOMPARE(from->Segment(3)->text(), QString::fromLatin1(kept));
    }

    Type(dialog.IgnoreEdit(), QStringLiteral("10.0.0.1"));
    QVERIFY(dialog.AddIgnored());
    QVERIFY(dialog.IgnoreEdit()->AllZero());  // reset for the next one
    Type(dialog.IgnoreEdit(), QStringLiteral("10.0.0.1"));
    QVERIFY(!dialog.AddIgnored());
    QCOMPARE(dialogs.Shown().back().message, std::string(gui::kDuplicateIgnoredAddress));
    Type(dialog.IgnoreEdit(), QStringLiteral("10.0.0.15"));
    QVERIFY(dialog.AddIgnored());
    QCOMPARE(dialog.Ignored(), (std::vector<std::string>{"10.0.0.1", "10.0.0.15"}));
  }

  void EnumerateDomainNeedsBothNamesAndUpperCasesTheDomain() {
    gui::EnumerateDomainDialog dialog(Choice());
    dialog.show();
    QCOMPARE(dialog.Provider(), std::string("Microsoft Windows Network"));
    QVERIFY(!dialog.Ok()->isEnabled());
    dialog.DomainBox()->setFocus();
    QTest::keyClicks(dialog.DomainBox()->lineEdit(), QStringLiteral("lab"));
    QCOMPARE(dialog.Domain(), std::string("LAB"));
    QVERIFY(dialog.Ok()->isEnabled());
  }

  void AddMachinesMemoTypesCapitals() {
    gui::AddMachinesDialog dialog(Choice("CORP"));
    dialog.show();
    QVERIFY(!dialog.Ok()->isEnabled());
    dialog.Memo()->setFocus();
    QTest::keyClicks(dialog.Memo(), QStringLiteral("pc5"));
    QCOMPARE(dialog.Names(), std::string("PC5"));
    QVERIFY(dialog.Ok()->isEnabled());
  }

  void FetchDateGivesWholeDaysAndOptionsRoundTrip() {
    const QDate today(2026, 12, 15);
    gui::FetchDateDialog dates(QStringLiteral("Fetch with Scan Dates"), today);
    QCOMPARE(dates.windowTitle(), QStringLiteral("Fetch with Scan Dates"));
    QCOMPARE(dates.Days(), 30);  // starts 30 days back
    gui::DataCollectionOptionsDialog options(0x1 | 0x4 | 0x40000);
    QCOMPARE(options.findChildren<QCheckBox*>().size(), 18);
    QVERIFY(options.findChild<QCheckBox*>(QStringLiteral("dcIPAddress"))->isChecked());
    QCOMPARE(options.findChild<QCheckBox*>(QStringLiteral("dcProductID"))->text(), QStringLiteral("Produc tID"));
    options.findChild<QCheckBox*>(QStringLiteral("dcInstalledApps"))->setChecked(true);
    QCOMPARE(options.Options(), 0x1u | 0x4u | 0x20000u | 0x40000u);
  }
};

}  // namespace

QTEST_MAIN(MachineTreeDialogsTest)
#include "MachineTreeDialogsTest.moc"
