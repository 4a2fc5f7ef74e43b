#pragma once
// One column of a grid over a table: which field it shows, under what caption and how.
#include <QColor>
#include <QString>
#include <cstddef>
#include <vector>

#include "gui/widgets/QtText.h"
#include "tables/GridLayout.h"

namespace gui {

struct TableColumn {
  size_t field = 0;  // index in the table's fields
  QString caption{};
  int width = 100;
  // Edited in place; the text goes to the model's edit handler, which changes the table.
  bool editable = false;
  bool statusImage = false;  // the queue's status image column: a picture and its description
  QColor foreground{};       // the text's colour; invalid: the view's
  // Shown in place of every value (a password's mask), and sorted by: the value never
  // leaves the table. Empty: the value itself.
  QString mask{};
};

// A column for each column of a grid layout, with its field, caption and width.
inline std::vector<TableColumn> ColumnsOf(const tables::GridLayout& layout) {
  std::vector<TableColumn> columns;
  for (const tables::GridColumn& column : layout.columns)
    columns.push_back({.field = column.field, .caption = ToQString(column.caption), .width = column.width});
  return columns;
}

}  // namespace gui
