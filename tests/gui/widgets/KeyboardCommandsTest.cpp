// The standard keys the program adds: Shift+F10 for the context menu, Enter on a drop-down
// button for its menu.
#include "gui/widgets/KeyboardCommands.h"

#include <QApplication>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

// Sends simulated key presses to real, activated windows and checks what gui::KeyboardCommands
// makes of them. The commands are installed once on the application, so both tests share that
// state. Each test gives its widget the focus, listens to a signal through a lambda that writes to
// a local variable, and reads that variable right after the key press, so the reaction has to
// happen while keyClick runs.
class KeyboardCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { gui::KeyboardCommands::InstallOn(qApp); }

  void shiftF10OpensTheContextMenuAtTheCurrentItem() {
    QWidget window;
    auto* tree = new QTreeView(&window);
    QStandardItemModel model;
    for (const char* name : {"PC1", "PC2", "PC3"}) model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    tree->setModel(&model);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(&window))->addWidget(tree);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    tree->setFocus();
    // The last of three rows is chosen, so a menu requested at the first row would give another
    // index and fail.
    tree->setCurrentIndex(model.index(2, 0));
    QPoint requestedAt(-1, -1);
    connect(tree, &QWidget::customContextMenuRequested, this, [&](const QPoint& at) { requestedAt = at; });
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(tree->indexAt(requestedAt), model.index(2, 0));
    // F10 alone is not the menu key.
    requestedAt = {-1, -1};
    QTest::keyClick(tree, Qt::Key_F10);
    QCOMPARE(requestedAt, QPoint(-1, -1));
  }

  void enterOnAFocusedDropDownButtonOpensItsMenu_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
  }
  void enterOnAFocusedDropDownButtonOpensItsMenu() {
    QFETCH(int, key);
    QWidget window;
    auto* button = new QToolButton(&window);
    button->setText(QStringLiteral("Export Data"));
    button->setPopupMode(QToolButton::InstantPopup);
    QMenu menu;
    menu.addAction(QStringLiteral("Export as HTML"));
    button->setMenu(&menu);
    (new QVBoxLayout(&window))->addWidget(button);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    bool shown = false;
    // showMenu runs the menu's own loop: close it as soon as it shows.
    connect(&menu, &QMenu::aboutToShow, this, [&] {
      shown = true;
      // aboutToShow comes before the menu is visible, so the close is queued and runs inside the
      // menu's loop. Without it keyClick would not return.
      QTimer::singleShot(0, &menu, &QMenu::close);
    });
    QTest::keyClick(button, static_cast<Qt::Key>(key));
    QVERIFY(shown);
  }
};

QTEST_MAIN(KeyboardCommandsTest)
#include "KeyboardCommandsTest.moc"
