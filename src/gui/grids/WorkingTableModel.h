#pragma once
// An item model over one of the core's tables (tbServiceInstall, tbStatusQueue,
// tbFailedComputers). It keeps the rows as the table held them at the last Sync: row
// handles that share their values with the table, so nothing is copied and a worker that
// appends meanwhile never makes the view read half a change. Sync tells the view what
// changed: appended rows, removed rows, edited values, or else everything.
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "tables/DataTable.h"

namespace gui {

// The role views sort by: numbers as numbers, text as text.
inline constexpr int kSortRole = Qt::UserRole;

struct TableColumn {
  size_t field = 0;
  QString caption;
  int width = 100;
  bool editable = false;
  bool statusImage = false;  // the queue's status image column: a picture and its description
  QColor foreground{};       // the text's colour; invalid: the view's
};

class WorkingTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  WorkingTableModel(tables::DataTable& table, std::vector<TableColumn> columns, QObject* parent = nullptr);

  // Takes in what the table holds now, if it changed since the last call.
  void Sync();
  tables::DataTable& Table() { return table_; }
  const std::vector<TableColumn>& Columns() const { return columns_; }
  // The row shown at `row` (as of the last Sync).
  const tables::Row& RowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  bool SyncByRemoval(const std::vector<tables::Row>& fresh);
  void SyncValues(const std::vector<tables::Row>& fresh, size_t count);

  tables::DataTable& table_;
  std::vector<TableColumn> columns_;
  std::vector<tables::Row> rows_;
  uint64_t version_ = UINT64_MAX;
};

}  // namespace gui
