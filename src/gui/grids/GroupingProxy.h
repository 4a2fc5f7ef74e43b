#pragma once
// The rows of a data grid as it shows them: the table model's rows grouped and ordered as
// the grid's layout says (tables::GroupRows), each group led by its group row, the rows of
// a collapsed group left out. The list is flat — a group row is a row of its own, not a
// parent — because a table view keeps a few bytes for each row where a tree view keeps
// some forty. Only indexes are kept, three numbers a row; what a row shows is read from the
// table model.
//
// It follows the table model: rows that join or leave are inserted or removed where they
// stand, a value change that puts a row into another group or place moves it (a layout
// change, the selection kept), and the group rows' counts follow. A change too scattered to
// describe cheaply, or a reset of the table model, resets it.
#include <QAbstractTableModel>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "gui/grids/TableModel.h"
#include "tables/GridLayout.h"
#include "tables/GroupedRows.h"

namespace gui {

// The header role that gives a column's field.
inline constexpr int kFieldRole = Qt::UserRole + 1;

class GroupingProxy : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Its columns are the layout's columns in the layout's order, each showing the table
  // model's column of the same field, which the table model must have.
  GroupingProxy(TableModel* source, tables::GridLayout layout, QObject* parent = nullptr);

  TableModel* Source() const { return source_; }
  const tables::GridLayout& Layout() const { return layout_; }
  // Regroups and reorders the rows, and takes captions and alignments, from a new layout;
  // columns of the same fields are moved into the layout's order, other fields reset the
  // model.
  void SetLayout(tables::GridLayout layout);

  size_t FieldOf(int column) const { return fields_.at(static_cast<size_t>(column)); }
  int ColumnOf(size_t field) const;  // -1 when no column shows it

  bool IsGroupRow(int row) const;
  // A data row's row in the table model; -1 for a group row.
  int SourceRow(int row) const;
  // Where a table model row is shown; -1 while it lies in a collapsed group.
  int RowOfSource(int sourceRow) const;
  // A group row's level (0: outermost); -1 for a data row.
  int GroupLevel(int row) const;
  // The group row a row lies under; -1 for an outermost group row or an ungrouped row.
  int GroupRowOf(int row) const;
  bool IsExpanded(int row) const;
  // Shows or hides the rows under a group row. A collapsed group stays collapsed through
  // changes of the rows as long as its field and value are grouped.
  void SetExpanded(int row, bool expanded);
  // Expands the groups a table model row lies in; returns where it is shown.
  int Reveal(int sourceRow);
  // The table model rows a row stands for, in shown order: a group row's every row under it
  // (also those of collapsed groups), a data row itself.
  std::vector<int> SourceRowsUnder(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  // The rows grouped and ordered once.
  struct Grouping {
    std::vector<uint32_t> order;   // table model rows in shown order
    std::vector<uint32_t> placeOf; // where each table model row stands in `order`
    std::vector<tables::RowGroup> groups;
    std::vector<uint64_t> groupIds;  // a group's fields and values, hashed: who it is across changes
    std::vector<uint32_t> leaves;    // the innermost groups, in order
    bool idsUnique = true;
  };

  Grouping Group() const;
  // The shown rows of groups[first ...] while their level is above `level` (all groups for
  // -1), the rows of collapsed groups left out.
  void AddEntries(const Grouping& grouping, size_t first, int level, std::vector<uint32_t>& entries) const;
  std::vector<uint32_t> Entries(const Grouping& grouping) const;
  // Makes `fresh` the shown rows, telling the views what joined, left and moved.
  void Apply(Grouping fresh, std::span<const int> changedSourceRows, bool reset);
  void Reset(Grouping fresh, std::vector<uint32_t> entries);
  int RowOfGroup(uint32_t group) const;
  uint32_t LeafOf(uint32_t place) const;
  std::string GroupText(uint32_t group) const;
  QModelIndex SourceIndex(const QModelIndex& index) const;
  void TakeColumns();
  bool Orders(size_t field) const;

  void SourceRowsInserted(int first, int last);
  void SourceRowsRemoved(int first, int last);
  void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

  TableModel* source_;
  tables::GridLayout layout_;
  std::vector<size_t> fields_;        // each column's field
  std::vector<int> sourceColumns_;    // each column's column in the table model
  Grouping grouping_;
  // The shown rows: a group (kGroupBit | its index) or a data row (its place in the order).
  std::vector<uint32_t> rows_;
  std::unordered_set<uint64_t> collapsed_;  // group ids
};

}  // namespace gui
