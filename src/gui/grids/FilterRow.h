#pragma once
// The filter row under a data grid's headers: an edit under each shown column. What is typed
// there (see tables::FilterConditionFromText) becomes the TABLE's filter, all cells' conditions
// joined by AND (tables::WriteFilterExpression), so every export, counter and list command
// sees only the rows that pass; empty cells filter nothing. A text that makes no condition
// is marked at its cell and leaves the table as it was. The filter is written a moment after
// typing stops, at once on Enter or when the cell is left; Escape empties a cell.
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <vector>

#include "tables/DataTable.h"

class QHeaderView;
class QLineEdit;

namespace gui {

class GroupingProxy;

inline constexpr char kFilterEditName[] = "Filter %1";
inline constexpr char kFilterPlaceholder[] = "filter";

class FilterRow : public QWidget {
  Q_OBJECT

 public:
  FilterRow(QHeaderView& header, const GroupingProxy& proxy, tables::DataTable& table, bool caseInsensitive,
            QWidget* parent = nullptr);

  // How long after the last key the filter is written.
  void SetDelay(std::chrono::milliseconds delay) { timer_.setInterval(delay); }
  // The cell under a field's column; null when the grid has no column for it.
  QLineEdit* EditOf(size_t field) const;
  // Writes the cells' conditions into the table now; false when a cell holds no condition.
  bool Apply();
  // Puts the cells under the columns they belong to, shown where the column shows.
  void Place();
  // One cell for each column of the grid as it has them now: the cells kept while the grid
  // shows the same fields, made anew (empty) for other fields.
  void TakeColumns();

  QSize sizeHint() const override;

 signals:
  // The table's filter changed.
  void applied();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Cell {
    size_t field;
    QLineEdit* edit;
  };
  void MarkInvalid(QLineEdit* edit, const QString& reason);

  QHeaderView& header_;
  const GroupingProxy& proxy_;
  tables::DataTable& table_;
  bool caseInsensitive_;
  std::vector<Cell> cells_;
  QTimer timer_;
};

}  // namespace gui
