#pragma once
// What the exports write, for both front ends: a grid as it shows a table (the quick
// exports), a table's rows one at a time (the advanced export and the command line, which
// streams a file of any size with one row in memory), and a result list's lines. Each
// writes the whole file through the writer given: Begin, the rows, Finish.
//
// `progress`, when set, hears after each row how many rows are written and how many there
// are (0 when unknown); when it returns false the export stops before Finish, so an
// existing target stays as it was, and the function returns false.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "app/GridLayouts.h"
#include "app/export/ExportWriter.h"
#include "tables/FieldValue.h"
#include "tables/GridLayout.h"
#include "tables/ListViewFile.h"
#include "tables/Row.h"

namespace app {

using ExportProgress = std::function<bool(size_t written, size_t total)>;

// The grid's shown columns (visible, not grouped) under their captions, with their widths
// and alignment; its rows in the order it shows them, under group rows worded by
// tables::GroupRowText (the grouped field's column caption, else its label, and the number
// of rows written under it). With `selected` rows, only those are written, with the group
// rows above them; none selected writes every row. `rows` are the rows that pass the
// table's filter (DataTable::Filtered()). Throws tables::TableError for a layout field the
// table does not have, ExportError when the file cannot be written.
bool ExportGrid(const std::vector<tables::Field>& fields, std::span<const tables::Row> rows,
                const tables::GridLayout& layout, std::span<const tables::Bookmark> selected, ExportWriter& writer,
                const ExportProgress& progress = {});

// Hands out the rows to export one at a time: true with `row` set, false after the last.
using RowSource = std::function<bool(tables::Row& row)>;

// A table's rows as given, flat: the visible ones of `columns`, in their order, under their
// captions (a column without one under its field's label). `total`, when known, is passed
// on to `progress`.
bool ExportRows(const std::vector<tables::Field>& fields, std::span<const tables::GridColumn> columns,
                const RowSource& next, ExportWriter& writer, const ExportProgress& progress = {}, size_t total = 0);
bool ExportRows(const std::vector<tables::Field>& fields, std::span<const tables::GridColumn> columns,
                std::span<const tables::Row> rows, ExportWriter& writer, const ExportProgress& progress = {});

// A result list as shown: one column per list column (the caption, then the sub-items in
// order), every cell text; a line with fewer sub-items has empty cells.
bool ExportListLines(std::span<const tables::ListViewLine> lines, std::span<const ListColumn> columns,
                     ExportWriter& writer, const ExportProgress& progress = {});

}  // namespace app
