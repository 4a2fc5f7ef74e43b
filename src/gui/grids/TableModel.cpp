#include "gui/grids/TableModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/widgets/QtText.h"
#include "gui/widgets/StatusImages.h"
#include "queue/ServiceInstallTable.h"

namespace gui {

namespace {

// Runs of rows that left or joined since the last Sync, beyond which one reset costs the
// views less than a signal for each run.
constexpr size_t kMostRuns = 16;

using Run = std::pair<size_t, size_t>;  // first and last index, inclusive

void AddToRuns(std::vector<Run>& runs, size_t at) {
  if (!runs.empty() && runs.back().second + 1 == at)
    runs.back().second = at;
  else
    runs.emplace_back(at, at);
}

bool SameValue(const tables::Row& a, const tables::Row& b, size_t field) {
  const tables::ValueKind kind = a.KindAt(field);
  if (kind != b.KindAt(field)) return false;
  switch (kind) {
    case tables::ValueKind::Null:
      return true;
    case tables::ValueKind::Integer:
      return a.Int(field) == b.Int(field);
    case tables::ValueKind::Boolean:
      return a.Bool(field) == b.Bool(field);
    case tables::ValueKind::Date:
      return a.Date(field) == b.Date(field);
    case tables::ValueKind::Text:
      return a.Text(field) == b.Text(field);
  }
  return false;
}

// Days in the order time runs: before 30 December 1899 the whole part of a date counts
// backwards while its fraction (the time of day) still counts forwards.
double DateSortKey(base::DateTime date) {
  const double whole = std::trunc(date.days);
  return whole + std::abs(date.days - whole);
}

QVariant SortKey(const tables::Row& row, size_t field) {
  switch (row.KindAt(field)) {
    case tables::ValueKind::Null:
      return {};
    case tables::ValueKind::Integer:
      return row.Int(field);
    case tables::ValueKind::Boolean:
      return row.Bool(field);
    case tables::ValueKind::Date:
      return DateSortKey(row.Date(field));
    case tables::ValueKind::Text:
      return ToQString(row.Text(field));
  }
  return {};
}

}  // namespace

TableModel::TableModel(const tables::DataTable& table, std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      columns_(std::move(columns)),
      version_(table.Version()),
      filter_{table.Filter(), table.FilterCaseInsensitive()},
      rows_(table.Filtered()) {}

void TableModel::Sync() {
  const uint64_t version = table_.Version();
  // A bulk change under way (updates suspended) is taken in once it is over, not half-way.
  if (version == version_ || table_.UpdatesSuspended()) return;
  version_ = version;
  // Read after the version, so that a change made meanwhile shows at the next Sync; the
  // filter before the rows, so that a new filter is never taken for an old one.
  FilterState filter{table_.Filter(), table_.FilterCaseInsensitive()};
  std::vector<tables::Row> fresh = table_.Filtered();
  if (filter != filter_) {
    filter_ = std::move(filter);
    Reset(std::move(fresh));
    return;
  }
  if (!SyncRows(fresh)) {
    Reset(std::move(fresh));
    return;
  }
  SyncValues(std::move(fresh));
}

void TableModel::Reset(std::vector<tables::Row> fresh) {
  beginResetModel();
  rows_ = std::move(fresh);
  endResetModel();
}

bool TableModel::SyncRows(const std::vector<tables::Row>& fresh) {
  // Rows only ever join a table at its end, so bookmarks ascend along it and along any
  // filtered part of it: ours and the fresh rows merge like two sorted lists.
  std::vector<Run> removed;   // our indices
  std::vector<Run> inserted;  // indices in `fresh`
  size_t kept = 0;
  size_t i = 0;
  size_t j = 0;
  while (i < rows_.size() || j < fresh.size()) {
    if (i < rows_.size() && j < fresh.size() && rows_[i].GetBookmark() == fresh[j].GetBookmark()) {
      ++i;
      ++j;
      ++kept;
    } else if (j == fresh.size() || (i < rows_.size() && rows_[i].GetBookmark() < fresh[j].GetBookmark())) {
      AddToRuns(removed, i++);
    } else {
      AddToRuns(inserted, j++);
    }
  }
  // Every row replaced by others (a list loaded in place of another): one reset says it.
  if (kept == 0 && !rows_.empty() && !fresh.empty()) return false;
  if (removed.size() + inserted.size() > kMostRuns) return false;

  // From the end, so that the indices of the runs still to go stay right.
  for (auto run = removed.rbegin(); run != removed.rend(); ++run) {
    beginRemoveRows({}, static_cast<int>(run->first), static_cast<int>(run->second));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(run->first),
                rows_.begin() + static_cast<std::ptrdiff_t>(run->second) + 1);
    endRemoveRows();
  }
  // Ours are now the kept rows, in order: each run joins where it stands in `fresh`, the
  // runs before it having joined already.
  for (const auto& [first, last] : inserted) {
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(last));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin() + static_cast<std::ptrdiff_t>(first),
                 fresh.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    endInsertRows();
  }
  return true;
}

void TableModel::SyncValues(std::vector<tables::Row> fresh) {
  struct Cells {
    int row;
    int first;
    int last;
  };
  std::vector<Cells> changed;
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].SameValues(fresh[r])) continue;  // at once for a row not edited: the same block
    const int row = static_cast<int>(r);
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (!CellDiffers(columns_[c], rows_[r], fresh[r])) continue;
      const int column = static_cast<int>(c);
      if (!changed.empty() && changed.back().row == row && changed.back().last + 1 == column)
        changed.back().last = column;
      else
        changed.push_back({row, column, column});
    }
  }
  rows_ = std::move(fresh);
  for (const Cells& cells : changed) emit dataChanged(index(cells.row, cells.first), index(cells.row, cells.last));
}

bool TableModel::CellDiffers(const TableColumn& column, const tables::Row& before, const tables::Row& after) const {
  if (!column.mask.isEmpty()) return false;
  if (column.statusImage) return queue::StatusImageOf(before) != queue::StatusImageOf(after);
  return !SameValue(before, after, column.field);
}

std::optional<tables::Bookmark> TableModel::BookmarkAt(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return std::nullopt;
  return rows_[static_cast<size_t>(row)].GetBookmark();
}

int TableModel::RowOf(tables::Bookmark row) const {
  const auto it = std::ranges::lower_bound(rows_, row, {}, &tables::Row::GetBookmark);
  if (it == rows_.end() || it->GetBookmark() != row) return -1;
  return static_cast<int>(it - rows_.begin());
}

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this || static_cast<size_t>(index.row()) >= rows_.size() ||
      static_cast<size_t>(index.column()) >= columns_.size())
    return {};
  const tables::Row& row = rows_[static_cast<size_t>(index.row())];
  const TableColumn& column = columns_[static_cast<size_t>(index.column())];
  if (column.statusImage) {
    const int32_t image = queue::StatusImageOf(row);
    switch (role) {
      case Qt::DecorationRole:
        return StatusImage(image);
      case Qt::ToolTipRole:
      case Qt::AccessibleTextRole:
        return ToQString(queue::StatusImageDescription(image));
      case kSortRole:
        return image;
      default:
        return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
      if (!column.mask.isEmpty()) return column.mask;
      return ToQString(tables::ValueText(row.Ref(column.field), table_.Fields().at(column.field).type));
    case Qt::EditRole:
      if (!column.mask.isEmpty()) return {};
      return ToQString(tables::ValueText(row.Ref(column.field), table_.Fields().at(column.field).type));
    case Qt::ForegroundRole:
      return column.foreground.isValid() ? QVariant(column.foreground) : QVariant();
    case kSortRole:
      if (!column.mask.isEmpty()) return column.mask;
      return SortKey(row, column.field);
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || static_cast<size_t>(section) >= columns_.size()) return {};
  const TableColumn& column = columns_[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return column.caption;
  if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
    return column.statusImage ? QStringLiteral("Status") : column.caption;
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (!index.isValid() || !onEdit_) return flags;
  const TableColumn& column = columns_.at(static_cast<size_t>(index.column()));
  if (column.editable && column.mask.isEmpty() && !column.statusImage) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const tables::Bookmark row = RowAt(index.row()).GetBookmark();
  onEdit_(row, columns_[static_cast<size_t>(index.column())].field, ToStdString(value.toString()));
  Sync();
  return true;
}

}  // namespace gui
