/*
 * Turns a table model's rows into a flat list of group rows and data rows, and keeps that list in
 * step with the model. Group() works out the order and the groups, Entries() lays them out without
 * what lies in collapsed groups, and Apply() compares the result with the rows shown and signals
 * the differences. The entries in rows_ are indexes into grouping_, so the two have to change
 * together. Cell values are read through SourceIndex() from the table model, while group texts,
 * captions and alignments come from here. Collapsed groups are remembered by a hashed id rather
 * than an index, so the state survives regrouping.
 */
#include "gui/grids/GroupingProxy.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

// Group indexes and places share one 32-bit entry, told apart by the top bit: group 5 is stored as
// 0x80000005, the data row at place 5 as plain 5. Both must therefore stay below 2^31.
constexpr uint32_t kGroupBit = 1u << 31;
// A row on its way out, between a change of the table model and its removal here.
constexpr uint32_t kGone = std::numeric_limits<uint32_t>::max();
// A table model row removed meanwhile.
constexpr uint32_t kDead = std::numeric_limits<uint32_t>::max();
// Runs of rows that join or leave at once beyond which one reset costs the views less.
constexpr size_t kMostRuns = 64;

// Also true for kGone, whose bits are all set; IsGroupRow() is the test that rules it out before a
// group index is taken from the entry.
bool IsGroup(uint32_t entry) { return (entry & kGroupBit) != 0; }
uint32_t GroupOf(uint32_t entry) { return entry & ~kGroupBit; }

// The order of the arguments matters, so a chain of calls can stand for a path of nested groups.
// Unsigned arithmetic wraps, which makes the overflow here well defined.
uint64_t Mix(uint64_t seed, uint64_t value) {
  // splitmix64 over the pair: spreads similar values far apart.
  uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

Qt::Alignment AlignmentOf(tables::ColumnAlignment alignment) {
  switch (alignment) {
    case tables::ColumnAlignment::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case tables::ColumnAlignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case tables::ColumnAlignment::Center:
      return Qt::AlignCenter;
  }
  // Reached only by a value outside the listed enumerators, which then aligns like Left.
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Runs of consecutive indexes for which `in` holds.
template <typename In>
std::vector<std::pair<int, int>> Runs(size_t count, In in) {
  // Both ends of a pair are inclusive, as Qt's row signals expect them: indexes 0, 1 and 4 give
  // (0, 1) and (4, 4).
  std::vector<std::pair<int, int>> runs;
  for (size_t i = 0; i < count; ++i) {
    if (!in(i)) continue;
    const int at = static_cast<int>(i);
    if (!runs.empty() && runs.back().second + 1 == at)
      runs.back().second = at;
    else
      runs.emplace_back(at, at);
  }
  return runs;
}

}  // namespace

GroupingProxy::GroupingProxy(TableModel* source, tables::GridLayout layout, QObject* parent)
    : QAbstractTableModel(parent), source_(source), layout_(std::move(layout)) {
  // Columns, grouping and rows are built before any signal is connected, because the handlers
  // compare against a complete earlier state.
  TakeColumns();
  grouping_ = Group();
  rows_ = Entries(grouping_);
  connect(source_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { SourceRowsInserted(first, last); });
  connect(source_, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) { SourceRowsRemoved(first, last); });
  connect(source_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) { SourceDataChanged(topLeft, bottomRight); });
  // After a reset or a layout change of the table model its old row numbers can't be matched with
  // the new ones, so both ask for a full reset instead of a comparison.
  connect(source_, &QAbstractItemModel::modelReset, this, [this] { Apply(Group(), {}, true); });
  connect(source_, &QAbstractItemModel::layoutChanged, this, [this] { Apply(Group(), {}, true); });
}

// Fills two parallel vectors: position i in fields_ and in sourceColumns_ describes the same shown
// column. Whatever reorders one must reorder the other.
void GroupingProxy::TakeColumns() {
  fields_.clear();
  sourceColumns_.clear();
  const std::vector<TableColumn>& columns = source_->Columns();
  for (const tables::GridColumn& column : layout_.columns) {
    const auto it = std::ranges::find(columns, column.field, &TableColumn::field);
    if (it == columns.end()) throw tables::TableError("the grid shows a field its table model has no column for");
    fields_.push_back(column.field);
    sourceColumns_.push_back(static_cast<int>(it - columns.begin()));
  }
}

void GroupingProxy::SetLayout(tables::GridLayout layout) {
  std::vector<size_t> before = fields_;
  std::vector<size_t> after;
  for (const tables::GridColumn& column : layout.columns) after.push_back(column.field);
  // Sorted copies compare the fields regardless of order: going from 2, 5, 7 to 7, 2, 5 counts as
  // the same fields and only moves columns, while going to 2, 5 resets the model.
  std::ranges::sort(before);
  std::ranges::sort(after);
  if (before != after) {
    beginResetModel();
    layout_ = std::move(layout);
    TakeColumns();
    grouping_ = Group();
    rows_ = Entries(grouping_);
    endResetModel();
    return;
  }
  // Compared before layout_ is overwritten below; afterwards the old groups and sort keys are
  // gone.
  const bool regroup = layout.groups != layout_.groups || layout.sort != layout_.sort;
  // Captions head the columns and word the group rows; alignments place every value. A
  // column's width and whether it shows are the view's.
  const auto looksAlike = [](const tables::GridColumn& a, const tables::GridColumn& b) {
    return a.field == b.field && a.caption == b.caption && a.alignment == b.alignment;
  };
  const bool restyled = !std::ranges::is_permutation(layout.columns, layout_.columns, looksAlike);
  layout_ = std::move(layout);
  // Columns in the layout's order, each moved to its place.
  for (size_t i = 0; i < layout_.columns.size(); ++i) {
    // Places before i are already settled, so a column still out of place is found to the right of
    // i. Rotating the range from i to `at` pulls it forward and shifts the others by one: A, B, C
    // becomes C, A, B in a single move when C belongs first.
    const auto at = static_cast<size_t>(ColumnOf(layout_.columns[i].field));
    if (at == i) continue;
    beginMoveColumns({}, static_cast<int>(at), static_cast<int>(at), {}, static_cast<int>(i));
    std::rotate(fields_.begin() + static_cast<std::ptrdiff_t>(i), fields_.begin() + static_cast<std::ptrdiff_t>(at),
                fields_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    std::rotate(sourceColumns_.begin() + static_cast<std::ptrdiff_t>(i),
                sourceColumns_.begin() + static_cast<std::ptrdiff_t>(at),
                sourceColumns_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    endMoveColumns();
  }
  // Comes after layout_ is replaced, since Group() and Entries() read the groups and sort keys
  // from it.
  if (regroup) Apply(Group(), {}, false);
  if (restyled) {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
}

int GroupingProxy::ColumnOf(size_t field) const {
  const auto it = std::ranges::find(fields_, field);
  return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

// Works from the table model's current rows and layout_ without touching what is shown, so that
// Apply() can compare old and new side by side.
GroupingProxy::Grouping GroupingProxy::Group() const {
  const tables::DataTable& table = source_->Table();
  tables::GroupedRows grouped = tables::GroupRows(source_->Rows(), table.Fields(), layout_);
  Grouping grouping;
  grouping.order = std::move(grouped.order);
  grouping.groups = std::move(grouped.groups);
  // placeOf is the inverse of order: with order 2, 0, 1 it becomes 1, 2, 0, so table model row 2
  // is found at place 0 without a search.
  grouping.placeOf.resize(grouping.order.size());
  for (size_t place = 0; place < grouping.order.size(); ++place)
    grouping.placeOf[grouping.order[place]] = static_cast<uint32_t>(place);

  const std::span<const tables::Row> rows = source_->Rows();
  const uint32_t innermost = layout_.groups.empty() ? 0 : static_cast<uint32_t>(layout_.groups.size() - 1);
  grouping.groupIds.reserve(grouping.groups.size());
  std::unordered_set<uint64_t> seen;
  for (size_t g = 0; g < grouping.groups.size(); ++g) {
    const tables::RowGroup& group = grouping.groups[g];
    // Any row of a group would do for its value; the first is at hand. A group without rows would
    // make this read a row that belongs elsewhere.
    const tables::Row& first = rows[grouping.order[group.begin]];
    const std::string text = tables::ValueText(first.Ref(group.field), table.Fields().at(group.field).type);
    // The parent's id is looked up by index, so parents have to come before their children in
    // groups. Chaining it in keeps equal values under different parents apart.
    const uint64_t parent = group.parent < 0 ? 0 : grouping.groupIds[static_cast<size_t>(group.parent)];
    // The top bit makes an id non-zero, so it can't equal the 0 that stands for "no parent".
    const uint64_t id = Mix(Mix(parent, group.field), std::hash<std::string>{}(text)) | (uint64_t{1} << 63);
    grouping.groupIds.push_back(id);
    // Values with the same text under one parent, or a hash collision, give two groups one id. The
    // flag records this, and Apply() then resets rather than pair the wrong groups.
    grouping.idsUnique = grouping.idsUnique && seen.insert(id).second;
    if (group.level == innermost) grouping.leaves.push_back(static_cast<uint32_t>(g));
  }
  return grouping;
}

void GroupingProxy::AddEntries(const Grouping& grouping, size_t first, int level,
                               std::vector<uint32_t>& entries) const {
  // Needs at least one grouping field: with none, size() - 1 would wrap. Entries() returns early
  // in that case.
  const auto innermost = static_cast<uint32_t>(layout_.groups.size() - 1);
  uint32_t hiddenBelow = std::numeric_limits<uint32_t>::max();  // inside a collapsed group of this level
  for (size_t g = first; g < grouping.groups.size(); ++g) {
    const tables::RowGroup& group = grouping.groups[g];
    // The cast to int lets `level` be -1 for "all groups"; compared as unsigned, -1 would be the
    // largest value and stop the loop at once.
    if (static_cast<int>(group.level) <= level) break;
    // With levels 0, 1, 1, 0 and the first group collapsed, the two inner groups are skipped
    // because 1 > 0; the last one isn't, so it clears the mark and is listed.
    if (group.level > hiddenBelow) continue;
    hiddenBelow = std::numeric_limits<uint32_t>::max();
    entries.push_back(kGroupBit | static_cast<uint32_t>(g));
    if (collapsed_.contains(grouping.groupIds[g])) {
      hiddenBelow = group.level;
      continue;
    }
    // Only innermost groups list data rows. An outer group's range covers the same places, so
    // listing them there too would show each row more than once.
    if (group.level == innermost)
      for (uint32_t place = group.begin; place < group.end; ++place) entries.push_back(place);
  }
}

std::vector<uint32_t> GroupingProxy::Entries(const Grouping& grouping) const {
  std::vector<uint32_t> entries;
  // Without groups the entries are simply the places 0, 1, 2 and so on; the sorting lies in
  // `order`.
  if (layout_.groups.empty()) {
    entries.resize(grouping.order.size());
    std::iota(entries.begin(), entries.end(), 0u);
    return entries;
  }
  entries.reserve(grouping.order.size() + grouping.groups.size());
  AddEntries(grouping, 0, -1, entries);
  return entries;
}

void GroupingProxy::Reset(Grouping fresh, std::vector<uint32_t> entries) {
  beginResetModel();
  grouping_ = std::move(fresh);
  rows_ = std::move(entries);
  endResetModel();
}

// Runs in fixed steps: match old rows to fresh ones, remove what leaves, reorder what stays,
// insert what joins, then report changed contents. The caller must first have brought the row
// numbers in grouping_.order up to date with the table model, since data rows are matched by them.
void GroupingProxy::Apply(Grouping fresh, std::span<const int> changedSourceRows, bool reset) {
  std::vector<uint32_t> entries = Entries(fresh);
  // One duplicate id on either side is enough to give up matching, as two groups would then
  // compete for one shown row.
  if (reset || !fresh.idsUnique || !grouping_.idsUnique) {
    Reset(std::move(fresh), std::move(entries));
    return;
  }
  // Where each row shown now is shown afterwards (-1: it leaves), by who it is: a data
  // row by its table model row, a group by its fields and values.
  std::vector<int32_t> freshRowOfSource(fresh.order.size(), -1);
  std::unordered_map<uint64_t, int32_t> freshRowOfGroup;
  for (size_t j = 0; j < entries.size(); ++j) {
    const uint32_t entry = entries[j];
    if (IsGroup(entry))
      freshRowOfGroup.emplace(fresh.groupIds[GroupOf(entry)], static_cast<int32_t>(j));
    else
      freshRowOfSource[fresh.order[entry]] = static_cast<int32_t>(j);
  }
  std::vector<int32_t> target(rows_.size(), -1);
  std::vector<bool> stays(entries.size(), false);
  std::vector<bool> countChanged(entries.size(), false);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const uint32_t entry = rows_[i];
    if (IsGroup(entry)) {
      const uint32_t g = GroupOf(entry);
      const auto it = freshRowOfGroup.find(grouping_.groupIds[g]);
      // The group is gone, or now hidden inside a collapsed one; its target stays -1 and the row
      // leaves.
      if (it == freshRowOfGroup.end()) continue;
      target[i] = it->second;
      const auto j = static_cast<size_t>(it->second);
      countChanged[j] = grouping_.groups[g].RowCount() != fresh.groups[GroupOf(entries[j])].RowCount();
    } else {
      const uint32_t source = grouping_.order[entry];
      if (source == kDead) continue;
      // Gives -1 when the row still exists but now falls into a collapsed group, so it leaves the
      // view as if it had been removed.
      target[i] = freshRowOfSource.at(source);
    }
    if (target[i] >= 0) stays[static_cast<size_t>(target[i])] = true;
  }
  // The limit below counts runs, not rows: ten thousand adjacent rows joining are one run, while
  // 65 scattered single rows already cause a reset.
  const auto leaving = Runs(rows_.size(), [&](size_t i) { return target[i] < 0; });
  const auto joining = Runs(entries.size(), [&](size_t j) { return !stays[j]; });
  if (leaving.size() + joining.size() > kMostRuns) {
    Reset(std::move(fresh), std::move(entries));
    return;
  }

  // The rows that stay are the same rows in the fresh grouping: only those leaving have
  // no place in it, and show nothing until they are gone.
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i] = target[i] >= 0 ? entries[static_cast<size_t>(target[i])] : kGone;
  // The entries were just rewritten as indexes into the fresh grouping, so it has to take effect
  // before the first removal signal lets a view read rows.
  grouping_ = std::move(fresh);
  // From the last run to the first, so that the positions of runs still to be removed stay valid.
  // `target` shrinks along with rows_ to keep the two aligned.
  for (auto run = leaving.rbegin(); run != leaving.rend(); ++run) {
    beginRemoveRows({}, run->first, run->second);
    rows_.erase(rows_.begin() + run->first, rows_.begin() + run->second + 1);
    target.erase(target.begin() + run->first, target.begin() + run->second + 1);
    endRemoveRows();
  }
  if (!std::ranges::is_sorted(target)) {
    // Has to precede persistentIndexList(): selection models and views create persistent indexes
    // in answer to this signal, and those must be carried over too.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // byTarget lists the present rows in their new order and rankOf is its inverse. With targets
    // 5, 0, 3, byTarget is 1, 2, 0 and rankOf is 2, 0, 1: the row now at 0 moves to 2.
    std::vector<int> byTarget(target.size());
    std::iota(byTarget.begin(), byTarget.end(), 0);
    std::ranges::sort(byTarget, {}, [&](int i) { return target[static_cast<size_t>(i)]; });
    std::vector<int> rankOf(target.size());
    for (size_t rank = 0; rank < byTarget.size(); ++rank) rankOf[static_cast<size_t>(byTarget[rank])] = static_cast<int>(rank);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) after << this->index(rankOf[static_cast<size_t>(index.row())], index.column());
    std::vector<uint32_t> moved(rows_.size());
    for (size_t rank = 0; rank < byTarget.size(); ++rank) moved[rank] = rows_[static_cast<size_t>(byTarget[rank])];
    rows_ = std::move(moved);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  // The rows that stay are now the fresh rows but those joining, in order: each run joins
  // where it stands in the fresh rows, the runs before it having joined already.
  for (const auto& [first, last] : joining) {
    // First to last, the opposite of the removals. With five fresh rows of which 1, 3 and 4 join,
    // the two that stay first take in row 1, after which 3 and 4 are the right positions for the
    // second run.
    beginInsertRows({}, first, last);
    rows_.insert(rows_.begin() + first, entries.begin() + first, entries.begin() + last + 1);
    endInsertRows();
  }
  // Contents are reported only now, because `j` and RowOfSource() refer to the finished rows.
  const int lastColumn = columnCount() - 1;
  for (size_t j = 0; j < entries.size(); ++j)
    if (countChanged[j]) emit dataChanged(index(static_cast<int>(j), 0), index(static_cast<int>(j), lastColumn));
  for (const int source : changedSourceRows) {
    const int row = RowOfSource(source);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, lastColumn));
  }
}

// A field outside both the group and the sort keys can change without moving a row, which lets
// SourceDataChanged() skip regrouping.
bool GroupingProxy::Orders(size_t field) const {
  const auto has = [field](const std::vector<tables::SortKey>& keys) {
    return std::ranges::find(keys, field, &tables::SortKey::field) != keys.end();
  };
  return has(layout_.groups) || has(layout_.sort);
}

// Renumbers the old order to match the table model before comparing. If rows 3 and 4 are inserted,
// old row 3 becomes 5 and row 2 stays, so Apply() recognises both and sees only the new rows as
// joining.
void GroupingProxy::SourceRowsInserted(int first, int last) {
  const auto count = static_cast<uint32_t>(last - first + 1);
  for (uint32_t& source : grouping_.order)
    if (source != kDead && source >= static_cast<uint32_t>(first)) source += count;
  Apply(Group(), {}, false);
}

// If rows 2 and 3 are removed, row 1 stays, 2 and 3 become kDead and 5 becomes 3. Dead rows find
// no match in Apply() and leave.
void GroupingProxy::SourceRowsRemoved(int first, int last) {
  const auto count = static_cast<uint32_t>(last - first + 1);
  for (uint32_t& source : grouping_.order) {
    if (source == kDead || source < static_cast<uint32_t>(first)) continue;
    source = source <= static_cast<uint32_t>(last) ? kDead : source - count;
  }
  Apply(Group(), {}, false);
}

void GroupingProxy::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
  std::vector<int> sources(static_cast<size_t>(bottomRight.row() - topLeft.row() + 1));
  std::iota(sources.begin(), sources.end(), topLeft.row());
  bool moves = false;
  // The columns are the table model's, not the shown ones, so a change in a grouping or sort field
  // counts even if no shown column has it.
  for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
    moves = moves || Orders(source_->Columns().at(static_cast<size_t>(column)).field);
  if (moves) {
    Apply(Group(), sources, false);
    return;
  }
  // The whole shown row is reported, whichever columns changed; rows hidden in collapsed groups
  // are skipped.
  const int lastColumn = columnCount() - 1;
  for (const int source : sources) {
    const int row = RowOfSource(source);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, lastColumn));
  }
}

bool GroupingProxy::IsGroupRow(int row) const {
  return row >= 0 && static_cast<size_t>(row) < rows_.size() && IsGroup(rows_[static_cast<size_t>(row)]) &&
         rows_[static_cast<size_t>(row)] != kGone;
}

// Group rows and rows on their way out both give -1, as kGone carries the group bit.
int GroupingProxy::SourceRow(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || IsGroup(rows_[static_cast<size_t>(row)])) return -1;
  const uint32_t source = grouping_.order[rows_[static_cast<size_t>(row)]];
  return source == kDead ? -1 : static_cast<int>(source);
}

namespace {

// Where a shown row stands: groups before their rows, outer groups before inner ones.
using Place = std::tuple<uint32_t, int, uint32_t>;

}  // namespace

// A binary search, so rows_ must be in Place order. A group sorts by its first place and ahead of
// the data row there: an outer and an inner group starting at 0 are (0, 0, 0) and (0, 0, 1), the
// row at place 0 is (0, 1, 0).
int GroupingProxy::RowOfSource(int sourceRow) const {
  if (sourceRow < 0 || static_cast<size_t>(sourceRow) >= grouping_.placeOf.size()) return -1;
  const uint32_t place = grouping_.placeOf[static_cast<size_t>(sourceRow)];
  const auto placeOf = [this](uint32_t entry) {
    if (!IsGroup(entry)) return Place{entry, 1, 0};
    const tables::RowGroup& group = grouping_.groups[GroupOf(entry)];
    return Place{group.begin, 0, group.level};
  };
  const auto it = std::ranges::lower_bound(rows_, Place{place, 1, 0}, {}, placeOf);
  // For a row in a collapsed group the search stops at whatever follows it, so the entry found has
  // to be compared.
  if (it == rows_.end() || *it != place) return -1;
  return static_cast<int>(it - rows_.begin());
}

// Searches as RowOfSource() does; -1 means the group itself lies inside a collapsed one.
int GroupingProxy::RowOfGroup(uint32_t g) const {
  const tables::RowGroup& target = grouping_.groups[g];
  const auto placeOf = [this](uint32_t entry) {
    if (!IsGroup(entry)) return Place{entry, 1, 0};
    const tables::RowGroup& group = grouping_.groups[GroupOf(entry)];
    return Place{group.begin, 0, group.level};
  };
  const auto it = std::ranges::lower_bound(rows_, Place{target.begin, 0, target.level}, {}, placeOf);
  if (it == rows_.end() || *it != (kGroupBit | g)) return -1;
  return static_cast<int>(it - rows_.begin());
}

// Takes the last innermost group that begins at or before the place: with groups beginning at 0, 4
// and 9, place 6 belongs to the one at 4. There must be grouping fields and a valid place, or
// there is no group to step back to.
uint32_t GroupingProxy::LeafOf(uint32_t place) const {
  const auto it = std::ranges::upper_bound(grouping_.leaves, place, {},
                                           [this](uint32_t g) { return grouping_.groups[g].begin; });
  return *std::prev(it);
}

int GroupingProxy::GroupLevel(int row) const {
  if (!IsGroupRow(row)) return -1;
  return static_cast<int>(grouping_.groups[GroupOf(rows_[static_cast<size_t>(row)])].level);
}

int GroupingProxy::GroupRowOf(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || layout_.groups.empty()) return -1;
  const uint32_t entry = rows_[static_cast<size_t>(row)];
  if (entry == kGone) return -1;
  // A group names its parent directly, with a negative value for the outermost; a data row's
  // innermost group has to be searched for.
  const int32_t parent = IsGroup(entry) ? grouping_.groups[GroupOf(entry)].parent : static_cast<int32_t>(LeafOf(entry));
  return parent < 0 ? -1 : RowOfGroup(static_cast<uint32_t>(parent));
}

bool GroupingProxy::IsExpanded(int row) const {
  return IsGroupRow(row) && !collapsed_.contains(grouping_.groupIds[GroupOf(rows_[static_cast<size_t>(row)])]);
}

void GroupingProxy::SetExpanded(int row, bool expanded) {
  if (!IsGroupRow(row) || IsExpanded(row) == expanded) return;
  const uint32_t g = GroupOf(rows_[static_cast<size_t>(row)]);
  const tables::RowGroup& group = grouping_.groups[g];
  if (expanded) {
    collapsed_.erase(grouping_.groupIds[g]);
    std::vector<uint32_t> under;
    // An innermost group has only data rows below it, so its range of places is the list. For an
    // outer group, AddEntries() starts at the next group and leaves nested groups that were
    // collapsed earlier closed.
    if (group.level + 1 == layout_.groups.size()) {
      under.resize(group.RowCount());
      std::iota(under.begin(), under.end(), group.begin);
    } else {
      AddEntries(grouping_, g + 1, static_cast<int>(group.level), under);
    }
    if (!under.empty()) {
      beginInsertRows({}, row + 1, row + static_cast<int>(under.size()));
      rows_.insert(rows_.begin() + row + 1, under.begin(), under.end());
      endInsertRows();
    }
  } else {
    collapsed_.insert(grouping_.groupIds[g]);
    size_t end = static_cast<size_t>(row) + 1;
    // Everything up to the next group of the same or an outer level belongs to this one.
    // Collapsing a level 0 group thus also takes its level 1 groups, whose own state in collapsed_
    // is untouched.
    while (end < rows_.size() &&
           !(IsGroup(rows_[end]) && grouping_.groups[GroupOf(rows_[end])].level <= group.level))
      ++end;
    if (end > static_cast<size_t>(row) + 1) {
      beginRemoveRows({}, row + 1, static_cast<int>(end) - 1);
      rows_.erase(rows_.begin() + row + 1, rows_.begin() + static_cast<std::ptrdiff_t>(end));
      endRemoveRows();
    }
  }
  // The group row's own state changed as well, even where no rows were added or removed below it.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int GroupingProxy::Reveal(int sourceRow) {
  if (sourceRow < 0 || static_cast<size_t>(sourceRow) >= grouping_.placeOf.size()) return -1;
  if (!layout_.groups.empty()) {
    std::vector<uint32_t> path;  // innermost first
    for (int32_t g = static_cast<int32_t>(LeafOf(grouping_.placeOf[static_cast<size_t>(sourceRow)])); g >= 0;
         g = grouping_.groups[static_cast<size_t>(g)].parent)
      path.push_back(static_cast<uint32_t>(g));
    // Outermost first: an inner group has no shown row until its parents are open, and
    // SetExpanded() ignores the -1 that RowOfGroup() gives until then.
    for (auto g = path.rbegin(); g != path.rend(); ++g) SetExpanded(RowOfGroup(*g), true);
  }
  return RowOfSource(sourceRow);
}

std::vector<int> GroupingProxy::SourceRowsUnder(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || rows_[static_cast<size_t>(row)] == kGone) return {};
  const uint32_t entry = rows_[static_cast<size_t>(row)];
  if (!IsGroup(entry)) return {SourceRow(row)};
  const tables::RowGroup& group = grouping_.groups[GroupOf(entry)];
  // A group's rows are adjacent in the order, so one range covers them, nested and collapsed
  // groups included. For begin 4 and end 7 these are the rows at places 4, 5 and 6.
  return {grouping_.order.begin() + group.begin, grouping_.order.begin() + group.end};
}

std::string GroupingProxy::GroupText(uint32_t g) const {
  const tables::RowGroup& group = grouping_.groups[g];
  const tables::Field& field = source_->Table().Fields().at(group.field);
  // Rows can be grouped by a field that has no column in the layout; the field's own caption then
  // words the group row.
  const std::optional<size_t> column = layout_.ColumnOf(group.field);
  const std::string& caption = column ? layout_.columns[*column].caption : field.Caption();
  const tables::Row& first = source_->Rows()[grouping_.order[group.begin]];
  return tables::GroupRowText(caption, first.Ref(group.field), field.type, group.RowCount());
}

// The one way from a shown cell to the table model's. Group rows give an invalid index, which
// data(), flags() and setData() each take as "no cell".
QModelIndex GroupingProxy::SourceIndex(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.column() >= columnCount()) return {};
  const int source = SourceRow(index.row());
  return source < 0 ? QModelIndex() : source_->index(source, sourceColumns_[static_cast<size_t>(index.column())]);
}

int GroupingProxy::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GroupingProxy::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant GroupingProxy::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this || index.row() >= rowCount() || index.column() >= columnCount())
    return {};
  // The text is the same in every column of a group row, so it doesn't depend on which column
  // asks.
  if (IsGroupRow(index.row())) {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::ToolTipRole:
      case Qt::AccessibleTextRole:
        return ToQString(GroupText(GroupOf(rows_[static_cast<size_t>(index.row())])));
      default:
        return {};
    }
  }
  const QModelIndex source = SourceIndex(index);
  if (!source.isValid()) return {};
  // Answered from the layout, so the table model's own alignment is never asked for.
  if (role == Qt::TextAlignmentRole) {
    const std::optional<size_t> column = layout_.ColumnOf(FieldOf(index.column()));
    return QVariant::fromValue(AlignmentOf(column ? layout_.columns[*column].alignment : tables::ColumnAlignment::Left));
  }
  return source_->data(source, role);
}

QVariant GroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= columnCount()) return {};
  if (role == kFieldRole) return QVariant::fromValue(static_cast<qulonglong>(FieldOf(section)));
  if (role == Qt::DisplayRole) {
    const std::optional<size_t> column = layout_.ColumnOf(FieldOf(section));
    return column ? ToQString(layout_.columns[*column].caption) : QString();
  }
  if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
    // The status image column, which has no caption, names itself.
    const auto sourceColumn = sourceColumns_[static_cast<size_t>(section)];
    if (source_->Columns().at(static_cast<size_t>(sourceColumn)).statusImage)
      return source_->headerData(sourceColumn, orientation, role);
    // Falls back to the caption by asking for the display role, which returns above and so can't
    // recurse again.
    return headerData(section, orientation, Qt::DisplayRole);
  }
  return {};
}

Qt::ItemFlags GroupingProxy::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Group rows can be selected but not edited.
  if (IsGroupRow(index.row())) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const QModelIndex source = SourceIndex(index);
  return source.isValid() ? source_->flags(source) : Qt::NoItemFlags;
}

// Sends no signal of its own: the shown row is updated, and moved if need be, when the table model
// reports the change through dataChanged.
bool GroupingProxy::setData(const QModelIndex& index, const QVariant& value, int role) {
  const QModelIndex source = SourceIndex(index);
  return source.isValid() && source_->setData(source, value, role);
}

}  // namespace gui
