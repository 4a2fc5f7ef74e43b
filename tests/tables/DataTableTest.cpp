#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "tables/DataTable.h"
#include "tables/ResultTables.h"

namespace {

using tables::DataTable;
using tables::Field;
using tables::FieldType;
using tables::Row;

tables::TableLayout SmallLayout() {
  return {"tbSmall",
          {{"ID", FieldType::AutoInc, 0, "ID"},
           {"Name", FieldType::String, 5, "Name"},
           {"Count", FieldType::Integer, 0, ""},
           {"Flag", FieldType::Boolean, 0, ""},
           {"When", FieldType::DateTime, 0, ""},
           {"Note", FieldType::Memo, 0, ""}}};
}

// Records every event, in order, as text.
struct EventLog : tables::TableObserver {
  std::vector<std::string> events;
  void NewRecord() override { events.push_back("new"); }
  void AfterPost(const Row& row) override { events.push_back("post " + std::to_string(row.Id())); }
  void AfterDelete(const Row& row) override { events.push_back("delete " + std::to_string(row.Id())); }
  void RowLoaded(const Row& row) override { events.push_back("loaded " + std::to_string(row.Id())); }
  void Progress(int percent, tables::BulkKind kind) override {
    if (percent == 100) events.push_back("done " + std::to_string(static_cast<int>(kind)));
  }
  void Changed() override { events.push_back("changed"); }
};

TEST(DataTable, AppendNumbersRowsAndKeepsNullsAndValues) {
  DataTable t(SmallLayout());
  EXPECT_EQ(t.Append({{"Name", "abc"}, {"Count", 7}, {"Flag", true}}), 1);
  EXPECT_EQ(t.Append({}), 2);
  const Row first = t.RowById(1);
  EXPECT_EQ(first.Text(1), "abc");
  EXPECT_EQ(first.Int(2), 7);
  EXPECT_TRUE(first.Bool(3));
  EXPECT_TRUE(first.IsNull(4));
  const Row second = t.RowById(2);
  for (size_t i = 1; i < t.FieldCount(); ++i) EXPECT_TRUE(second.IsNull(i)) << i;
  EXPECT_EQ(second.Int(0), 2);  // the ID field holds the ID
}

TEST(DataTable, StringIsCutToItsSizeInCharactersNotBytes) {
  DataTable t(SmallLayout());
  t.Append({{"Name", "Größenmaß"}});  // 9 characters, 12 bytes
  EXPECT_EQ(t.Last().Text(1), "Größe");
  DataTable results(tables::StatusQueueLayout());
  const std::string status(100, 's');
  results.Append({{"Status", status}});
  EXPECT_EQ(results.Last().Text(tables::status_queue::Status), status.substr(0, 80));
}

TEST(DataTable, WrongKindsAndUnknownFieldsAreRefusedWithoutChange) {
  DataTable t(SmallLayout());
  EXPECT_THROW(t.Append({{"Count", "seven"}}), tables::TableError);
  EXPECT_THROW(t.Append({{"Nope", 1}}), tables::TableError);
  EXPECT_THROW(t.Append({{"ID", 5}}), tables::TableError);  // the table numbers rows
  EXPECT_EQ(t.RowCount(), 0u);
  EXPECT_EQ(t.NextId(), 1);
  EXPECT_THROW(DataTable({"bad", {{"A", FieldType::String, 0, ""}}}), tables::TableError);
  EXPECT_THROW(DataTable({"bad", {{"A", FieldType::Integer, 0, ""}, {"a", FieldType::Integer, 0, ""}}}),
               tables::TableError);
}

TEST(DataTable, IdIsOneAboveTheLargestEverHeld) {
  DataTable t(SmallLayout());
  t.Append({});
  t.Append({});
  t.Delete(2);
  EXPECT_EQ(t.Append({}), 3);  // not 2 again
  t.Empty();
  EXPECT_EQ(t.Append({}), 4);

  DataTable zeroBased({"tbMachineData", {{"ID", FieldType::AutoInc, 0, ""}}, 0});
  EXPECT_EQ(zeroBased.Append({}), 0);
}

TEST(DataTable, LoadedRowsKeepTheirIdsAndLaterIdsLieAbove) {
  DataTable t(SmallLayout());
  t.Append({});
  std::vector<tables::ValueRef> a{40, "x"}, b{7, "y"}, noId{std::nullopt, "z"};
  t.AppendLoaded({Row::Build(t.Fields(), a), Row::Build(t.Fields(), b), Row::Build(t.Fields(), noId)});
  EXPECT_EQ(t.RowAt(1).Id(), 40);
  EXPECT_EQ(t.RowAt(2).Id(), 7);
  EXPECT_EQ(t.RowAt(3).Id(), 41);  // a loaded row without ID gets one above the largest
  EXPECT_EQ(t.RowById(7).Text(1), "y");  // found although IDs are no longer ascending
  EXPECT_EQ(t.Append({}), 42);
}

TEST(DataTable, RowsSharingAnIdAreTellApartByBookmark) {
  DataTable t(SmallLayout());
  std::vector<tables::ValueRef> a{5, "one"}, b{5, "two"};
  t.AppendLoaded({Row::Build(t.Fields(), a), Row::Build(t.Fields(), b)});
  const Row second = t.RowAt(1);
  EXPECT_EQ(t.RowById(5).Text(1), "one");
  ASSERT_TRUE(t.Update(second.GetBookmark(), {{"Count", 2}}));
  EXPECT_TRUE(t.RowAt(0).IsNull(2));
  EXPECT_EQ(t.RowAt(1).Int(2), 2);
  ASSERT_TRUE(t.Delete(second.GetBookmark()));
  EXPECT_EQ(t.RowCount(), 1u);
  EXPECT_EQ(t.First().Text(1), "one");
  EXPECT_EQ(second.Text(1), "two");  // a row handed out stays as it was
}

TEST(DataTable, EditPostAndUpdateKeepIdentity) {
  DataTable t(SmallLayout());
  const int32_t id = t.Append({{"Name", "a"}});
  auto record = t.EditRecord(id);
  ASSERT_TRUE(record);
  record->Set("Count", 3);
  record->Set("Note", std::string(1000, 'n'));
  EXPECT_THROW(record->Set("Flag", "yes"), tables::TableError);
  EXPECT_EQ(t.Post(*record), id);
  EXPECT_EQ(t.RowCount(), 1u);
  EXPECT_EQ(t.RowById(id).Int(2), 3);
  EXPECT_EQ(t.RowById(id).Text(5).size(), 1000u);  // memo keeps everything

  auto fresh = t.NewRecord();
  fresh.Set("Name", "new");
  EXPECT_EQ(t.Post(fresh), 2);

  t.Delete(id);
  EXPECT_THROW(t.Post(*record), tables::TableError);
  EXPECT_FALSE(t.Update(id, {{"Count", 1}}));
}

TEST(DataTable, WalkingWithOwnPositionSurvivesDeletes) {
  DataTable t(SmallLayout());
  for (int i = 0; i < 5; ++i) t.Append({{"Count", i}});
  std::vector<int> seen;
  for (Row row = t.First(); row; row = t.Next(row.GetBookmark())) {
    seen.push_back(row.Int(2));
    if (row.Int(2) == 1) t.Delete(row.GetBookmark());  // the walker's current row goes away
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(t.Prior(t.Last().GetBookmark()).Int(2), 3);
  EXPECT_FALSE(t.Prior(t.First().GetBookmark()));
  EXPECT_EQ(t.IndexOf(t.Last().GetBookmark()), 3u);
}

TEST(DataTable, LocateByOneOrMoreFields) {
  DataTable t(SmallLayout());
  t.Append({{"Name", "PC1"}, {"Count", 1}});
  t.Append({{"Name", "pc1"}, {"Count", 2}});
  t.Append({{"Name", "PC10"}, {"Count", 3}});
  t.Append({{"Count", 4}});

  EXPECT_EQ(t.Locate({{"Name", "pc1"}}).Int(2), 2);
  EXPECT_EQ(t.Locate({{"Name", "pc1"}, {"Count", 1}}, {.caseInsensitive = true}).Int(2), 1);
  EXPECT_FALSE(t.Locate({{"Name", "pc1"}, {"Count", 3}}, {.caseInsensitive = true}));
  EXPECT_EQ(t.Locate({{"Name", "PC1"}, {"Count", 3}}, {.partialKey = true}).Int(2), 3);
  EXPECT_EQ(t.Locate({{"Name", std::nullopt}}).Int(2), 4);
  EXPECT_THROW(t.Locate({{"Count", "1"}}), tables::TableError);
}

TEST(DataTable, EventsComeInOrderAndViewsWaitForEndUpdate) {
  DataTable t(SmallLayout());
  EventLog log;
  t.AddObserver(&log);
  t.Append({});
  t.Update(1, {{"Count", 1}});
  t.Delete(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"new", "post 1", "changed", "post 1", "changed", "delete 1",
                                                  "changed"}));
  log.events.clear();
  {
    DataTable::UpdateGuard outer(t);
    {
      DataTable::UpdateGuard inner(t);
      t.Append({});
    }
    t.Append({});
    EXPECT_TRUE(t.UpdatesSuspended());
  }
  EXPECT_EQ(log.events, (std::vector<std::string>{"new", "post 2", "new", "post 3", "changed"}));
  log.events.clear();
  t.Empty();
  EXPECT_EQ(log.events, (std::vector<std::string>{"done 2", "changed"}));
  t.RemoveObserver(&log);
  t.Append({});
  EXPECT_EQ(log.events.size(), 2u);
}

TEST(DataTable, DeletingASelectionDeletesExactlyThoseRows) {
  DataTable t(SmallLayout());
  for (int i = 0; i < 6; ++i) t.Append({{"Count", i}});
  const std::vector<tables::Bookmark> selected{t.RowAt(4).GetBookmark(), t.RowAt(1).GetBookmark(),
                                               t.RowAt(1).GetBookmark()};
  EventLog log;
  t.AddObserver(&log);
  EXPECT_EQ(t.Delete(selected), 2u);
  std::vector<int> left;
  for (const Row& row : t.Rows()) left.push_back(row.Int(2));
  EXPECT_EQ(left, (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(log.events, (std::vector<std::string>{"delete 2", "delete 5", "changed"}));
}

TEST(DataTable, ObserverMayReadAndChangeTheTableFromItsEvent) {
  DataTable t(SmallLayout());
  struct Echo : tables::TableObserver {
    DataTable& table;
    size_t countSeen = 0;
    explicit Echo(DataTable& tb) : table(tb) {}
    void AfterPost(const Row& row) override {
      countSeen = table.RowCount();
      if (row.Int(2) == 1) table.Append({{"Count", 2}});
    }
  } echo(t);
  t.AddObserver(&echo);
  t.Append({{"Count", 1}});
  EXPECT_EQ(t.RowCount(), 2u);
  t.RemoveObserver(&echo);
}

// Many workers append at once while a reader takes snapshots: no row is lost, IDs are
// unique, and every snapshot is a consistent prefix.
TEST(DataTableThreads, ConcurrentAppendsLoseNothingAndReadersSeeWholeRows) {
  DataTable t(tables::StatusQueueLayout());
  constexpr int kThreads = 16, kPerThread = 2000;
  std::atomic<int> posted{0};
  struct Counter : tables::TableObserver {
    std::atomic<int>& count;
    explicit Counter(std::atomic<int>& c) : count(c) {}
    void AfterPost(const Row&) override { ++count; }
  } counter(posted);
  t.AddObserver(&counter);

  std::atomic<bool> done{false};
  std::atomic<int> badSnapshots{0};
  std::thread reader([&] {
    while (!done) {
      const auto rows = t.Rows();
      for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].Id() <= rows[i - 1].Id() || rows[i].Text(tables::status_queue::MachineName).empty()) ++badSnapshots;
    }
  });
  std::vector<std::thread> workers;
  for (int w = 0; w < kThreads; ++w)
    workers.emplace_back([&, w] {
      const std::string machine = "PC" + std::to_string(w);
      for (int i = 0; i < kPerThread; ++i)
        t.Append({{"MachineName", machine}, {"Status", "Found"}, {"RegKeyValueData", std::to_string(i)}});
    });
  for (auto& w : workers) w.join();
  done = true;
  reader.join();

  EXPECT_EQ(badSnapshots.load(), 0);
  EXPECT_EQ(posted.load(), kThreads * kPerThread);
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kThreads * kPerThread));
  std::set<int32_t> ids;
  std::vector<int> perMachine(kThreads);
  for (const Row& row : rows) {
    ids.insert(row.Id());
    ++perMachine[std::stoi(std::string(row.Text(tables::status_queue::MachineName).substr(2)))];
  }
  EXPECT_EQ(ids.size(), rows.size());
  EXPECT_EQ(*ids.rbegin(), kThreads * kPerThread);
  for (int n : perMachine) EXPECT_EQ(n, kPerThread);
  t.RemoveObserver(&counter);
}

}  // namespace
