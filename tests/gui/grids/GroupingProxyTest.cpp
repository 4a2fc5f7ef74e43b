// The grouping proxy over a table model: what it shows and what it tells its views for each
// change of the table (rows joining and leaving groups, groups appearing and vanishing, a
// row moved by an edit, a new filter), under a model tester; the rows kept where they are
// through an edit that moves them; collapsed groups through changes; new layouts.
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QtTest>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "gui/grids/GroupingProxy.h"
#include "tables/DataTable.h"

namespace {

using tables::FieldType;

enum Field : size_t { ID, Machine, Status, Domain, Count };

tables::TableLayout Layout() {
  return {"tbGroupingTest",
          {{"ID", FieldType::AutoInc, 0, ""},
           {"Machine", FieldType::String, 40, ""},
           {"Status", FieldType::String, 40, ""},
           {"Domain", FieldType::String, 40, ""},
           {"Count", FieldType::Integer, 0, ""}}};
}

tables::GridLayout ByStatus() {
  return {.columns = {{.field = Machine, .caption = "Machine"},
                      {.field = Status, .caption = "State"},
                      {.field = Domain, .caption = "Domain"},
                      {.field = Count, .caption = "Count"}},
          .groups = {{.field = Status}},
          .sort = {{.field = Machine}}};
}

void Add(tables::DataTable& table, const char* machine, const char* status, int count, const char* domain = "D") {
  table.Append({{"Machine", machine}, {"Status", status}, {"Domain", domain}, {"Count", count}});
}

// PC3 OK, PC1 Failed, PC2 OK: grouped by status, sorted by machine.
void Fill(tables::DataTable& table) {
  Add(table, "PC3", "OK", 1);
  Add(table, "PC1", "Failed", 2);
  Add(table, "PC2", "OK", 3);
}

tables::Bookmark At(const tables::DataTable& table, size_t index) { return table.RowAt(index).GetBookmark(); }

tables::Bookmark Of(const tables::DataTable& table, std::string_view machine) {
  return table.Locate({{"Machine", machine}}).GetBookmark();
}

// What the proxy shows: a group row as "> its text" (indented by its level), a data row as
// its machine and count.
QStringList Shown(const gui::GroupingProxy& proxy) {
  QStringList rows;
  for (int row = 0; row < proxy.rowCount(); ++row) {
    if (proxy.IsGroupRow(row)) {
      rows << QString(proxy.GroupLevel(row) * 2, ' ') + (proxy.IsExpanded(row) ? "v " : "> ") +
                  proxy.index(row, 0).data().toString();
    } else {
      rows << proxy.index(row, 0).data().toString() + " " + proxy.index(row, 3).data().toString();
    }
  }
  return rows;
}

// The group rows a row lies under, outermost first, as their texts.
QStringList Path(const gui::GroupingProxy& proxy, int row) {
  QStringList path;
  for (int group = proxy.GroupRowOf(row); group >= 0; group = proxy.GroupRowOf(group))
    path.prepend(proxy.index(group, 0).data().toString());
  return path;
}

// A table, its model and the proxy over them, with a model tester watching the proxy and a
// count of its resets.
struct Fixture {
  explicit Fixture(tables::GridLayout layout = ByStatus()) : table(Layout()) {
    Fill(table);
    model = std::make_unique<gui::TableModel>(table, gui::ColumnsOf(layout));
    proxy = std::make_unique<gui::GroupingProxy>(model.get(), std::move(layout));
    tester = std::make_unique<QAbstractItemModelTester>(proxy.get(),
                                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QObject::connect(proxy.get(), &QAbstractItemModel::modelReset, [this] { ++resets; });
    QObject::connect(proxy.get(), &QAbstractItemModel::layoutChanged, [this] { ++moves; });
    QObject::connect(proxy.get(), &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
      for (int row = from.row(); row <= to.row(); ++row) refreshed << row;
    });
  }
  tables::DataTable table;
  std::unique_ptr<gui::TableModel> model;
  std::unique_ptr<gui::GroupingProxy> proxy;
  std::unique_ptr<QAbstractItemModelTester> tester;
  int resets = 0;
  int moves = 0;
  QList<int> refreshed;  // rows the views were told to show again
};

using Change = std::function<void(tables::DataTable&)>;

}  // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(tables::GridLayout)

class GroupingProxyTest : public QObject {
  Q_OBJECT

 private slots:
  void followsTheTable_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("resets");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QList<int>>("refreshed");

    QTest::newRow("as filled") << Change([](tables::DataTable&) {})
                               << QStringList{"v State: Failed (1)", "PC1 2", "v State: OK (2)", "PC2 3", "PC3 1"}
                               << false << false << QList<int>{};
    QTest::newRow("a row joins a group")
        << Change([](tables::DataTable& t) { Add(t, "PC0", "OK", 4); })
        << QStringList{"v State: Failed (1)", "PC1 2", "v State: OK (3)", "PC0 4", "PC2 3", "PC3 1"} << false << false
        << QList<int>{2};
    QTest::newRow("a row brings its group")
        << Change([](tables::DataTable& t) { Add(t, "PC9", "Busy", 5); })
        << QStringList{"v State: Busy (1)", "PC9 5", "v State: Failed (1)", "PC1 2", "v State: OK (2)", "PC2 3", "PC3 1"}
        << false << false << QList<int>{};
    QTest::newRow("rows join several groups at once") << Change([](tables::DataTable& t) {
      Add(t, "PC4", "OK", 6);
      Add(t, "PC0", "Failed", 7);
      Add(t, "PC5", "", 8);
    }) << QStringList{"v State: (empty) (1)", "PC5 8", "v State: Failed (2)", "PC0 7", "PC1 2", "v State: OK (3)",
                      "PC2 3", "PC3 1", "PC4 6"}
       << false << false << QList<int>{2, 5};
    QTest::newRow("the last row of a group leaves")
        << Change([](tables::DataTable& t) { t.Delete(Of(t, "PC1")); })
        << QStringList{"v State: OK (2)", "PC2 3", "PC3 1"} << false << false << QList<int>{};
    QTest::newRow("a row leaves a group")
        << Change([](tables::DataTable& t) { t.Delete(Of(t, "PC2")); })
        << QStringList{"v State: Failed (1)", "PC1 2", "v State: OK (1)", "PC3 1"} << false << false << QList<int>{2};
    QTest::newRow("an edit moves a row to another group")
        << Change([](tables::DataTable& t) { t.Update(Of(t, "PC3"), {{"Status", "Failed"}}); })
        << QStringList{"v State: Failed (2)", "PC1 2", "PC3 1", "v State: OK (1)", "PC2 3"} << false << true
        << QList<int>{0, 3, 2};
    QTest::newRow("an edit moves a row inside its group")
        << Change([](tables::DataTable& t) { t.Update(Of(t, "PC3"), {{"Machine", "PC0"}}); })
        << QStringList{"v State: Failed (1)", "PC1 2", "v State: OK (2)", "PC0 1", "PC2 3"} << false << true
        << QList<int>{3};
    QTest::newRow("an edit makes a new group and empties one")
        << Change([](tables::DataTable& t) { t.Update(Of(t, "PC1"), {{"Status", "Up"}}); })
        << QStringList{"v State: OK (2)", "PC2 3", "PC3 1", "v State: Up (1)", "PC1 2"} << false << true
        << QList<int>{4};
    QTest::newRow("an edit of a value the rows are not ordered by")
        << Change([](tables::DataTable& t) { t.Update(Of(t, "PC2"), {{"Count", 30}}); })
        << QStringList{"v State: Failed (1)", "PC1 2", "v State: OK (2)", "PC2 30", "PC3 1"} << false << false
        << QList<int>{3};
    QTest::newRow("a new filter") << Change([](tables::DataTable& t) { t.SetFilter("Count > 1"); })
                                  << QStringList{"v State: Failed (1)", "PC1 2", "v State: OK (1)", "PC2 3"} << true
                                  << false << QList<int>{};
    QTest::newRow("emptied") << Change([](tables::DataTable& t) { t.Empty(); }) << QStringList{} << false << false
                             << QList<int>{};
  }

  // Each change shows as the grouping of the rows afterwards; rows join and leave where
  // they stand and an edit moves its row, without a reset, which only a new filter makes.
  void followsTheTable() {
    QFETCH(Change, change);
    QFETCH(QStringList, shown);
    QFETCH(bool, resets);
    QFETCH(bool, moves);
    QFETCH(QList<int>, refreshed);
    Fixture f;
    change(f.table);
    f.model->Sync();
    QCOMPARE(Shown(*f.proxy), shown);
    QCOMPARE(f.resets > 0, resets);
    QCOMPARE(f.moves > 0, moves);
    if (!resets) QCOMPARE(f.refreshed, refreshed);
  }

  // A row picked in the view stays picked when an edit moves it to another group, and so do
  // the other rows picked.
  void rowsKeepTheirPlaceInTheViewThroughAMove() {
    Fixture f;
    const QPersistentModelIndex pc3 = f.proxy->index(4, 1);
    const QPersistentModelIndex pc1 = f.proxy->index(1, 2);
    f.table.Update(Of(f.table, "PC3"), {{"Status", "Failed"}});
    f.model->Sync();
    QCOMPARE(pc3.row(), 2);
    QCOMPARE(pc3.column(), 1);
    QCOMPARE(pc3.data().toString(), QString("Failed"));
    QCOMPARE(pc1.row(), 1);
    QCOMPARE(f.model->RowAt(f.proxy->SourceRow(pc3.row())).GetBookmark(), Of(f.table, "PC3"));
  }

  // A collapsed group keeps its rows out of the view while rows join it and others leave;
  // its count follows. Expanding shows them again, nested groups as they were left.
  void collapsedGroupsStayCollapsed() {
    tables::GridLayout layout = ByStatus();
    layout.groups.push_back({.field = Domain});
    Fixture f(layout);
    Add(f.table, "PC4", "OK", 4, "E");
    f.model->Sync();
    QCOMPARE(Shown(*f.proxy), (QStringList{"v State: Failed (1)", "  v Domain: D (1)", "PC1 2", "v State: OK (3)",
                                           "  v Domain: D (2)", "PC2 3", "PC3 1", "  v Domain: E (1)", "PC4 4"}));
    f.proxy->SetExpanded(4, false);  // OK / D
    f.proxy->SetExpanded(3, false);  // OK
    QCOMPARE(Shown(*f.proxy), (QStringList{"v State: Failed (1)", "  v Domain: D (1)", "PC1 2", "> State: OK (3)"}));
    Add(f.table, "PC5", "OK", 5, "D");
    f.table.Delete(Of(f.table, "PC1"));
    f.model->Sync();
    QCOMPARE(Shown(*f.proxy), (QStringList{"> State: OK (4)"}));
    QCOMPARE(f.resets, 0);
    f.proxy->SetExpanded(0, true);
    QCOMPARE(Shown(*f.proxy), (QStringList{"v State: OK (4)", "  > Domain: D (3)", "  v Domain: E (1)", "PC4 4"}));
    // A row inside the collapsed group is revealed, its groups expanded.
    const int row = f.proxy->Reveal(f.model->RowOf(Of(f.table, "PC5")));
    QCOMPARE(f.proxy->index(row, 0).data().toString(), QString("PC5"));
    QCOMPARE(f.proxy->GroupRowOf(row), 1);
    QCOMPARE(f.proxy->GroupRowOf(1), 0);
    QCOMPARE(f.proxy->GroupRowOf(0), -1);
  }

  // A group row stands for every row under it, also those of collapsed groups; a data row
  // for itself.
  void groupRowsStandForTheirRows() {
    Fixture f;
    f.proxy->SetExpanded(2, false);
    const auto machines = [&](int row) {
      QStringList names;
      for (const int source : f.proxy->SourceRowsUnder(row))
        names << QString::fromUtf8(f.model->RowAt(source).Text(Machine));
      return names;
    };
    QCOMPARE(machines(2), (QStringList{"PC2", "PC3"}));
    QCOMPARE(machines(0), QStringList{"PC1"});
    QCOMPARE(machines(1), QStringList{"PC1"});
    QCOMPARE(f.proxy->SourceRow(0), -1);
    QCOMPARE(f.proxy->RowOfSource(f.model->RowOf(Of(f.table, "PC3"))), -1);  // collapsed
  }

  void newLayouts_data() {
    QTest::addColumn<tables::GridLayout>("layout");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("resets");
    tables::GridLayout descending = ByStatus();
    descending.groups[0].descending = true;
    descending.sort = {{.field = Count, .descending = true}};
    tables::GridLayout flat = ByStatus();
    flat.groups.clear();
    tables::GridLayout byCount = ByStatus();
    byCount.groups = {{.field = Count}};
    byCount.columns[3].caption = "Number";
    tables::GridLayout fewer = ByStatus();
    fewer.columns.pop_back();
    QTest::newRow("reordered") << descending
                               << QStringList{"v State: OK (2)", "PC2 3", "PC3 1", "v State: Failed (1)", "PC1 2"}
                               << false;
    QTest::newRow("ungrouped") << flat << QStringList{"PC1 2", "PC2 3", "PC3 1"} << false;
    QTest::newRow("regrouped, captions changed")
        << byCount << QStringList{"v Number: 1 (1)", "PC3 1", "v Number: 2 (1)", "PC1 2", "v Number: 3 (1)", "PC2 3"}
        << false;
    tables::GridLayout moved = ByStatus();
    std::swap(moved.columns[0], moved.columns[3]);
    QTest::newRow("columns moved") << moved
                                   << QStringList{"v State: Failed (1)", "2 PC1", "v State: OK (2)", "3 PC2", "1 PC3"}
                                   << false;
    QTest::newRow("other columns") << fewer
                                   << QStringList{"v State: Failed (1)", "PC1 ", "v State: OK (2)", "PC2 ", "PC3 "}
                                   << true;
  }

  // A new layout regroups and reorders the rows where they are; only other columns reset.
  void newLayouts() {
    QFETCH(tables::GridLayout, layout);
    QFETCH(QStringList, shown);
    QFETCH(bool, resets);
    Fixture f;
    f.proxy->SetLayout(layout);
    QCOMPARE(Shown(*f.proxy), shown);
    QCOMPARE(f.resets > 0, resets);
    QCOMPARE(f.proxy->Layout(), layout);
  }

  // Moved columns take what is picked in them along.
  void columnsMoveWithWhatIsPickedInThem() {
    Fixture f;
    const QPersistentModelIndex count(f.proxy->index(1, 3));
    tables::GridLayout moved = ByStatus();
    std::rotate(moved.columns.begin(), moved.columns.begin() + 3, moved.columns.end());  // Count first
    f.proxy->SetLayout(moved);
    QCOMPARE(count.column(), 0);
    QCOMPARE(count.data().toString(), QString("2"));
    QCOMPARE(f.proxy->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Count"));
    QCOMPARE(f.proxy->FieldOf(0), size_t{Count});
    QCOMPARE(f.proxy->ColumnOf(Machine), 1);
  }

  // Whatever happens to the table, to the layout and to the groups' state, step by step,
  // the proxy shows what a proxy built afresh over the table shows, and the model tester
  // finds nothing wrong with what it told its views on the way.
  void showsWhatAFreshProxyShows() {
    tables::GridLayout layout = ByStatus();
    layout.groups.push_back({.field = Domain});
    Fixture f(layout);
    std::mt19937 random(21);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* statuses[] = {"OK", "Failed", "", "Busy"};
    const char* domains[] = {"D", "E", "F"};
    const std::vector<tables::GridLayout> layouts = [&] {
      tables::GridLayout flat = ByStatus();
      flat.groups.clear();
      tables::GridLayout byDomain = ByStatus();
      byDomain.groups = {{.field = Domain, .descending = true}};
      byDomain.sort = {{.field = Count, .descending = true}};
      return std::vector{layout, flat, byDomain, ByStatus()};
    }();
    for (int step = 0; step < 400; ++step) {
      const int what = pick(10);
      if (what < 3) {
        for (int n = pick(4) + 1; n > 0; --n)
          Add(f.table, ("PC" + std::to_string(pick(50))).c_str(), statuses[pick(4)], pick(9), domains[pick(3)]);
      } else if (what < 5 && f.table.RowCount() > 0) {
        for (int n = pick(3) + 1; n > 0 && f.table.RowCount() > 0; --n)
          f.table.Delete(At(f.table, static_cast<size_t>(pick(static_cast<int>(f.table.RowCount())))));
      } else if (what < 7 && f.table.RowCount() > 0) {
        const tables::Bookmark row = At(f.table, static_cast<size_t>(pick(static_cast<int>(f.table.RowCount()))));
        if (pick(2) == 0)
          f.table.Update(row, {{"Status", statuses[pick(4)]}});
        else
          f.table.Update(row, {{"Machine", "PC" + std::to_string(pick(50))}, {"Count", pick(9)}});
      } else if (what == 7) {
        f.proxy->SetLayout(layouts[static_cast<size_t>(pick(static_cast<int>(layouts.size())))]);
      } else if (what == 8 && f.proxy->rowCount() > 0) {
        const int row = pick(f.proxy->rowCount());
        f.proxy->SetExpanded(row, !f.proxy->IsExpanded(row));
      } else if (what == 9) {
        f.table.SetFilter(pick(3) == 0 ? "" : "Count > " + std::to_string(pick(5)));
      }
      f.model->Sync();
      // Afresh, every group expanded; then without the rows of the groups collapsed here.
      const gui::GroupingProxy fresh(f.model.get(), f.proxy->Layout());
      QSet<QString> collapsed;
      for (int row = 0; row < f.proxy->rowCount(); ++row)
        if (f.proxy->IsGroupRow(row) && !f.proxy->IsExpanded(row))
          collapsed << (Path(*f.proxy, row) << f.proxy->index(row, 0).data().toString()).join('/');
      QStringList expected;
      const QStringList all = Shown(fresh);
      for (int row = 0; row < fresh.rowCount(); ++row) {
        QStringList path = Path(fresh, row);
        bool hidden = false;
        for (int depth = 1; depth <= path.size() && !hidden; ++depth) hidden = collapsed.contains(path.mid(0, depth).join('/'));
        if (hidden) continue;
        QString line = all[row];
        if (fresh.IsGroupRow(row) && collapsed.contains((path << fresh.index(row, 0).data().toString()).join('/')))
          line.replace(line.indexOf("v "), 2, "> ");
        expected << line;
      }
      QCOMPARE(Shown(*f.proxy), expected);
    }
    QVERIFY(f.table.RowCount() > 0);
  }

  // Values come from the table model; group rows are selectable, never editable; the
  // columns' alignments place the values.
  void showsTheTableModelsValues() {
    Fixture f;
    tables::GridLayout layout = ByStatus();
    layout.columns[3].alignment = tables::ColumnAlignment::Right;
    f.proxy->SetLayout(layout);
    QCOMPARE(f.proxy->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("State"));
    QCOMPARE(f.proxy->index(1, 1).data().toString(), QString("Failed"));
    QCOMPARE(f.proxy->index(1, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(f.proxy->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(f.proxy->flags(f.proxy->index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QVERIFY(!f.proxy->setData(f.proxy->index(0, 0), "x", Qt::EditRole));
  }
};

QTEST_MAIN(GroupingProxyTest)
#include "GroupingProxyTest.moc"
