#include "gui/grids/WorkingTableModel.h"

#include "gui/widgets/QtText.h"
#include "gui/widgets/StatusImages.h"
#include "queue/ServiceInstallTable.h"

namespace gui {

WorkingTableModel::WorkingTableModel(tables::DataTable& table, std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
  Sync();
}

void WorkingTableModel::Sync() {
  const uint64_t version = table_.Version();
  if (version == version_) return;
  version_ = version;
  std::vector<tables::Row> fresh = table_.Rows();

  // Rows appended (and maybe some edited): the old rows are a prefix of the new ones.
  bool prefix = fresh.size() >= rows_.size();
  for (size_t i = 0; prefix && i < rows_.size(); ++i) prefix = rows_[i].GetBookmark() == fresh[i].GetBookmark();
  if (prefix) {
    SyncValues(fresh, rows_.size());
    if (fresh.size() > rows_.size()) {
      beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(fresh.size()) - 1);
      rows_ = std::move(fresh);
      endInsertRows();
    }
    return;
  }
  if (SyncByRemoval(fresh)) return;
  beginResetModel();
  rows_ = std::move(fresh);
  endResetModel();
}

// Rows deleted (and maybe some edited): the new rows are the old ones with some left out.
// Each run of removed rows goes separately, so the view keeps the selection of the rest.
bool WorkingTableModel::SyncByRemoval(const std::vector<tables::Row>& fresh) {
  std::vector<size_t> removed;
  size_t j = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (j < fresh.size() && rows_[i].GetBookmark() == fresh[j].GetBookmark())
      ++j;
    else
      removed.push_back(i);
  }
  if (j != fresh.size()) return false;
  while (!removed.empty()) {
    size_t first = removed.size() - 1;
    while (first > 0 && removed[first - 1] + 1 == removed[first]) --first;
    const int from = static_cast<int>(removed[first]);
    const int to = static_cast<int>(removed.back());
    beginRemoveRows({}, from, to);
    rows_.erase(rows_.begin() + from, rows_.begin() + to + 1);
    endRemoveRows();
    removed.resize(first);
  }
  SyncValues(fresh, rows_.size());
  return true;
}

// Takes the first `count` rows of `fresh` (the same rows as ours) and tells the view
// which of them were edited.
void WorkingTableModel::SyncValues(const std::vector<tables::Row>& fresh, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (rows_[i].SameValues(fresh[i])) continue;
    rows_[i] = fresh[i];
    emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), columnCount() - 1));
  }
}

int WorkingTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WorkingTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant WorkingTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= rows_.size()) return {};
  const tables::Row& row = rows_[static_cast<size_t>(index.row())];
  const TableColumn& column = columns_.at(static_cast<size_t>(index.column()));
  const tables::Field& field = table_.Fields().at(column.field);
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
    case Qt::EditRole:
    case Qt::ToolTipRole:
      return ToQString(tables::ValueText(row.Ref(column.field), field.type));
    case Qt::ForegroundRole:
      return column.foreground.isValid() ? QVariant(column.foreground) : QVariant();
    case kSortRole:
      if (tables::KindOf(field.type) == tables::ValueKind::Integer) return row.Int(column.field);
      return ToQString(row.Text(column.field));
    default:
      return {};
  }
}

QVariant WorkingTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || static_cast<size_t>(section) >= columns_.size()) return {};
  const TableColumn& column = columns_[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return column.caption;
  if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
    return column.statusImage ? QStringLiteral("Status") : column.caption;
  return {};
}

Qt::ItemFlags WorkingTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && columns_.at(static_cast<size_t>(index.column())).editable) flags |= Qt::ItemIsEditable;
  return flags;
}

bool WorkingTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !columns_.at(static_cast<size_t>(index.column())).editable)
    return false;
  const TableColumn& column = columns_[static_cast<size_t>(index.column())];
  const std::string text = ToStdString(value.toString());
  const bool done = table_.Update(RowAt(index.row()).GetBookmark(),
                                  {{table_.Fields().at(column.field).name, tables::ValueRef(text)}});
  Sync();
  return done;
}

}  // namespace gui
