// The table model over a tables::DataTable: what it tells its views for each kind of
// change (its signals counted), a model tester over it and over a sorting proxy while the
// table changes, the values it shows, in-place edits, and a worker changing the table while
// the window thread syncs.
#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QtTest>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "gui/grids/TableModel.h"
#include "tables/DataTable.h"

namespace {

using tables::FieldType;

enum Field : size_t { ID, Name, Count, Secret, Place, Note };
constexpr int kNameColumn = 0, kCountColumn = 1, kSecretColumn = 2, kPlaceColumn = 3;  // Note is not shown

tables::TableLayout Layout() {
  return {"tbGridTest",
          {{"ID", FieldType::AutoInc, 0, ""},
           {"Name", FieldType::String, 40, ""},
           {"Count", FieldType::Integer, 0, ""},
           {"Secret", FieldType::String, 40, ""},
           {"Place", FieldType::String, 40, ""},
           {"Note", FieldType::String, 40, ""}}};
}

std::vector<gui::TableColumn> Columns() {
  return {{.field = Name, .caption = "Name"},
          {.field = Count, .caption = "Count"},
          {.field = Secret, .caption = "Secret", .mask = "****"},
          {.field = Place, .caption = "Place", .editable = true}};
}

std::string NameOf(int i) { return "r" + std::to_string(i); }

void Fill(tables::DataTable& table, int rows) {
  for (int i = 0; i < rows; ++i)
    table.Append({{"Name", NameOf(i)}, {"Count", i}, {"Secret", "pw" + std::to_string(i)}, {"Place", "here"}});
}

tables::Bookmark At(const tables::DataTable& table, size_t index) { return table.RowAt(index).GetBookmark(); }

// Every signal a model sends about its rows and values, as text.
class SignalLog : public QObject {
 public:
  explicit SignalLog(QAbstractItemModel& model) {
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
      lines << QString("inserted %1-%2").arg(first).arg(last);
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
      lines << QString("removed %1-%2").arg(first).arg(last);
    });
    connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
      lines << (from.row() == to.row() ? QString("changed %1:%2-%3").arg(from.row()).arg(from.column()).arg(to.column())
                                       : QString("changed rows %1-%2").arg(from.row()).arg(to.row()));
    });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { lines << "reset"; });
    connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { lines << "layout"; });
    connect(&model, &QAbstractItemModel::rowsMoved, this, [this] { lines << "moved"; });
    connect(&model, &QAbstractItemModel::columnsInserted, this, [this] { lines << "columns"; });
    connect(&model, &QAbstractItemModel::columnsRemoved, this, [this] { lines << "columns"; });
  }
  QStringList lines;
};

// What the model shows, row by row.
QStringList Shown(const QAbstractItemModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) cells << model.index(row, column).data().toString();
    rows << cells.join('|');
  }
  return rows;
}

// What the table holds, as a model over it with no filter of its own would show it.
QStringList Expected(const tables::DataTable& table) {
  QStringList rows;
  for (const tables::Row& row : table.Filtered())
    rows << QString("%1|%2|****|%3")
                .arg(QString::fromUtf8(row.Text(Name)))
                .arg(row.Int(Count))
                .arg(QString::fromUtf8(row.Text(Place)));
  return rows;
}

using Change = std::function<void(tables::DataTable&)>;

}  // namespace

Q_DECLARE_METATYPE(Change)

class TableModelTest : public QObject {
  Q_OBJECT

 private slots:
  // What one Sync tells the views after each kind of change: exactly the rows that joined
  // or left and exactly the cells whose shown value changed, or a reset.
  void signalsForEachChange_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expected");
    const auto update = [](size_t index, auto field, auto value) {
      return Change([=](tables::DataTable& t) { t.Update(At(t, index), {{field, value}}); });
    };

    QTest::newRow("nothing") << 5 << "" << Change([](tables::DataTable&) {}) << QStringList{};
    QTest::newRow("append three") << 5 << "" << Change([](tables::DataTable& t) { Fill(t, 3); })
                                  << QStringList{"inserted 5-7"};
    QTest::newRow("append to an empty table")
        << 0 << "" << Change([](tables::DataTable& t) { Fill(t, 2); }) << QStringList{"inserted 0-1"};
    QTest::newRow("edit one value") << 5 << "" << update(2, "Count", 20) << QStringList{"changed 2:1-1"};
    QTest::newRow("edit two neighbouring values") << 5 << "" << Change([](tables::DataTable& t) {
      t.Update(At(t, 1), {{"Name", "x"}, {"Count", 9}});
    }) << QStringList{"changed 1:0-1"};
    QTest::newRow("edit two values apart") << 5 << "" << Change([](tables::DataTable& t) {
      t.Update(At(t, 3), {{"Name", "x"}, {"Place", "there"}});
    }) << QStringList{"changed 3:0-0", "changed 3:3-3"};
    QTest::newRow("edit two rows") << 5 << "" << Change([](tables::DataTable& t) {
      t.Update(At(t, 4), {{"Count", 40}});
      t.Update(At(t, 0), {{"Count", 10}});
    }) << QStringList{"changed 0:1-1", "changed 4:1-1"};
    QTest::newRow("edit a field no column shows") << 5 << "" << update(2, "Note", "n") << QStringList{};
    QTest::newRow("edit a masked value") << 5 << "" << update(2, "Secret", "new") << QStringList{};
    QTest::newRow("edit to the same value") << 5 << "" << update(2, "Name", NameOf(2)) << QStringList{};
    QTest::newRow("delete one") << 5 << "" << Change([](tables::DataTable& t) { t.Delete(At(t, 1)); })
                                << QStringList{"removed 1-1"};
    QTest::newRow("delete the first") << 5 << "" << Change([](tables::DataTable& t) { t.Delete(At(t, 0)); })
                                      << QStringList{"removed 0-0"};
    QTest::newRow("delete the last") << 5 << "" << Change([](tables::DataTable& t) { t.Delete(At(t, 4)); })
                                     << QStringList{"removed 4-4"};
    QTest::newRow("delete runs apart") << 6 << "" << Change([](tables::DataTable& t) {
      const std::vector<tables::Bookmark> rows{At(t, 0), At(t, 2), At(t, 3)};
      t.Delete(rows);
    }) << QStringList{"removed 2-3", "removed 0-0"};
    QTest::newRow("delete, append and edit at once") << 5 << "" << Change([](tables::DataTable& t) {
      t.Delete(At(t, 1));
      Fill(t, 1);
      t.Update(At(t, 2), {{"Count", 30}});  // the row that was third
    }) << QStringList{"removed 1-1", "inserted 4-4", "changed 2:1-1"};
    QTest::newRow("clear") << 5 << "" << Change([](tables::DataTable& t) { t.Empty(); }) << QStringList{"removed 0-4"};
    QTest::newRow("every row replaced") << 5 << "" << Change([](tables::DataTable& t) {
      t.Empty();
      Fill(t, 2);
    }) << QStringList{"reset"};
    QTest::newRow("deletes too scattered to list") << 60 << "" << Change([](tables::DataTable& t) {
      std::vector<tables::Bookmark> rows;
      for (size_t i = 0; i < 60; i += 2) rows.push_back(At(t, i));
      t.Delete(rows);
    }) << QStringList{"reset"};
    QTest::newRow("set a filter") << 5 << "" << Change([](tables::DataTable& t) { t.SetFilter("Count > 1"); })
                                  << QStringList{"reset"};
    QTest::newRow("clear the filter") << 5 << "Count > 1" << Change([](tables::DataTable& t) { t.SetFilter(""); })
                                      << QStringList{"reset"};
    QTest::newRow("the filter's letter case")
        << 5 << "Name = 'R1'" << Change([](tables::DataTable& t) { t.SetFilter("Name = 'R1'", true); })
        << QStringList{"reset"};
    // Count > 1 shows r2, r3, r4.
    QTest::newRow("an edit takes a row out of the filter")
        << 5 << "Count > 1" << update(3, "Count", 0) << QStringList{"removed 1-1"};
    QTest::newRow("an edit brings a row into the filter")
        << 5 << "Count > 1" << update(1, "Count", 7) << QStringList{"inserted 0-0"};
    QTest::newRow("append behind a filter") << 5 << "Count > 1" << Change([](tables::DataTable& t) {
      Fill(t, 3);  // Counts 0, 1, 2: only the last passes
    }) << QStringList{"inserted 3-3"};
  }
  void signalsForEachChange() {
    QFETCH(int, rows);
    QFETCH(QString, filter);
    QFETCH(Change, change);
    QFETCH(QStringList, expected);
    tables::DataTable table(Layout());
    Fill(table, rows);
    table.SetFilter(filter.toStdString());
    gui::TableModel model(table, Columns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalLog log(model);
    change(table);
    QVERIFY(log.lines.isEmpty());  // nothing reaches the model until it syncs
    model.Sync();
    QCOMPARE(log.lines, expected);
    QCOMPARE(Shown(model), Expected(table));
    model.Sync();  // nothing new: nothing told
    QCOMPARE(log.lines, expected);
  }

  // A bulk change made while the table's updates are suspended reaches the views once it
  // is over, not half-way (here: the list emptied and not yet filled again).
  void bulkChangeShowsWhenItIsOver() {
    tables::DataTable table(Layout());
    Fill(table, 4);
    gui::TableModel model(table, Columns());
    SignalLog log(model);
    table.BeginUpdate();
    table.Empty();
    model.Sync();
    Fill(table, 2);
    model.Sync();
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(log.lines.isEmpty());
    table.EndUpdate();
    model.Sync();
    QCOMPARE(log.lines, QStringList{"reset"});
    QCOMPARE(Shown(model), Expected(table));
  }

  // The model and a sorting proxy over it (what the grids show) stay consistent while rows
  // are appended, edited, deleted, filtered and replaced, one Sync after each step.
  void testerFollowsEveryKindOfChange() {
    tables::DataTable table(Layout());
    gui::TableModel model(table, Columns());
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    sorted.setSortRole(gui::kSortRole);
    sorted.sort(kCountColumn, Qt::DescendingOrder);
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&sorted, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<Change> steps{
        [](tables::DataTable& t) { Fill(t, 12); },
        [](tables::DataTable& t) {
          t.Update(At(t, 3), {{"Count", 100}, {"Place", "far"}});
        },
        [](tables::DataTable& t) { t.Delete(At(t, 0)); },
        [](tables::DataTable& t) {
          const std::vector<tables::Bookmark> rows{At(t, 2), At(t, 3), At(t, 7)};
          t.Delete(rows);
        },
        [](tables::DataTable& t) { t.SetFilter("Count >= 5"); },
        [](tables::DataTable& t) {
          Fill(t, 8);
          t.Update(At(t, 1), {{"Count", 1}});
        },
        [](tables::DataTable& t) { t.SetFilter(""); },
        [](tables::DataTable& t) {
          t.Empty();
          Fill(t, 4);
        },
        [](tables::DataTable& t) { t.Empty(); },
    };
    for (size_t step = 0; step < steps.size(); ++step) {
      steps[step](table);
      model.Sync();
      QVERIFY2(Shown(model) == Expected(table), qPrintable(QString("step %1").arg(step)));
      QCOMPARE(sorted.rowCount(), model.rowCount());
    }
  }

  // The cells: values as text, the mask in place of every secret (also what it sorts and
  // is read aloud by), numbers sorted as numbers, the rows found by their bookmarks.
  void valuesMaskAndLookups() {
    tables::DataTable table(Layout());
    Fill(table, 3);
    table.Update(At(table, 1), {{"Count", 10}});
    gui::TableModel model(table, Columns());
    QCOMPARE(model.headerData(kPlaceColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Place"));
    QCOMPARE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
    const QModelIndex secret = model.index(1, kSecretColumn);
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole), gui::kSortRole})
      QCOMPARE(secret.data(role).toString(), QString("****"));
    QVERIFY(!secret.data(Qt::EditRole).isValid());
    QCOMPARE(model.index(1, kCountColumn).data(gui::kSortRole).typeId(), int(QMetaType::Int));
    QVERIFY(model.index(1, kCountColumn).data(gui::kSortRole).toInt() >
            model.index(2, kCountColumn).data(gui::kSortRole).toInt());

    table.SetFilter("Count <> 0");
    model.Sync();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.RowOf(At(table, 2)), 1);
    QCOMPARE(model.RowOf(At(table, 0)), -1);  // filtered out
    QCOMPARE(*model.BookmarkAt(0), At(table, 1));
    QVERIFY(!model.BookmarkAt(2));
    QVERIFY(!model.BookmarkAt(-1));
  }

  // An in-place edit goes to the handler with the row and the field; the model then syncs
  // and tells the views about that one cell. Without a handler, and for a masked or
  // read-only column, nothing is editable.
  void editsGoToTheHandler() {
    tables::DataTable table(Layout());
    Fill(table, 3);
    gui::TableModel model(table, {{.field = Name, .caption = "Name", .editable = true},
                                  {.field = Secret, .caption = "Secret", .editable = true, .mask = "****"},
                                  {.field = Place, .caption = "Place"}});
    QVERIFY(!(model.flags(model.index(1, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(1, 0), "new", Qt::EditRole));
    std::vector<std::pair<tables::Bookmark, size_t>> edits;
    model.SetEditHandler([&](tables::Bookmark row, size_t field, const std::string& text) {
      edits.emplace_back(row, field);
      table.Update(row, {{table.Fields().at(field).name, tables::ValueRef(text)}});
    });
    QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(1, 1)) & Qt::ItemIsEditable));
    QVERIFY(!(model.flags(model.index(1, 2)) & Qt::ItemIsEditable));
    SignalLog log(model);
    QVERIFY(model.setData(model.index(1, 0), "Ünïcode", Qt::EditRole));
    QCOMPARE(edits.size(), size_t{1});
    QCOMPARE(edits[0].first, At(table, 1));
    QCOMPARE(edits[0].second, size_t{Name});
    QCOMPARE(log.lines, QStringList{"changed 1:0-0"});
    QCOMPARE(model.index(1, 0).data().toString(), QString("Ünïcode"));
    QVERIFY(!model.setData(model.index(1, 1), "x", Qt::EditRole));
    QCOMPARE(edits.size(), size_t{1});
  }

  // A worker appends, edits and deletes while the window thread syncs. Nothing reaches the
  // model except through Sync on this thread; at the end it shows what the table holds.
  void workerChangesWhileTheWindowSyncs() {
    tables::DataTable table(Layout());
    gui::TableModel model(table, Columns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::thread::id windowThread = std::this_thread::get_id();
    bool syncing = false;
    int outsideSync = 0, offThread = 0, sent = 0;
    const auto check = [&] {
      ++sent;
      if (!syncing) ++outsideSync;
      if (std::this_thread::get_id() != windowThread) ++offThread;
    };
    // Direct connections: a signal from another thread would run here on that thread.
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, check, Qt::DirectConnection);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, check, Qt::DirectConnection);
    connect(&model, &QAbstractItemModel::dataChanged, this, check, Qt::DirectConnection);
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, check, Qt::DirectConnection);

    constexpr int kRows = 3000;
    std::atomic<bool> done{false};
    std::atomic<int> syncs{0};
    std::thread worker([&] {
      for (int i = 0; i < kRows; ++i) {
        table.Append({{"Name", NameOf(i)}, {"Count", i}, {"Place", "here"}});
        if (i % 5 == 4) table.Update(At(table, table.RowCount() / 2), {{"Count", -i}});
        if (i % 7 == 6) table.Delete(At(table, table.RowCount() - 3));
        // Now and then the worker lets the window thread catch up, so that the syncs fall
        // between its changes and not only after the last one.
        if (i % 100 == 99)
          for (const int seen = syncs.load(); syncs.load() == seen;) std::this_thread::yield();
      }
      done = true;
    });
    while (!done.load()) {
      syncing = true;
      model.Sync();
      syncing = false;
      ++syncs;
    }
    worker.join();
    syncing = true;
    model.Sync();
    syncing = false;
    QCOMPARE(Shown(model), Expected(table));
    QCOMPARE(model.rowCount(), kRows - kRows / 7);
    QVERIFY(sent > 0);
    QCOMPARE(outsideSync, 0);
    QCOMPARE(offThread, 0);
    QVERIFY(syncs.load() >= kRows / 100);
  }
};

QTEST_MAIN(TableModelTest)
#include "TableModelTest.moc"
