#pragma once
// An item model over one of the core's tables: the rows that pass the table's filter, the
// chosen fields as columns. It holds the rows as the table had them at the last Sync, as
// row handles that share their values with the table (no copy), so a worker that changes
// the table meanwhile never makes a view read half a change. The model never observes the
// table: it learns of changes only when the window thread calls Sync, which compares the
// table's version and tells the views precisely what changed — rows inserted, rows
// removed, the cells whose values changed — and resets them only for a new filter or a
// change too scattered to describe cheaply.
//
// In-place edits are handed to an edit handler, which changes the table through the core;
// the model itself never writes to the table.
#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/grids/TableColumn.h"
#include "tables/DataTable.h"

namespace gui {

// The role views sort by: numbers as numbers, dates as dates, text as text.
inline constexpr int kSortRole = Qt::UserRole;

class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using EditHandler = std::function<void(tables::Bookmark row, size_t field, const std::string& text)>;

  TableModel(const tables::DataTable& table, std::vector<TableColumn> columns, QObject* parent = nullptr);

  // Where in-place edits of the editable columns go; without one no cell is editable.
  void SetEditHandler(EditHandler handler) { onEdit_ = std::move(handler); }
  // Takes in what the table holds now, if it changed since the last call and no bulk
  // change (updates suspended) is under way. Window thread.
  void Sync();

  const tables::DataTable& Table() const { return table_; }
  const std::vector<TableColumn>& Columns() const { return columns_; }
  // The row shown at `row`, as of the last Sync; valid until the next one.
  const tables::Row& RowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }
  // Every row shown, in table order, as of the last Sync; valid until the next one.
  std::span<const tables::Row> Rows() const { return rows_; }
  std::optional<tables::Bookmark> BookmarkAt(int row) const;
  // Where the row is shown, or -1.
  int RowOf(tables::Bookmark row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  struct FilterState {
    std::string text;
    bool caseInsensitive = false;
    friend bool operator==(const FilterState&, const FilterState&) = default;
  };

  void Reset(std::vector<tables::Row> fresh);
  // Tells the views about the rows that left and joined; false, having done nothing, when
  // a reset says it better.
  bool SyncRows(const std::vector<tables::Row>& fresh);
  // After SyncRows: `fresh` holds the same rows as ours; the cells whose values differ.
  void SyncValues(std::vector<tables::Row> fresh);
  bool CellDiffers(const TableColumn& column, const tables::Row& before, const tables::Row& after) const;

  const tables::DataTable& table_;
  std::vector<TableColumn> columns_;
  EditHandler onEdit_;
  // The table as of the last Sync; read in this order (see Sync).
  uint64_t version_ = 0;
  FilterState filter_;
  std::vector<tables::Row> rows_;  // in table order, so their bookmarks ascend
};

}  // namespace gui
