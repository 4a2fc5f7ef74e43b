#include "tables/DataTable.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/Utf8Text.h"
#include "tables/TableFilter.h"

namespace tables {

namespace {

constexpr int64_t kMaxId = std::numeric_limits<int32_t>::max();

// Value slots for building one row without a heap allocation for the usual field counts.
class RefBuffer {
 public:
  explicit RefBuffer(size_t count) : count_(count) {
    if (count > inline_.size()) heap_.resize(count);
  }
  std::span<ValueRef> Refs() { return count_ > inline_.size() ? std::span(heap_) : std::span(inline_.data(), count_); }

 private:
  size_t count_;
  std::array<ValueRef, 40> inline_{};
  std::vector<ValueRef> heap_;
};

bool TextMatches(std::string_view text, std::string_view key, const LocateOptions& options) {
  if (!options.caseInsensitive) return options.partialKey ? text.starts_with(key) : text == key;
  if (!options.partialKey) return base::EqualsIgnoreCase(text, key);
  return base::Utf8Lower(text).starts_with(base::Utf8Lower(key));
}

}  // namespace

// --- Record ---

void Record::Set(std::string_view field, Value value) { Set(table_->FieldIndex(field), std::move(value)); }

void Record::Set(size_t field, Value value) {
  const Field& f = table_->Fields().at(field);
  if (!value.IsNull() && value.Kind() != KindOf(f.type))
    throw TableError("the field \"" + f.name + "\" (" + std::string(FieldTypeName(f.type)) + ") cannot hold a " +
                     std::string(KindName(value.Kind())) + " value");
  values_.at(field) = std::move(value);
}

const Value& Record::Get(std::string_view field) const { return values_.at(table_->FieldIndex(field)); }

// --- DataTable ---

DataTable::DataTable(TableLayout layout) : layout_(std::move(layout)), nextId_(layout_.firstId) {
  for (size_t i = 0; i < layout_.fields.size(); ++i) {
    const Field& f = layout_.fields[i];
    if (f.name.empty()) throw TableError("table " + layout_.name + ": a field without a name");
    if (f.type == FieldType::String && f.size < 1)
      throw TableError("table " + layout_.name + ": the string field \"" + f.name + "\" needs a size");
    for (size_t j = 0; j < i; ++j)
      if (base::EqualsIgnoreCase(layout_.fields[j].name, f.name))
        throw TableError("table " + layout_.name + ": the field \"" + f.name + "\" is defined twice");
    if (f.type == FieldType::AutoInc && !autoInc_) autoInc_ = i;
  }
}

DataTable::~DataTable() = default;

std::optional<size_t> DataTable::FindField(std::string_view name) const {
  for (size_t i = 0; i < layout_.fields.size(); ++i)  // the usual spelling first: appends look up every name
    if (layout_.fields[i].name == name) return i;
  for (size_t i = 0; i < layout_.fields.size(); ++i)
    if (base::EqualsIgnoreCase(layout_.fields[i].name, name)) return i;
  return std::nullopt;
}

size_t DataTable::FieldIndex(std::string_view name) const {
  if (auto index = FindField(name)) return *index;
  throw TableError("table " + layout_.name + " has no field \"" + std::string(name) + "\"");
}

template <typename F>
void DataTable::Notify(F&& call) const {
  // A copy, so that an observer may remove itself (or another) while being called.
  const std::vector<TableObserver*> observers = observers_;
  for (TableObserver* observer : observers)
    if (std::ranges::find(observers_, observer) != observers_.end()) call(*observer);
}

void DataTable::NotifyChanged() {
  if (updateDepth_.load() > 0) {
    changedWhileSuspended_ = true;
    return;
  }
  Notify([](TableObserver& o) { o.Changed(); });
}

Row DataTable::BuildFromAssignments(Assignments values, const Row* base) const {
  RefBuffer buffer(FieldCount());
  const std::span<ValueRef> refs = buffer.Refs();
  if (base)
    for (size_t i = 0; i < refs.size(); ++i) refs[i] = base->Ref(i);
  for (const FieldAssignment& a : values) {
    const size_t index = FieldIndex(a.field);
    if (autoInc_ == index)
      throw TableError("table " + layout_.name + ": the field \"" + layout_.fields[index].name +
                       "\" is numbered by the table");
    refs[index] = a.value;
  }
  return Row::Build(layout_.fields, refs);
}

int32_t DataTable::InsertNew(Row row) {
  int32_t id = 0;
  {
    std::unique_lock lock(dataMutex_);
    if (autoInc_) {
      if (nextId_ > kMaxId) throw TableError("table " + layout_.name + ": every ID has been used");
      id = static_cast<int32_t>(nextId_++);
    }
    row.SetIdentity(autoInc_, id, Bookmark{nextBookmark_++});
    if (!rows_.empty() && rows_.back().Id() >= id) idsAscending_ = false;
    rows_.push_back(row);
    version_.fetch_add(1, std::memory_order_release);
  }
  Notify([&](TableObserver& o) { o.AfterPost(row); });
  NotifyChanged();
  return id;
}

int32_t DataTable::Append(Assignments values) {
  Row row = BuildFromAssignments(values, nullptr);  // outside the lock: appends from many threads overlap here
  OpLock op(opMutex_);
  Notify([](TableObserver& o) { o.NewRecord(); });
  return InsertNew(std::move(row));
}

Record DataTable::NewRecord() const { return Record(*this, std::vector<Value>(FieldCount()), std::nullopt); }

std::optional<Record> DataTable::EditRecord(int32_t id) const {
  const Row row = RowById(id);
  if (!row) return std::nullopt;
  return EditRecord(row.GetBookmark());
}

std::optional<Record> DataTable::EditRecord(Bookmark target) const {
  const Row row = RowByBookmark(target);
  if (!row) return std::nullopt;
  std::vector<Value> values;
  values.reserve(FieldCount());
  for (size_t i = 0; i < FieldCount(); ++i) values.push_back(row.Get(i));
  return Record(*this, std::move(values), target);
}

int32_t DataTable::Post(const Record& record) {
  if (record.table_ != this) throw TableError("table " + layout_.name + ": the record belongs to another table");
  RefBuffer buffer(FieldCount());
  const std::span<ValueRef> refs = buffer.Refs();
  for (size_t i = 0; i < refs.size(); ++i) refs[i] = record.values_[i];
  Row row = Row::Build(layout_.fields, refs);
  OpLock op(opMutex_);
  if (record.IsNew()) {
    Notify([](TableObserver& o) { o.NewRecord(); });
    return InsertNew(std::move(row));
  }
  const int32_t id = RowByBookmark(*record.target_).Id();
  if (!Replace(*record.target_, std::move(row)))
    throw TableError("table " + layout_.name + ": the edited row has been deleted meanwhile");
  return id;
}

bool DataTable::Replace(Bookmark target, Row row) {
  const size_t index = FindBookmarkIndex(target);
  if (index == rows_.size()) return false;
  row.SetIdentity(autoInc_, rows_[index].Id(), target);
  {
    std::unique_lock lock(dataMutex_);
    rows_[index] = row;
    version_.fetch_add(1, std::memory_order_release);
  }
  Notify([&](TableObserver& o) { o.AfterPost(row); });
  NotifyChanged();
  return true;
}

bool DataTable::Update(int32_t id, Assignments values) {
  OpLock op(opMutex_);
  const size_t index = FindIdIndex(id);
  if (index == rows_.size()) return false;
  const Row base = rows_[index];
  return Replace(base.GetBookmark(), BuildFromAssignments(values, &base));
}

bool DataTable::Update(Bookmark target, Assignments values) {
  OpLock op(opMutex_);
  const size_t index = FindBookmarkIndex(target);
  if (index == rows_.size()) return false;
  const Row base = rows_[index];
  return Replace(target, BuildFromAssignments(values, &base));
}

bool DataTable::DeleteAtIndex(size_t index) {
  if (index >= rows_.size()) return false;
  const Row old = rows_[index];
  {
    std::unique_lock lock(dataMutex_);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    version_.fetch_add(1, std::memory_order_release);
  }
  Notify([&](TableObserver& o) { o.AfterDelete(old); });
  NotifyChanged();
  return true;
}

bool DataTable::Delete(int32_t id) {
  OpLock op(opMutex_);
  return DeleteAtIndex(FindIdIndex(id));
}

bool DataTable::Delete(Bookmark target) {
  OpLock op(opMutex_);
  return DeleteAtIndex(FindBookmarkIndex(target));
}

size_t DataTable::Delete(std::span<const Bookmark> targets) {
  std::vector<Bookmark> sorted(targets.begin(), targets.end());
  std::ranges::sort(sorted);
  OpLock op(opMutex_);
  std::vector<Row> removed;
  {
    std::unique_lock lock(dataMutex_);
    std::erase_if(rows_, [&](const Row& row) {
      if (!std::ranges::binary_search(sorted, row.GetBookmark())) return false;
      removed.push_back(row);
      return true;
    });
    if (!removed.empty()) version_.fetch_add(1, std::memory_order_release);
  }
  for (const Row& row : removed) Notify([&](TableObserver& o) { o.AfterDelete(row); });
  if (!removed.empty()) NotifyChanged();
  return removed.size();
}

void DataTable::Empty() {
  std::vector<Row> old;
  OpLock op(opMutex_);
  {
    std::unique_lock lock(dataMutex_);
    old.swap(rows_);  // freed after the lock is let go
    idsAscending_ = true;
    version_.fetch_add(1, std::memory_order_release);
  }
  Notify([](TableObserver& o) { o.Progress(100, BulkKind::Empty); });
  NotifyChanged();
}

void DataTable::AppendLoaded(std::vector<Row> rows) {
  for (size_t r = 0; r < rows.size(); ++r) {
    Row& row = rows[r];
    if (!row || row.FieldCount() != FieldCount())
      throw TableError("table " + layout_.name + ": row " + std::to_string(r + 1) + " has another field count");
    for (size_t i = 0; i < FieldCount(); ++i)
      if (!row.IsNull(i) && row.KindAt(i) != KindOf(layout_.fields[i].type))
        throw TableError("table " + layout_.name + ": row " + std::to_string(r + 1) + " holds a " +
                         std::string(KindName(row.KindAt(i))) + " value in the field \"" + layout_.fields[i].name +
                         "\"");
    if (row.IsShared()) row = row.Clone();
  }

  OpLock op(opMutex_);
  {
    // Plan the IDs first, so that running out of them changes nothing.
    int64_t largest = nextId_ - 1;
    int64_t missing = 0;
    if (autoInc_)
      for (const Row& row : rows) {
        if (row.IsNull(*autoInc_))
          ++missing;
        else
          largest = std::max<int64_t>(largest, row.Int(*autoInc_));
      }
    if (largest + missing > kMaxId) throw TableError("table " + layout_.name + ": every ID has been used");

    std::unique_lock lock(dataMutex_);
    int64_t next = largest + 1;
    rows_.reserve(rows_.size() + rows.size());
    for (Row& row : rows) {
      int32_t id = 0;
      if (autoInc_) id = row.IsNull(*autoInc_) ? static_cast<int32_t>(next++) : row.Int(*autoInc_);
      row.SetIdentity(autoInc_, id, Bookmark{nextBookmark_++});
      if (!rows_.empty() && rows_.back().Id() >= id) idsAscending_ = false;
      rows_.push_back(row);
    }
    if (autoInc_) nextId_ = next;
    version_.fetch_add(1, std::memory_order_release);
  }
  int lastPercent = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    Notify([&](TableObserver& o) { o.RowLoaded(rows[i]); });
    const int percent = static_cast<int>((i + 1) * 100 / rows.size());
    if (percent != lastPercent && percent < 100) Notify([&](TableObserver& o) { o.Progress(percent, BulkKind::Load); });
    lastPercent = percent;
  }
  Notify([](TableObserver& o) { o.Progress(100, BulkKind::Load); });
  NotifyChanged();
}

void DataTable::ReportProgress(int percent, BulkKind kind) const {
  OpLock op(opMutex_);
  Notify([&](TableObserver& o) { o.Progress(percent, kind); });
}

// --- Reading ---

size_t DataTable::FindIdIndex(int32_t id) const {
  if (idsAscending_) {
    const auto it = std::ranges::lower_bound(rows_, id, {}, &Row::Id);
    return (it != rows_.end() && it->Id() == id) ? static_cast<size_t>(it - rows_.begin()) : rows_.size();
  }
  const auto it = std::ranges::find(rows_, id, &Row::Id);
  return static_cast<size_t>(it - rows_.begin());
}

size_t DataTable::FindBookmarkIndex(Bookmark target) const {
  // Rows only ever join at the end, so bookmarks ascend along rows_.
  const auto it = std::ranges::lower_bound(rows_, target, {}, &Row::GetBookmark);
  return (it != rows_.end() && it->GetBookmark() == target) ? static_cast<size_t>(it - rows_.begin()) : rows_.size();
}

size_t DataTable::RowCount() const {
  std::shared_lock lock(dataMutex_);
  return rows_.size();
}

Row DataTable::RowAt(size_t index) const {
  std::shared_lock lock(dataMutex_);
  return index < rows_.size() ? rows_[index] : Row();
}

Row DataTable::RowById(int32_t id) const {
  std::shared_lock lock(dataMutex_);
  const size_t index = FindIdIndex(id);
  return index < rows_.size() ? rows_[index] : Row();
}

Row DataTable::RowByBookmark(Bookmark target) const {
  std::shared_lock lock(dataMutex_);
  const size_t index = FindBookmarkIndex(target);
  return index < rows_.size() ? rows_[index] : Row();
}

std::optional<size_t> DataTable::IndexOf(Bookmark target) const {
  std::shared_lock lock(dataMutex_);
  const size_t index = FindBookmarkIndex(target);
  if (index == rows_.size()) return std::nullopt;
  return index;
}

Row DataTable::First() const {
  std::shared_lock lock(dataMutex_);
  return rows_.empty() ? Row() : rows_.front();
}

Row DataTable::Last() const {
  std::shared_lock lock(dataMutex_);
  return rows_.empty() ? Row() : rows_.back();
}

Row DataTable::Next(Bookmark from) const {
  // Also right when `from` has been deleted: the row that followed it.
  std::shared_lock lock(dataMutex_);
  const auto it = std::ranges::upper_bound(rows_, from, {}, &Row::GetBookmark);
  return it == rows_.end() ? Row() : *it;
}

Row DataTable::Prior(Bookmark from) const {
  std::shared_lock lock(dataMutex_);
  const auto it = std::ranges::lower_bound(rows_, from, {}, &Row::GetBookmark);
  return it == rows_.begin() ? Row() : *(it - 1);
}

std::vector<Row> DataTable::Rows() const {
  std::shared_lock lock(dataMutex_);
  return rows_;
}

std::vector<Row> DataTable::Filtered() const {
  std::shared_lock lock(dataMutex_);
  if (!filter_) return rows_;
  std::vector<Row> result;
  for (const Row& row : rows_)
    if (filter_->Matches(row)) result.push_back(row);
  return result;
}

Row DataTable::Locate(Assignments keys, LocateOptions options) const {
  std::vector<std::pair<size_t, ValueRef>> resolved;
  for (const FieldAssignment& key : keys) {
    const size_t index = FieldIndex(key.field);
    const Field& f = layout_.fields[index];
    if (!key.value.IsNull() && key.value.Kind() != KindOf(f.type))
      throw TableError("table " + layout_.name + ": a " + std::string(KindName(key.value.Kind())) +
                       " key for the field \"" + f.name + "\"");
    resolved.emplace_back(index, key.value);
  }
  const auto matches = [&](const Row& row) {
    for (const auto& [index, key] : resolved) {
      if (key.IsNull() || row.IsNull(index)) {
        if (key.IsNull() != row.IsNull(index)) return false;
        continue;
      }
      switch (key.Kind()) {
        case ValueKind::Text:
          if (!TextMatches(row.Text(index), key.AsText(), options)) return false;
          break;
        case ValueKind::Integer:
          if (row.Int(index) != key.AsInt()) return false;
          break;
        case ValueKind::Boolean:
          if (row.Bool(index) != key.AsBool()) return false;
          break;
        case ValueKind::Date:
          if (row.Date(index) != key.AsDate()) return false;
          break;
        case ValueKind::Null:
          break;
      }
    }
    return true;
  };
  std::shared_lock lock(dataMutex_);
  const auto it = std::ranges::find_if(rows_, matches);
  return it == rows_.end() ? Row() : *it;
}

int64_t DataTable::NextId() const {
  std::shared_lock lock(dataMutex_);
  return nextId_;
}

// --- Filter ---

void DataTable::SetFilter(std::string_view expression, bool caseInsensitive) {
  const bool blank = expression.find_first_not_of(" \t\r\n") == std::string_view::npos;
  std::shared_ptr<const TableFilter> filter;
  if (!blank) filter = std::make_shared<const TableFilter>(expression, layout_.fields, caseInsensitive);
  OpLock op(opMutex_);
  {
    std::unique_lock lock(dataMutex_);
    filter_ = std::move(filter);
    filterText_ = blank ? std::string() : std::string(expression);
    filterCaseInsensitive_ = caseInsensitive;
    version_.fetch_add(1, std::memory_order_release);
  }
  NotifyChanged();
}

std::string DataTable::Filter() const {
  std::shared_lock lock(dataMutex_);
  return filterText_;
}

bool DataTable::FilterCaseInsensitive() const {
  std::shared_lock lock(dataMutex_);
  return filterCaseInsensitive_;
}

bool DataTable::IsFiltered() const {
  std::shared_lock lock(dataMutex_);
  return filter_ != nullptr;
}

// --- Views ---

void DataTable::BeginUpdate() {
  OpLock op(opMutex_);
  updateDepth_.fetch_add(1);
}

void DataTable::EndUpdate() {
  OpLock op(opMutex_);
  if (updateDepth_.load() == 0) return;  // unbalanced: nothing to end
  if (updateDepth_.fetch_sub(1) == 1 && changedWhileSuspended_) {
    changedWhileSuspended_ = false;
    Notify([](TableObserver& o) { o.Changed(); });
  }
}

void DataTable::AddObserver(TableObserver* observer) {
  OpLock op(opMutex_);
  if (std::ranges::find(observers_, observer) == observers_.end()) observers_.push_back(observer);
}

void DataTable::RemoveObserver(TableObserver* observer) {
  OpLock op(opMutex_);
  std::erase(observers_, observer);
}

}  // namespace tables
