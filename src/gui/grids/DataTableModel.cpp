#include "gui/grids/DataTableModel.h"

#include "gui/widgets/QtText.h"

namespace gui {

DataTableModel::DataTableModel(tables::DataTable& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
  table_.AddObserver(this);
}

DataTableModel::~DataTableModel() { table_.RemoveObserver(this); }

void DataTableModel::Changed() {
  beginResetModel();
  endResetModel();
}

std::optional<tables::Bookmark> DataTableModel::BookmarkAt(int row) const {
  if (row < 0) return std::nullopt;
  const tables::Row shown = table_.RowAt(static_cast<size_t>(row));
  if (!shown) return std::nullopt;
  return shown.GetBookmark();
}

int DataTableModel::RowOf(tables::Bookmark row) const {
  const auto index = table_.IndexOf(row);
  return index ? static_cast<int>(*index) : -1;
}

int DataTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.RowCount());
}

int DataTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole))
    return {};
  const GridColumn& column = columns_.at(static_cast<size_t>(index.column()));
  if (column.shownAs) return *column.shownAs;
  const tables::Row row = table_.RowAt(static_cast<size_t>(index.row()));
  if (!row) return {};
  return ToQString(row.Text(column.field));
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return columns_.at(static_cast<size_t>(section)).title;
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && columns_.at(static_cast<size_t>(index.column())).editable && onEdit_)
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool DataTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const auto row = BookmarkAt(index.row());
  if (!row) return false;
  onEdit_(*row, columns_.at(static_cast<size_t>(index.column())).field, ToStdString(value.toString()));
  return true;
}

}  // namespace gui
