// The grid over a table model, driven through its widget: what a dialog's one-row grid asks
// of its owner, a working grid's selection kept through changes of other rows and given in
// table order whatever the sort, typing over a cell, and a grid that follows its table
// while it shows.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>

#include "gui/grids/GridView.h"
#include "tables/DataTable.h"

namespace {

using tables::FieldType;

enum Field : size_t { ID, Name, Count };

tables::TableLayout Layout() {
  return {
      "tbGridViewTest",
      {{"ID", FieldType::AutoInc, 0, ""}, {"Name", FieldType::String, 40, ""}, {"Count", FieldType::Integer, 0, ""}}};
}

std::vector<gui::TableColumn> Columns() {
  return {{.field = Name, .caption = "Name", .editable = true}, {.field = Count, .caption = "Count"}};
}

void Fill(tables::DataTable& table, std::initializer_list<int> counts) {
  for (int count : counts) table.Append({{"Name", "r" + std::to_string(table.RowCount())}, {"Count", count}});
}

tables::Bookmark At(const tables::DataTable& table, size_t index) { return table.RowAt(index).GetBookmark(); }

std::unique_ptr<gui::GridView> Grid(const tables::DataTable& table, gui::GridOptions options) {
  auto grid = std::make_unique<gui::GridView>(new gui::TableModel(table, Columns()), options);
  grid->resize(400, 300);
  return grid;
}

constexpr gui::GridOptions kOneRow{.sortable = false, .selection = gui::GridSelection::OneRow, .enterEdits = true};

}  // namespace

class GridViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Delete asks to delete the current row, Enter (where asked) and a double click to edit
  // it; the current row is the one picked, as its bookmark.
  void oneRowGridAsksItsOwner() {
    tables::DataTable table(Layout());
    Fill(table, {1, 2, 3});
    for (const bool enterEdits : {true, false}) {
      gui::GridOptions options = kOneRow;
      options.enterEdits = enterEdits;
      auto grid = Grid(table, options);
      grid->show();
      QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
      QSignalSpy edit(grid.get(), &gui::GridView::editRequested);
      QSignalSpy remove(grid.get(), &gui::GridView::deleteRequested);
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

  // A new filter resets the model; the one-row grid lands on the first row shown, so that
  // its owner's commands still have a row.
  void oneRowGridStaysOnARowThroughAReset() {
    tables::DataTable table(Layout());
    Fill(table, {0, 5, 6});
    auto grid = Grid(table, kOneRow);
    grid->SelectRow(0);
    table.SetFilter("Count > 0");
    grid->Model()->Sync();
    QCOMPARE(grid->CurrentRow(), std::optional(At(table, 1)));
  }

  // Rows sort by number, not by text; the selection is given in table order and survives
  // rows deleted, appended and edited around it, since the grid is told of those rows only.
  void selectionSurvivesChangesOfOtherRows() {
    tables::DataTable table(Layout());
    Fill(table, {5, 40, 3, 100, 2, 7});
    auto grid = Grid(table, {.sortColumn = 1});
    QStringList sorted;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      sorted << QString::fromUtf8(grid->RowAtView(row).Text(Name));
    QCOMPARE(sorted, (QStringList{"r4", "r2", "r0", "r5", "r1", "r3"}));

    grid->selectionModel()->select(grid->model()->index(4, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);  // r1
    grid->selectionModel()->select(grid->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);  // r2
    const std::vector<tables::Bookmark> chosen{At(table, 1), At(table, 2)};
    QCOMPARE(grid->SelectedBookmarks(), chosen);

    table.Delete(At(table, 0));
    Fill(table, {1, 50});
    table.Update(At(table, 3), {{"Count", 0}});  // r4 moves in the sort
    grid->Model()->Sync();
    QCOMPARE(grid->SelectedBookmarks(), chosen);
    QCOMPARE(grid->SelectedCount(), size_t{2});
  }

  // Typing over a cell of an editable column edits it in place: the text goes to the edit
  // handler, which changes the table; the grid shows the new value.
  void typingOverACellEditsIt() {
    tables::DataTable table(Layout());
    Fill(table, {1, 2});
    auto grid = Grid(table, {});
    std::optional<tables::Bookmark> edited;
    grid->Model()->SetEditHandler([&](tables::Bookmark row, size_t field, const std::string& text) {
      edited = row;
      table.Update(row, {{table.Fields().at(field).name, tables::ValueRef(text)}});
    });
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid.get(), 'n');
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "ew");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(grid->model()->index(1, 0).data().toString(), QString("new"));
    QCOMPARE(edited, std::optional(At(table, 1)));
    QCOMPARE(table.RowAt(1).Text(Name), std::string_view("new"));
    // A column without editing takes no typing.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid.get(), '9');
    QCOMPARE(table.RowAt(0).Int(Count), 1);
  }

  // A following grid takes in what changes while it shows, without its owner's help; it
  // stops while hidden and is up to date at once when shown again.
  void followsItsTableWhileItShows() {
    tables::DataTable table(Layout());
    auto grid = Grid(table, kOneRow);
    grid->FollowTable(std::chrono::milliseconds(1));
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    Fill(table, {1, 2});
    QTRY_COMPARE(grid->model()->rowCount(), 2);
    grid->hide();
    Fill(table, {3});
    QTest::qWait(30);
    QCOMPARE(grid->model()->rowCount(), 2);
    grid->show();
    QCOMPARE(grid->model()->rowCount(), 3);
  }
};

QTEST_MAIN(GridViewTest)
#include "GridViewTest.moc"
