#pragma once
// A grid's view of a tables::DataTable: the chosen fields as columns, read straight from
// the table (no copy of the rows). Every change of the table resets the model; a cell the
// grid edits in place is handed to a callback, which changes the table through the core.
#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tables/DataTable.h"

namespace gui {

struct GridColumn {
  GridColumn(size_t fieldIndex, QString caption, std::optional<QString> mask = std::nullopt, bool inPlace = false)
      : field(fieldIndex), title(std::move(caption)), shownAs(std::move(mask)), editable(inPlace) {}

  size_t field;  // index in the table
  QString title;
  std::optional<QString> shownAs;  // shown in place of every value (a password's mask)
  bool editable;                   // edited in place, through the edit callback
};

class DataTableModel : public QAbstractTableModel, private tables::TableObserver {
  Q_OBJECT

 public:
  using EditHandler = std::function<void(tables::Bookmark row, size_t field, const std::string& text)>;

  DataTableModel(tables::DataTable& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
  ~DataTableModel() override;

  void SetEditHandler(EditHandler handler) { onEdit_ = std::move(handler); }
  // The row shown at `row`, or none.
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
  void Changed() override;

  tables::DataTable& table_;
  std::vector<GridColumn> columns_;
  EditHandler onEdit_;
};

}  // namespace gui
