#pragma once
// The in-memory table every working list of the program lives in: named typed fields,
// rows with empty values, an auto-increment `ID`, append / edit / post / delete, locate,
// a filter expression, events and the suspension of view updates.
//
// Threads: every change (an append with its post and its events, an edit, a delete, a
// load) is one indivisible operation; changes are serialised, and a reader on any thread
// sees the rows either before or after a change, never half of it. Rows handed out are
// copies that share their memory with the table and never change.
//
// Events run on the thread that made the change, while the change still holds the table:
// an observer may read the table and even change it (same thread), but must not wait for
// another thread that might be waiting for this table.
//
// Rows are addressed by `ID` or, exactly, by their Bookmark (IDs repeat after a merge).
// There is no shared cursor: a caller that walks the rows keeps its own position.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/Row.h"

namespace tables {

class TableFilter;

enum class BulkKind { Load, Save, Empty };

class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual void NewRecord() {}                // an append has started
  virtual void AfterPost(const Row& /*row*/) {}    // a row was appended or edited
  virtual void AfterDelete(const Row& /*row*/) {}  // the row as it was
  virtual void RowLoaded(const Row& /*row*/) {}    // for each row a load appended
  virtual void Progress(int /*percent*/, BulkKind /*kind*/) {}
  // For views: rows or the filter changed. Held back while updates are suspended, then
  // sent once.
  virtual void Changed() {}
};

struct FieldAssignment {
  std::string_view field;
  ValueRef value;
};
using Assignments = std::initializer_list<FieldAssignment>;

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // text matches when it starts with the key
};

class DataTable;

// A row being filled or edited, with its own copy of the values; Post writes it to the
// table. It belongs to its table and must not outlive it.
class Record {
 public:
  void Set(std::string_view field, Value value);
  void Set(size_t field, Value value);
  const Value& Get(std::string_view field) const;
  const Value& Get(size_t field) const { return values_.at(field); }
  bool IsNew() const { return !target_.has_value(); }

 private:
  friend class DataTable;
  Record(const DataTable& table, std::vector<Value> values, std::optional<Bookmark> target)
      : table_(&table), values_(std::move(values)), target_(target) {}
  const DataTable* table_;
  std::vector<Value> values_;
  std::optional<Bookmark> target_;
};

class DataTable {
 public:
  explicit DataTable(TableLayout layout);
  ~DataTable();
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;

  const std::string& Name() const { return layout_.name; }
  const std::vector<Field>& Fields() const { return layout_.fields; }
  size_t FieldCount() const { return layout_.fields.size(); }
  // Field names match ignoring letter case.
  std::optional<size_t> FindField(std::string_view name) const;
  size_t FieldIndex(std::string_view name) const;  // throws TableError for an unknown name
  std::optional<size_t> AutoIncField() const { return autoInc_; }

  // --- Changes. Each is one indivisible operation, its events included. ---

  // Appends a row (fields not named stay empty) and returns its ID. The auto-increment
  // field is the table's to assign. Events: NewRecord, AfterPost, Changed.
  int32_t Append(Assignments values);
  // A blank record to fill and Post, or a copy of a row to edit and Post.
  Record NewRecord() const;
  std::optional<Record> EditRecord(int32_t id) const;
  std::optional<Record> EditRecord(Bookmark row) const;
  // Appends a new record or writes an edited one back; returns the row's ID. Throws
  // TableError when the edited row has been deleted meanwhile.
  int32_t Post(const Record& record);
  // Changes the named fields of a row; false when there is no such row. Event: AfterPost.
  bool Update(int32_t id, Assignments values);
  bool Update(Bookmark row, Assignments values);
  // Deletes a row (by ID: the first row with it); false when there is none.
  bool Delete(int32_t id);
  bool Delete(Bookmark row);
  // Deletes every listed row that exists; returns how many. AfterDelete for each.
  size_t Delete(std::span<const Bookmark> rows);
  // Removes every row. Event: Progress(100, Empty).
  void Empty();
  // Appends rows built for this table's fields (Row::Build), as a load does: a row keeps
  // its stored ID (one without gets the next), later IDs lie above the largest. Checks
  // every row first, so a bad one changes nothing. Events: RowLoaded for each row,
  // Progress(..., Load) up to 100.
  void AppendLoaded(std::vector<Row> rows);
  // Tells the observers how far a bulk operation (e.g. a save) has come.
  void ReportProgress(int percent, BulkKind kind) const;

  // --- Reading: consistent at the moment of the call. ---

  size_t RowCount() const;
  bool IsEmpty() const { return RowCount() == 0; }
  Row RowAt(size_t index) const;  // empty Row when out of range
  Row RowById(int32_t id) const;  // the first row with this ID
  Row RowByBookmark(Bookmark row) const;
  std::optional<size_t> IndexOf(Bookmark row) const;
  Row First() const;
  Row Last() const;
  Row Next(Bookmark row) const;   // the row after it in table order
  Row Prior(Bookmark row) const;
  std::vector<Row> Rows() const;  // every row, in table order
  // The rows that pass the filter (every row when there is none): what exports write.
  std::vector<Row> Filtered() const;
  // The first row whose fields equal the keys. Throws TableError for an unknown field or a
  // key of the wrong kind.
  Row Locate(Assignments keys, LocateOptions options = {}) const;
  // The ID the next appended row gets.
  int64_t NextId() const;
  // Grows with every change; a view can tell whether it is up to date.
  uint64_t Version() const { return version_.load(std::memory_order_acquire); }

  // --- Filter ---

  // Sets the filter expression (see TableFilter.h); empty text removes it. Throws
  // FilterError, keeping the previous filter, when the text is not an expression.
  void SetFilter(std::string_view expression, bool caseInsensitive = false);
  std::string Filter() const;
  bool FilterCaseInsensitive() const;
  bool IsFiltered() const;

  // --- Views ---

  void BeginUpdate();
  void EndUpdate();  // the last one sends Changed when something changed meanwhile
  bool UpdatesSuspended() const { return updateDepth_.load() > 0; }
  class UpdateGuard {
   public:
    explicit UpdateGuard(DataTable& table) : table_(table) { table_.BeginUpdate(); }
    ~UpdateGuard() { table_.EndUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

   private:
    DataTable& table_;
  };

  // The observer must stay alive until it is removed; after RemoveObserver returns, no
  // event of another thread is still running in it.
  void AddObserver(TableObserver* observer);
  void RemoveObserver(TableObserver* observer);

 private:
  friend class Record;
  using OpLock = std::unique_lock<std::recursive_mutex>;

  Row BuildFromAssignments(Assignments values, const Row* base) const;
  int32_t InsertNew(Row row);
  bool Replace(Bookmark target, Row row);
  bool DeleteAtIndex(size_t index);
  size_t FindIdIndex(int32_t id) const;              // rows_.size() when absent; needs a lock
  size_t FindBookmarkIndex(Bookmark row) const;      // ditto
  void NotifyChanged();
  template <typename F>
  void Notify(F&& call) const;

  const TableLayout layout_;
  std::optional<size_t> autoInc_;

  // Changes take opMutex_ for their whole length (events included) and dataMutex_
  // exclusively only while they touch rows_; readers take dataMutex_ shared.
  mutable std::recursive_mutex opMutex_;
  mutable std::shared_mutex dataMutex_;
  std::vector<Row> rows_;
  bool idsAscending_ = true;  // rows_ is sorted by ID, so an ID lookup can bisect
  int64_t nextId_;
  uint64_t nextBookmark_ = 1;
  std::atomic<uint64_t> version_{0};
  std::string filterText_;
  bool filterCaseInsensitive_ = false;
  std::shared_ptr<const TableFilter> filter_;

  std::vector<TableObserver*> observers_;  // guarded by opMutex_
  std::atomic<int> updateDepth_{0};
  bool changedWhileSuspended_ = false;  // guarded by opMutex_
};

}  // namespace tables
