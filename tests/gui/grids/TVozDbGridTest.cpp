// The data grid driven through its widgets: a dialog's one-row grid asking its owner; the
// selection kept through changes and given in table order, a picked group row counting as
// its rows; typing over a cell; following the table; the column menu as it opens on each
// kind of column and what each item does; headers, group buttons and hidden columns dropped
// on the header, the group panel and the column selector; groups expanded and collapsed by
// mouse and keys; the filter row writing the table's filter; the keys of a working grid and
// its delete question.
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <string>

#include "app/GridColumnMenu.h"
#include "app/ListFileTools.h"
#include "base/ScriptedDialogs.h"
#include "gui/QtUiQueue.h"
#include "gui/grids/ColumnSelector.h"
#include "gui/grids/FilterRow.h"
#include "gui/grids/GridDelegate.h"
#include "gui/grids/GridHeader.h"
#include "gui/grids/GroupPanel.h"
#include "gui/grids/GroupingProxy.h"
#include "gui/grids/ListMenu.h"
#include "gui/grids/TVozDbGrid.h"
#include "tables/DataTable.h"

namespace {

using tables::FieldType;
using gui::ColumnOrigin;

enum Field : size_t { ID, Machine, Status, Domain, Count };

tables::TableLayout Layout() {
  return {"tbGridTest",
          {{"ID", FieldType::AutoInc, 0, ""},
           {"Machine", FieldType::String, 40, ""},
           {"Status", FieldType::String, 40, ""},
           {"Domain", FieldType::String, 40, ""},
           {"Count", FieldType::Integer, 0, ""}}};
}

tables::GridLayout Flat() {
  return {.columns = {{.field = Machine, .caption = "Machine", .width = 120},
                      {.field = Status, .caption = "State", .width = 100},
                      {.field = Domain, .caption = "Domain", .width = 100},
                      {.field = Count, .caption = "Count", .width = 80}}};
}

// As the results grid starts: grouped by one column, sorted by another.
tables::GridLayout Grouped() {
  tables::GridLayout layout = Flat();
  layout.groups = {{.field = Status}};
  layout.sort = {{.field = Machine}};
  return layout;
}

constexpr gui::GridOptions kWorking{.groupable = true};
constexpr gui::GridOptions kOneRow{.sortable = false, .selection = gui::GridSelection::OneRow, .enterEdits = true};

// PC3 OK D1 1, PC1 Failed D2 2, PC2 OK D1 3, PC4 OK D2 4.
void Fill(tables::DataTable& table) {
  const auto add = [&](const char* machine, const char* status, const char* domain, int count) {
    table.Append({{"Machine", machine}, {"Status", status}, {"Domain", domain}, {"Count", count}});
  };
  add("PC3", "OK", "D1", 1);
  add("PC1", "Failed", "D2", 2);
  add("PC2", "OK", "D1", 3);
  add("PC4", "OK", "D2", 4);
}

tables::Bookmark At(const tables::DataTable& table, size_t index) { return table.RowAt(index).GetBookmark(); }

std::unique_ptr<gui::TVozDbGrid> Grid(const tables::DataTable& table, tables::GridLayout layout,
                                      gui::GridOptions options, bool editable = false) {
  std::vector<gui::TableColumn> columns = gui::ColumnsOf(layout);
  for (gui::TableColumn& column : columns) column.editable = editable && column.field == Machine;
  auto grid = std::make_unique<gui::TVozDbGrid>(new gui::TableModel(table, std::move(columns)), std::move(layout),
                                                options);
  grid->resize(600, 320);
  grid->show();
  if (!QTest::qWaitForWindowExposed(grid.get())) qWarning("the grid did not show");
  return grid;
}

// The grid's rows as it shows them: a group row as "v" or ">" and its text, a data row as
// its machine.
QStringList Shown(const gui::TVozDbGrid& grid) {
  QStringList rows;
  const gui::GroupingProxy& proxy = *grid.Proxy();
  const int machine = proxy.ColumnOf(Machine);
  for (int row = 0; row < proxy.rowCount(); ++row)
    rows << (proxy.IsGroupRow(row) ? (proxy.IsExpanded(row) ? "v " : "> ") + proxy.index(row, 0).data().toString()
                                   : proxy.index(row, machine).data().toString());
  return rows;
}

QString CaptionOf(const tables::GridLayout& layout, size_t field) {
  return QString::fromStdString(layout.columns[*layout.ColumnOf(field)].caption);
}

// A layout in short: its groups, the columns it shows and hides, in order, and its sort.
QString Summary(const tables::GridLayout& layout) {
  QStringList groups, shown, hidden, sort;
  for (const tables::SortKey& key : layout.groups) groups << CaptionOf(layout, key.field) + (key.descending ? "-" : "+");
  for (const tables::GridColumn& column : layout.columns)
    if (!layout.IsGrouped(column.field)) (column.visible ? shown : hidden) << QString::fromStdString(column.caption);
  for (const tables::SortKey& key : layout.sort) sort << CaptionOf(layout, key.field) + (key.descending ? "-" : "+");
  return "groups " + groups.join(',') + " | shown " + shown.join(',') + " | hidden " + hidden.join(',') + " | sort " +
         sort.join(',');
}

// The header sections shown, in order, as their captions.
QStringList Headers(const gui::TVozDbGrid& grid) {
  QStringList captions;
  for (int visual = 0; visual < grid.Header()->count(); ++visual) {
    const int logical = grid.Header()->logicalIndex(visual);
    if (!grid.Header()->isSectionHidden(logical))
      captions << grid.model()->headerData(logical, Qt::Horizontal).toString();
  }
  return captions;
}

QPoint InSection(const gui::TVozDbGrid& grid, int column) {
  return {grid.Header()->sectionViewportPosition(column) + 4, grid.Header()->SectionsBand().center().y()};
}

void RightClickHeader(gui::TVozDbGrid& grid, int column) {
  const QPoint at = InSection(grid, column);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.Header()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(grid.Header()->viewport(), &event);
}

// The column menu's items as shown: "-" for a separator, "[x]" for a check mark, a
// submenu's items after a colon.
QStringList MenuItems(const QMenu& menu) {
  QStringList items;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    QString item = action->isSeparator() ? QStringLiteral("-") : action->text();
    if (action->isChecked()) item += " [x]";
    if (action->menu()) item += ": " + MenuItems(*action->menu()).join(", ");
    items << item;
  }
  return items;
}

QAction* MenuAction(const gui::TVozDbGrid& grid, const char* name) {
  return grid.ColumnMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

// What a drag brings to a widget of the grid, let go at `at`.
void DropOn(QWidget* target, const gui::ColumnDrag& drag, QPoint at) {
  const std::unique_ptr<QMimeData> mime(gui::ColumnMimeData(drag));
  QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();  // the grid takes a drop in once the drag is over
}

struct DropTarget {
  ColumnOrigin target;
  int before;  // the shown column or group button it lands before; -1: after the last
};

void DropAt(gui::TVozDbGrid& grid, const gui::ColumnDrag& drag, DropTarget where) {
  switch (where.target) {
    case ColumnOrigin::Header: {
      gui::GridHeader* header = grid.Header();
      std::vector<int> shown;
      for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual))) shown.push_back(header->logicalIndex(visual));
      const int x = where.before >= 0 ? header->sectionViewportPosition(shown[static_cast<size_t>(where.before)]) + 2
                                      : header->sectionViewportPosition(shown.back()) + header->sectionSize(shown.back()) - 2;
      DropOn(header->viewport(), drag, {x, header->SectionsBand().center().y()});
      break;
    }
    case ColumnOrigin::GroupPanel: {
      gui::GroupPanel* panel = grid.Groups();
      const auto& buttons = panel->Buttons();
      const int x = where.before >= 0 && static_cast<size_t>(where.before) < buttons.size()
                        ? buttons[static_cast<size_t>(where.before)]->geometry().left() + 1
                        : panel->width() - 2;
      DropOn(panel, drag, {x, panel->height() / 2});
      break;
    }
    case ColumnOrigin::Selector:
      DropOn(grid.Selector(), drag, {10, 10});
      break;
  }
}

}  // namespace

Q_DECLARE_METATYPE(ColumnOrigin)
Q_DECLARE_METATYPE(tables::ColumnAlignment)

class TVozDbGridTest : public QObject {
  Q_OBJECT

 private slots:
  // Delete asks to delete the current row, Enter (where asked) and a double click to edit
  // it; the current row is the one picked, as its bookmark.
  void oneRowGridAsksItsOwner() {
    tables::DataTable table(Layout());
    Fill(table);
    for (const bool enterEdits : {true, false}) {
      gui::GridOptions options = kOneRow;
      options.enterEdits = enterEdits;
      auto grid = Grid(table, Flat(), options);
      QSignalSpy edit(grid.get(), &gui::TVozDbGrid::editRequested);
      QSignalSpy remove(grid.get(), &gui::TVozDbGrid::deleteRequested);
      grid->SelectRow(2);
      QCOMPARE(grid->CurrentRow(), std::optional(At(table, 2)));
      QCOMPARE(grid->SelectedCount(), size_t{1});
      QTest::keyClick(grid.get(), Qt::Key_Delete);
      QCOMPARE(remove.count(), 1);
      QTest::keyClick(grid.get(), Qt::Key_Return);
      QCOMPARE(edit.count(), enterEdits ? 1 : 0);
      const QPoint first = grid->visualRect(grid->model()->index(0, 1)).center();
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first);  // as a real double click starts
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, first);
      QCOMPARE(edit.count(), enterEdits ? 2 : 1);
      QCOMPARE(grid->CurrentRow(), std::optional(At(table, 0)));
      QCOMPARE(remove.count(), 1);
    }
  }

  // A new filter resets the grid; the one-row grid lands on the first row shown, so that
  // its owner's commands still have a row, and a working grid keeps the rows that stay.
  void pickedRowsOutliveAReset() {
    tables::DataTable table(Layout());
    Fill(table);
    auto dialog = Grid(table, Flat(), kOneRow);
    dialog->SelectRow(0);
    auto working = Grid(table, Grouped(), kWorking);
    working->SelectRow(3);  // PC2
    working->selectionModel()->select(working->model()->index(4, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);  // PC3
    working->selectionModel()->select(working->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);  // PC1
    table.SetFilter("Count > 1");  // without PC3
    dialog->Model()->Sync();
    working->Model()->Sync();
    QCOMPARE(dialog->CurrentRow(), std::optional(At(table, 1)));
    QCOMPARE(working->SelectedBookmarks(), (std::vector{At(table, 1), At(table, 2)}));
    QCOMPARE(working->CurrentRow(), std::optional(At(table, 2)));
  }

  // Rows sort by number, not by text; the selection is given in table order and survives
  // rows deleted, appended and edited around it.
  void selectionSurvivesChangesOfOtherRows() {
    tables::DataTable table(Layout());
    for (const int count : {5, 40, 3, 100, 2, 7})
      table.Append({{"Machine", "r" + std::to_string(table.RowCount())}, {"Count", count}});
    tables::GridLayout layout = Flat();
    layout.sort = {{.field = Count}};
    auto grid = Grid(table, layout, {});
    QCOMPARE(Shown(*grid), (QStringList{"r4", "r2", "r0", "r5", "r1", "r3"}));
    grid->selectionModel()->select(grid->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::vector<tables::Bookmark> chosen{At(table, 1), At(table, 2)};
    QCOMPARE(grid->SelectedBookmarks(), chosen);

    table.Delete(At(table, 0));
    table.Append({{"Machine", "r6"}, {"Count", 1}});
    table.Append({{"Machine", "r7"}, {"Count", 50}});
    table.Update(At(table, 3), {{"Count", 0}});  // r4 moves in the sort
    grid->Model()->Sync();
    QCOMPARE(grid->SelectedBookmarks(), chosen);
    QCOMPARE(grid->SelectedCount(), size_t{2});
  }

  // A picked group row counts as every row under it, also while it is collapsed; the rows
  // come in table order, each once.
  void pickedGroupRowsStandForTheirRows() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    QCOMPARE(Shown(*grid), (QStringList{"v State: Failed (1)", "PC1", "v State: OK (3)", "PC2", "PC3", "PC4"}));
    grid->SelectRow(2);
    QCOMPARE(grid->SelectedBookmarks(), (std::vector{At(table, 0), At(table, 2), At(table, 3)}));
    QCOMPARE(grid->CurrentRow(), std::nullopt);
    grid->Proxy()->SetExpanded(2, false);
    grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(grid->SelectedBookmarks(), (std::vector{At(table, 0), At(table, 1), At(table, 2), At(table, 3)}));
    QCOMPARE(grid->SelectedCount(), size_t{4});
  }

  // Typing over a cell of an editable column edits it in place: the text goes to the edit
  // handler, which changes the table; the grid shows the new value.
  void typingOverACellEditsIt() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Flat(), {}, true);
    std::optional<tables::Bookmark> edited;
    grid->Model()->SetEditHandler([&](tables::Bookmark row, size_t field, const std::string& text) {
      edited = row;
      table.Update(row, {{table.Fields().at(field).name, tables::ValueRef(text)}});
    });
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid.get(), 'n');
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "ew");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(grid->model()->index(1, 0).data().toString(), QString("new"));
    QCOMPARE(edited, std::optional(At(table, 1)));
    QCOMPARE(table.RowAt(1).Text(Machine), std::string_view("new"));
    // A column without editing takes no typing.
    grid->setCurrentIndex(grid->model()->index(0, 3));
    QTest::keyClick(grid.get(), '9');
    QCOMPARE(table.RowAt(0).Int(Count), 1);
  }

  // A following grid takes in what changes while it shows, without its owner's help; it
  // stops while hidden and is up to date at once when shown again.
  void followsItsTableWhileItShows() {
    tables::DataTable table(Layout());
    auto grid = Grid(table, Flat(), kOneRow);
    grid->FollowTable(std::chrono::milliseconds(1));
    Fill(table);
    QTRY_COMPARE(grid->model()->rowCount(), 4);
    grid->hide();
    table.Append({{"Machine", "PC5"}});
    QTest::qWait(30);
    QCOMPARE(grid->model()->rowCount(), 4);
    grid->show();
    QCOMPARE(grid->model()->rowCount(), 5);
  }

  void columnMenuAsItOpens_data() {
    QTest::addColumn<bool>("working");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("selectorOpen");
    QTest::addColumn<tables::ColumnAlignment>("alignment");
    QTest::addColumn<QStringList>("items");
    const QString alignLeft = "&Alignment: Align &Left [x], Align &Right, Align &Center";
    QTest::newRow("the column the rows are sorted by")
        << true << int{Machine} << false << tables::ColumnAlignment::Left
        << QStringList{"Sort &Ascending [x]", "Sort &Descending", "-", "&Group By This Column", "&Remove This Column",
                       "Column &Selector...", "-", alignLeft, "Best &Fit", "-", "Best Fit (All Columns)"};
    QTest::newRow("another column, aligned right, the selector open")
        << true << int{Count} << true << tables::ColumnAlignment::Right
        << QStringList{"Sort &Ascending", "Sort &Descending", "-", "&Group By This Column", "&Remove This Column",
                       "Column &Selector... [x]", "-", "&Alignment: Align &Left, Align &Right [x], Align &Center",
                       "Best &Fit", "-", "Best Fit (All Columns)"};
    // A dialog's grid neither sorts by header click nor groups.
    QTest::newRow("a dialog's grid") << false << int{Machine} << false << tables::ColumnAlignment::Center
                                     << QStringList{"-", "&Remove This Column", "Column &Selector...", "-",
                                                    "&Alignment: Align &Left, Align &Right, Align &Center [x]",
                                                    "Best &Fit", "-", "Best Fit (All Columns)"};
  }

  // The column menu opened by the right button on a header shows its items in order, those
  // the grid and column allow, with the check marks of the column's state.
  void columnMenuAsItOpens() {
    QFETCH(bool, working);
    QFETCH(int, field);
    QFETCH(bool, selectorOpen);
    QFETCH(tables::ColumnAlignment, alignment);
    QFETCH(QStringList, items);
    tables::DataTable table(Layout());
    Fill(table);
    tables::GridLayout layout = working ? Grouped() : Flat();
    layout.columns[*layout.ColumnOf(static_cast<size_t>(field))].alignment = alignment;
    auto grid = Grid(table, layout, working ? kWorking : kOneRow);
    if (selectorOpen) MenuAction(*grid, "mniColumnSelector")->trigger();
    RightClickHeader(*grid, grid->Proxy()->ColumnOf(static_cast<size_t>(field)));
    QTRY_VERIFY(grid->ColumnMenu()->isVisible());
    QCOMPARE(MenuItems(*grid->ColumnMenu()), items);
    grid->ColumnMenu()->close();
  }

  // The right button opens the column menu on a header and the owner's menu anywhere else
  // in the grid, where the mouse is.
  void rightButtonMenus() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy owner(grid.get(), &QWidget::customContextMenuRequested);
    RightClickHeader(*grid, grid->Proxy()->ColumnOf(Domain));
    QTRY_VERIFY(grid->ColumnMenu()->isVisible());
    QCOMPARE(owner.count(), 0);
    grid->ColumnMenu()->close();
    // On the group panel: neither menu.
    QContextMenuEvent onPanel(QContextMenuEvent::Mouse, {5, 5}, grid->Groups()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(grid->Groups(), &onPanel);
    QVERIFY(!grid->ColumnMenu()->isVisible());
    QCOMPARE(owner.count(), 0);
    const QPoint at = grid->visualRect(grid->model()->index(3, 2)).center();
    QContextMenuEvent inRows(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &inRows);
    QCOMPARE(owner.count(), 1);
    QCOMPARE(owner[0][0].toPoint(), at);
    QVERIFY(!grid->ColumnMenu()->isVisible());
  }

  // The queue's status image column cannot be grouped by.
  void statusImagesAreNotGroupedBy() {
    tables::DataTable table(Layout());
    std::vector<gui::TableColumn> columns = gui::ColumnsOf(Flat());
    columns[3].statusImage = true;  // Count
    gui::TVozDbGrid grid(new gui::TableModel(table, columns), Flat(), kWorking);
    grid.PopupColumnMenu(3, {});
    QVERIFY(!MenuAction(grid, "mniGroupByThisColumn")->isVisible());
    grid.PopupColumnMenu(0, {});
    QVERIFY(MenuAction(grid, "mniGroupByThisColumn")->isVisible());
    grid.ColumnMenu()->close();
  }

  void columnMenuItems_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("rows");
    const QStringList all{"Machine", "Domain", "Count"};
    QTest::newRow("sort ascending") << int{Count} << "mniSortAscending"
                                    << "groups State+ | shown Machine,Domain,Count | hidden  | sort Count+" << all
                                    << QStringList{"v State: Failed (1)", "PC1", "v State: OK (3)", "PC3", "PC2", "PC4"};
    QTest::newRow("sort descending, the other sort dropped")
        << int{Domain} << "mniSortDescending" << "groups State+ | shown Machine,Domain,Count | hidden  | sort Domain-"
        << all << QStringList{"v State: Failed (1)", "PC1", "v State: OK (3)", "PC4", "PC3", "PC2"};
    QTest::newRow("group by this column")
        << int{Domain} << "mniGroupByThisColumn" << "groups State+,Domain+ | shown Machine,Count | hidden  | sort Machine+"
        << QStringList{"Machine", "Count"}
        << QStringList{"v State: Failed (1)", "v Domain: D2 (1)", "PC1", "v State: OK (3)", "v Domain: D1 (2)",
                       "PC2", "PC3", "v Domain: D2 (1)", "PC4"};
    QTest::newRow("remove this column") << int{Domain} << "mniRemoveThisColumn"
                                        << "groups State+ | shown Machine,Count | hidden Domain | sort Machine+"
                                        << QStringList{"Machine", "Count"}
                                        << QStringList{"v State: Failed (1)", "PC1", "v State: OK (3)", "PC2", "PC3", "PC4"};
  }

  // Each item of the column menu changes the layout as it says, and the grid shows it.
  void columnMenuItems() {
    QFETCH(int, field);
    QFETCH(QString, item);
    QFETCH(QString, layout);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, rows);
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    RightClickHeader(*grid, grid->Proxy()->ColumnOf(static_cast<size_t>(field)));
    MenuAction(*grid, item.toLatin1().constData())->trigger();
    QCOMPARE(Summary(grid->Layout()), layout);
    QCOMPARE(Headers(*grid), headers);
    QCOMPARE(Shown(*grid), rows);
  }

  // Alignment, best fit and the selector: the cells take the alignment; a column is fitted
  // to its widest value and so are all columns; the selector opens and closes, its check
  // mark following, and lists the columns not shown.
  void columnMenuLooks() {
    tables::DataTable table(Layout());
    Fill(table);
    table.Append({{"Machine", "A-MACHINE-WITH-A-VERY-LONG-NAME"}, {"Status", "OK"}, {"Count", 5}});
    auto grid = Grid(table, Grouped(), kWorking);
    gui::GroupingProxy& proxy = *grid->Proxy();
    const int count = proxy.ColumnOf(Count);
    const int machine = proxy.ColumnOf(Machine);

    grid->PopupColumnMenu(count, {});
    MenuAction(*grid, "mniAlignRight")->trigger();
    QCOMPARE(grid->Layout().columns[*grid->Layout().ColumnOf(Count)].alignment, tables::ColumnAlignment::Right);
    QCOMPARE(proxy.index(1, count).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    grid->PopupColumnMenu(count, {});
    QVERIFY(MenuAction(*grid, "mniAlignRight")->isChecked());
    QVERIFY(!MenuAction(*grid, "mniAlignLeft")->isChecked());

    const int before = grid->Header()->sectionSize(machine);
    grid->PopupColumnMenu(machine, {});
    MenuAction(*grid, "mniBestFit")->trigger();
    const int fitted = grid->Header()->sectionSize(machine);
    QVERIFY2(fitted > before, qPrintable(QString("%1 -> %2").arg(before).arg(fitted)));
    QCOMPARE(grid->Layout().columns[*grid->Layout().ColumnOf(Machine)].width, fitted);
    const int domain = proxy.ColumnOf(Domain);
    grid->Header()->resizeSection(domain, 300);
    grid->PopupColumnMenu(domain, {});
    MenuAction(*grid, "mniBestFitAllColumns")->trigger();
    QVERIFY(grid->Header()->sectionSize(domain) < 300);
    QCOMPARE(grid->Header()->sectionSize(machine), fitted);

    grid->PopupColumnMenu(domain, {});
    MenuAction(*grid, "mniRemoveThisColumn")->trigger();
    grid->PopupColumnMenu(machine, {});
    MenuAction(*grid, "mniColumnSelector")->trigger();
    QVERIFY(grid->Selector()->isVisible());
    QCOMPARE(grid->Selector()->windowTitle(), QString::fromUtf8(app::kColumnSelectorTitle.data()));
    QCOMPARE(grid->Selector()->List()->count(), 1);
    QCOMPARE(grid->Selector()->List()->item(0)->text(), QString("Domain"));
    grid->PopupColumnMenu(machine, {});
    QVERIFY(MenuAction(*grid, "mniColumnSelector")->isChecked());
    MenuAction(*grid, "mniColumnSelector")->trigger();
    QVERIFY(!grid->Selector()->isVisible());
    grid->PopupColumnMenu(machine, {});
    QVERIFY(!MenuAction(*grid, "mniColumnSelector")->isChecked());
    grid->ColumnMenu()->close();
  }

  // A click on a header sorts by its column, a second click the other way round; the
  // header shows it. A grid that does not sort ignores clicks.
  void headerClicksSort() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    const int count = grid->Proxy()->ColumnOf(Count);
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, InSection(*grid, count));
    QCOMPARE(Summary(grid->Layout()), QString("groups State+ | shown Machine,Domain,Count | hidden  | sort Count+"));
    QCOMPARE(grid->Header()->sortIndicatorSection(), count);
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, InSection(*grid, count));
    QCOMPARE(Summary(grid->Layout()), QString("groups State+ | shown Machine,Domain,Count | hidden  | sort Count-"));
    QCOMPARE(grid->Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(Shown(*grid), (QStringList{"v State: Failed (1)", "PC1", "v State: OK (3)", "PC4", "PC2", "PC3"}));

    auto dialog = Grid(table, Flat(), kOneRow);
    QTest::mouseClick(dialog->Header()->viewport(), Qt::LeftButton, {}, InSection(*dialog, 3));
    QVERIFY(dialog->Layout().sort.empty());
    QCOMPARE(Shown(*dialog), (QStringList{"PC3", "PC1", "PC2", "PC4"}));
  }

  void drops_data() {
    QTest::addColumn<ColumnOrigin>("origin");
    QTest::addColumn<int>("field");
    QTest::addColumn<ColumnOrigin>("target");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("layout");
    const auto header = ColumnOrigin::Header;
    const auto panel = ColumnOrigin::GroupPanel;
    const auto selector = ColumnOrigin::Selector;
    // Starting from: grouped by State, Count not shown.
    const QString start = "groups State+ | shown Machine,Domain | hidden Count | sort Machine+";
    QTest::newRow("header onto the panel's end")
        << header << int{Domain} << panel << -1 << "groups State+,Domain+ | shown Machine | hidden Count | sort Machine+";
    QTest::newRow("header onto the panel's start")
        << header << int{Domain} << panel << 0 << "groups Domain+,State+ | shown Machine | hidden Count | sort Machine+";
    QTest::newRow("a sorted header grouped, its sort dropped")
        << header << int{Machine} << panel << -1 << "groups State+,Machine+ | shown Domain | hidden Count | sort ";
    QTest::newRow("group button between headers")
        << panel << int{Status} << header << 1 << "groups  | shown Machine,State,Domain | hidden Count | sort Machine+";
    QTest::newRow("group button after the headers")
        << panel << int{Status} << header << -1 << "groups  | shown Machine,Domain,State | hidden Count | sort Machine+";
    QTest::newRow("group button along the panel") << panel << int{Status} << panel << -1 << start;
    QTest::newRow("header moved to the end")
        << header << int{Machine} << header << -1 << "groups State+ | shown Domain,Machine | hidden Count | sort Machine+";
    QTest::newRow("header moved to the front")
        << header << int{Domain} << header << 0 << "groups State+ | shown Domain,Machine | hidden Count | sort Machine+";
    QTest::newRow("header dropped where it is") << header << int{Machine} << header << 0 << start;
    QTest::newRow("header onto the selector")
        << header << int{Machine} << selector << 0 << "groups State+ | shown Domain | hidden Machine,Count | sort Machine+";
    QTest::newRow("group button onto the selector")
        << panel << int{Status} << selector << 0 << "groups  | shown Machine,Domain | hidden State,Count | sort Machine+";
    QTest::newRow("hidden column onto the headers")
        << selector << int{Count} << header << 0 << "groups State+ | shown Count,Machine,Domain | hidden  | sort Machine+";
    QTest::newRow("hidden column onto the panel")
        << selector << int{Count} << panel << -1 << "groups State+,Count+ | shown Machine,Domain | hidden  | sort Machine+";
  }

  // A column dragged from the header, a group button or the selector and dropped on the
  // header, the group panel or the selector moves, groups, ungroups, hides or shows it.
  void drops() {
    QFETCH(ColumnOrigin, origin);
    QFETCH(int, field);
    QFETCH(ColumnOrigin, target);
    QFETCH(int, before);
    QFETCH(QString, layout);
    tables::DataTable table(Layout());
    Fill(table);
    tables::GridLayout start = Grouped();
    start.columns[*start.ColumnOf(Count)].visible = false;
    auto grid = Grid(table, start, kWorking);
    grid->PopupColumnMenu(0, {});
    MenuAction(*grid, "mniColumnSelector")->trigger();  // open, to be dropped on
    grid->ColumnMenu()->close();
    DropAt(*grid, {static_cast<const QWidget*>(grid.get()), static_cast<size_t>(field), origin}, {target, before});
    QCOMPARE(Summary(grid->Layout()), layout);
    // The header, the panel and the selector show the new layout.
    QStringList shown = layout.section(" | ", 1, 1).mid(6).split(',', Qt::SkipEmptyParts);
    QCOMPARE(Headers(*grid), shown);
    QStringList buttons;
    for (const QToolButton* button : grid->Groups()->Buttons()) buttons << button->text();
    QStringList groups = layout.section(" | ", 0, 0).mid(7).split(',', Qt::SkipEmptyParts);
    for (QString& group : groups) group.chop(1);
    QCOMPARE(buttons, groups);
    QStringList hidden;
    for (int i = 0; i < grid->Selector()->List()->count(); ++i) hidden << grid->Selector()->List()->item(i)->text();
    QCOMPARE(hidden, layout.section(" | ", 2, 2).mid(7).split(',', Qt::SkipEmptyParts));
    // The panel, with its buttons or without, lies above the headers, which the mouse
    // reaches where they show.
    QVERIFY(grid->Groups()->geometry().bottom() < grid->Header()->SectionsBand().top());
    QVERIFY(grid->Header()->SectionsBand().height() >= grid->Header()->fontMetrics().height());
    // A group row runs across every column shown.
    if (!groups.isEmpty()) {
      int first = 0;
      while (grid->Header()->isSectionHidden(first)) ++first;
      QCOMPARE(grid->columnSpan(0, first), grid->model()->columnCount() - first);
    }
  }

  // A column of another grid is no column of this one: its drop changes nothing.
  void dropsFromAnotherGridAreRefused() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    auto other = Grid(table, Grouped(), kWorking);
    const tables::GridLayout before = grid->Layout();
    DropAt(*grid, {static_cast<const QWidget*>(other.get()), Domain, ColumnOrigin::Header}, {ColumnOrigin::GroupPanel, -1});
    DropAt(*grid, {static_cast<const QWidget*>(other.get()), Machine, ColumnOrigin::Header}, {ColumnOrigin::Header, -1});
    QCOMPARE(grid->Layout(), before);
  }

  // The group panel's buttons say what they group by and which way; a click reverses it.
  void groupButtons() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    QCOMPARE(grid->Groups()->accessibleName(), QString("Group panel"));
    QCOMPARE(grid->Groups()->Buttons().size(), size_t{1});
    QToolButton* button = grid->Groups()->Buttons()[0];
    QCOMPARE(button->accessibleName(), QString("Grouped by State"));
    QVERIFY(button->accessibleDescription().startsWith("ascending"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(Summary(grid->Layout()), QString("groups State- | shown Machine,Domain,Count | hidden  | sort Machine+"));
    QCOMPARE(Shown(*grid), (QStringList{"v State: OK (3)", "PC2", "PC3", "PC4", "v State: Failed (1)", "PC1"}));
    QVERIFY(grid->Groups()->Buttons()[0]->accessibleDescription().startsWith("descending"));
    // From the keyboard too; the focus stays on the button and the grid keeps its rows picked.
    grid->SelectRow(5);  // PC1
    grid->Groups()->Buttons()[0]->setFocus();
    QTest::keyClick(grid->Groups()->Buttons()[0], Qt::Key_Space);
    QCOMPARE(Summary(grid->Layout()), QString("groups State+ | shown Machine,Domain,Count | hidden  | sort Machine+"));
    QVERIFY(grid->Groups()->Buttons()[0]->hasFocus());
    QCOMPARE(grid->SelectedBookmarks(), std::vector{At(table, 1)});
  }

  // A group row collapses and expands by a click on its arrow, a double click, Left and
  // Right, - and +; Left on a collapsed inner group goes to its outer group.
  void groupsExpandAndCollapse() {
    tables::DataTable table(Layout());
    Fill(table);
    tables::GridLayout layout = Grouped();
    layout.groups.push_back({.field = Domain});
    auto grid = Grid(table, layout, kWorking);
    const QStringList expanded{"v State: Failed (1)", "v Domain: D2 (1)", "PC1",          "v State: OK (3)",
                               "v Domain: D1 (2)",    "PC2",              "PC3",          "v Domain: D2 (1)",
                               "PC4"};
    QCOMPARE(Shown(*grid), expanded);
    const auto arrow = [&](int row) {
      const QRect rect = grid->visualRect(grid->model()->index(row, 0));
      return gui::GridDelegate::ArrowRect(rect, grid->Proxy()->GroupLevel(row)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, arrow(3));
    QCOMPARE(Shown(*grid), (QStringList{"v State: Failed (1)", "v Domain: D2 (1)", "PC1", "> State: OK (3)"}));
    QCOMPARE(grid->currentIndex().row(), 3);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(3, 0)).center());
    QCOMPARE(Shown(*grid), expanded);

    grid->SelectRow(4);  // OK / D1
    QTest::keyClick(grid.get(), Qt::Key_Left);
    QCOMPARE(Shown(*grid)[4], QString("> Domain: D1 (2)"));
    QTest::keyClick(grid.get(), Qt::Key_Left);
    QCOMPARE(grid->currentIndex().row(), 3);
    QTest::keyClick(grid.get(), Qt::Key_Minus);
    QCOMPARE(Shown(*grid).size(), 4);
    QTest::keyClick(grid.get(), Qt::Key_Plus);
    QCOMPARE(Shown(*grid)[4], QString("> Domain: D1 (2)"));
    grid->SelectRow(4);
    QTest::keyClick(grid.get(), Qt::Key_Right);
    QCOMPARE(Shown(*grid), expanded);
  }

  // The filter row writes what is typed into the table's filter, exactly as the table reads
  // it, case-insensitive; every cell's condition counts. A text that makes no condition is
  // marked and changes nothing; emptied cells show every row again.
  void filterRowFiltersTheTable() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Grouped(), kWorking);
    grid->ShowFilterRow(table);
    gui::FilterRow* filters = grid->Filters();
    QVERIFY(filters->isVisible());
    QVERIFY(!filters->EditOf(Status)->isVisible());  // the grouped column has no cell
    QLineEdit* machine = filters->EditOf(Machine);
    QLineEdit* count = filters->EditOf(Count);
    QVERIFY(machine->isVisible());
    QCOMPARE(machine->accessibleName(), QString("Filter Machine"));
    // Panel, headers and filter row one under the other, the rows below them all.
    const QRect band = grid->Header()->SectionsBand();
    QVERIFY(grid->Groups()->geometry().bottom() < band.top());
    QVERIFY(filters->geometry().top() > band.bottom());
    QVERIFY(band.height() >= grid->Header()->fontMetrics().height());
    QCOMPARE(grid->viewport()->geometry().top(), grid->Header()->geometry().bottom() + 1);

    QTest::keyClicks(machine, "pc");
    QTest::keyClick(machine, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(table.Filter()), QString("(UPPER(Machine) LIKE UPPER('pc%'))"));
    QVERIFY(table.FilterCaseInsensitive());
    QTest::keyClicks(count, ">2");
    QTest::keyClick(count, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(table.Filter()), QString("(UPPER(Machine) LIKE UPPER('pc%')) AND (Count > 2)"));
    QCOMPARE(Shown(*grid), (QStringList{"v State: OK (2)", "PC2", "PC4"}));

    count->clear();
    QTest::keyClicks(count, ">two");
    QTest::keyClick(count, Qt::Key_Return);
    QVERIFY(count->property("invalid").toBool());
    QVERIFY(!count->toolTip().isEmpty());
    QCOMPARE(QString::fromStdString(table.Filter()), QString("(UPPER(Machine) LIKE UPPER('pc%')) AND (Count > 2)"));

    QTest::keyClick(count, Qt::Key_Escape);
    QVERIFY(!count->property("invalid").toBool());
    QCOMPARE(QString::fromStdString(table.Filter()), QString("(UPPER(Machine) LIKE UPPER('pc%'))"));
    QTest::keyClick(machine, Qt::Key_Escape);
    QVERIFY(!table.IsFiltered());
    QCOMPARE(Shown(*grid).size(), 6);
  }

  // Typing alone writes the filter once the delay has passed.
  void filterRowWritesAfterTyping() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Flat(), {});
    grid->ShowFilterRow(table, false);
    grid->Filters()->SetDelay(std::chrono::milliseconds(1));
    QTest::keyClicks(grid->Filters()->EditOf(Domain), "=D2");
    QTRY_COMPARE(QString::fromStdString(table.Filter()), QString("(Domain = 'D2')"));
    QCOMPARE(Shown(*grid), (QStringList{"PC1", "PC4"}));
  }

  // Home and End go to the first and last row, Ctrl+A picks them all, Delete asks the
  // owner, F2 edits the current row's first editable cell, Insert adds a row and edits it.
  void keys() {
    tables::DataTable table(Layout());
    Fill(table);
    auto grid = Grid(table, Flat(), {}, true);
    grid->Model()->SetEditHandler([&](tables::Bookmark row, size_t field, const std::string& text) {
      table.Update(row, {{table.Fields().at(field).name, tables::ValueRef(text)}});
    });
    QSignalSpy remove(grid.get(), &gui::TVozDbGrid::deleteRequested);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 3));
    QTest::keyClick(grid.get(), Qt::Key_End);
    QCOMPARE(grid->currentIndex().row(), 3);
    QTest::keyClick(grid.get(), Qt::Key_Home);
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->CurrentRow(), std::optional(At(table, 1)));
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(grid->SelectedCount(), size_t{4});
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(table.RowCount(), size_t{4});

    QTest::keyClick(grid.get(), Qt::Key_F2);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(grid->currentIndex().column(), 0);
    editor->selectAll();
    QTest::keyClicks(editor, "PC9");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table.RowAt(1).Text(Machine), std::string_view("PC9"));

    // Without a handler Insert adds nothing.
    QTest::keyClick(grid.get(), Qt::Key_Insert);
    QCOMPARE(table.RowCount(), size_t{4});
    grid->SetInsertHandler([&] { return std::optional(table.RowById(table.Append({{"Count", 7}})).GetBookmark()); });
    QTest::keyClick(grid.get(), Qt::Key_Insert);
    QCOMPARE(table.RowCount(), size_t{5});
    QCOMPARE(grid->CurrentRow(), std::optional(At(table, 4)));
    QCOMPARE(grid->SelectedCount(), size_t{1});
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QTest::keyClicks(editor, "NEW");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table.RowAt(4).Text(Machine), std::string_view("NEW"));
  }

  // Delete in a working grid is the list's "Delete Selected": the owner's question first,
  // the rows deleted only on Yes.
  void deleteKeyAsksFirst() {
    tables::DataTable table(Layout());
    Fill(table);
    base::ScriptedDialogs dialogs;
    gui::QtUiQueue ui;
    tables::ListCommands commands(table, dialogs, tables::kStatusInformationFiles);
    app::ListFileTools files(ui, dialogs);
    auto grid = Grid(table, Grouped(), kWorking);
    QMenu menu;
    gui::AddListCommands(&menu, commands, files, grid.get(), dialogs);
    grid->SelectRow(1);  // PC1
    grid->setFocus();
    dialogs.QueueConfirm(false);
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    QCOMPARE(dialogs.Shown().size(), size_t{1});
    QCOMPARE(dialogs.Shown()[0].message, std::string(tables::kDeleteRecordsMessage));
    QCOMPARE(dialogs.Shown()[0].caption, std::string(tables::kDeleteRecordsTitle));
    QCOMPARE(table.RowCount(), size_t{4});
    dialogs.QueueConfirm(true);
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    QCOMPARE(table.RowCount(), size_t{3});
    QCOMPARE(Shown(*grid), (QStringList{"v State: OK (3)", "PC2", "PC3", "PC4"}));
  }
};

QTEST_MAIN(TVozDbGridTest)
#include "TVozDbGridTest.moc"
