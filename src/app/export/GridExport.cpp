#include "app/export/GridExport.h"

#include <algorithm>

#include "tables/GroupedRows.h"

namespace app {

namespace {

void CheckField(size_t field, const std::vector<tables::Field>& fields) {
  if (field >= fields.size())
    throw tables::TableError("an export names field " + std::to_string(field) + " of a table with " +
                             std::to_string(fields.size()) + " fields");
}

const std::string& CaptionOf(const tables::GridColumn& column, const std::vector<tables::Field>& fields) {
  return column.caption.empty() ? fields[column.field].Caption() : column.caption;
}

ExportColumn ColumnFor(const tables::GridColumn& column, const std::vector<tables::Field>& fields) {
  CheckField(column.field, fields);
  return {CaptionOf(column, fields), fields[column.field].type, column.alignment, column.width};
}

bool Step(const ExportProgress& progress, size_t written, size_t total) { return !progress || progress(written, total); }

}  // namespace

bool ExportGrid(const std::vector<tables::Field>& fields, std::span<const tables::Row> rows,
                const tables::GridLayout& layout, std::span<const tables::Bookmark> selected, ExportWriter& writer,
                const ExportProgress& progress) {
  std::vector<size_t> shownFields;
  std::vector<ExportColumn> columns;
  for (const size_t index : layout.ShownColumns()) {
    columns.push_back(ColumnFor(layout.columns[index], fields));
    shownFields.push_back(layout.columns[index].field);
  }
  const tables::GroupedRows grouped = tables::GroupRows(rows, fields, layout);

  // Which of the shown rows are written, and how many up to each place in the order, so a
  // group row knows its count before its rows are written.
  std::vector<tables::Bookmark> chosen(selected.begin(), selected.end());
  std::sort(chosen.begin(), chosen.end());
  const auto written = [&](uint32_t row) {
    return chosen.empty() || std::binary_search(chosen.begin(), chosen.end(), rows[row].GetBookmark());
  };
  std::vector<uint32_t> writtenBefore(grouped.order.size() + 1, 0);
  for (size_t p = 0; p < grouped.order.size(); ++p)
    writtenBefore[p + 1] = writtenBefore[p] + (written(grouped.order[p]) ? 1 : 0);
  const size_t total = writtenBefore.back();

  std::vector<std::string> groupCaptions(fields.size());
  for (const tables::SortKey& key : layout.groups) {
    CheckField(key.field, fields);
    const auto column = layout.ColumnOf(key.field);
    groupCaptions[key.field] = column ? CaptionOf(layout.columns[*column], fields) : fields[key.field].Caption();
  }

  writer.Begin(columns);
  const auto level = static_cast<uint32_t>(layout.groups.size());
  std::vector<tables::ValueRef> cells(columns.size());
  size_t nextGroup = 0, done = 0;
  for (size_t p = 0; p < grouped.order.size(); ++p) {
    for (; nextGroup < grouped.groups.size() && grouped.groups[nextGroup].begin == p; ++nextGroup) {
      const tables::RowGroup& group = grouped.groups[nextGroup];
      const uint32_t count = writtenBefore[group.end] - writtenBefore[group.begin];
      if (count == 0) continue;
      const tables::Row& first = rows[grouped.order[group.begin]];
      writer.GroupRow(group.level, tables::GroupRowText(groupCaptions[group.field], first.Ref(group.field),
                                                        fields[group.field].type, count));
    }
    const uint32_t index = grouped.order[p];
    if (!written(index)) continue;
    for (size_t c = 0; c < shownFields.size(); ++c) cells[c] = rows[index].Ref(shownFields[c]);
    writer.DataRow(cells, level);
    if (!Step(progress, ++done, total)) return false;
  }
  writer.Finish();
  return true;
}

bool ExportRows(const std::vector<tables::Field>& fields, std::span<const tables::GridColumn> columns,
                const RowSource& next, ExportWriter& writer, const ExportProgress& progress, size_t total) {
  std::vector<size_t> shownFields;
  std::vector<ExportColumn> exportColumns;
  for (const tables::GridColumn& column : columns) {
    if (!column.visible) continue;
    exportColumns.push_back(ColumnFor(column, fields));
    shownFields.push_back(column.field);
  }
  writer.Begin(exportColumns);
  std::vector<tables::ValueRef> cells(exportColumns.size());
  tables::Row row;
  size_t done = 0;
  while (next(row)) {
    for (size_t c = 0; c < shownFields.size(); ++c) cells[c] = row.Ref(shownFields[c]);
    writer.DataRow(cells, 0);
    if (!Step(progress, ++done, total)) return false;
  }
  writer.Finish();
  return true;
}

bool ExportRows(const std::vector<tables::Field>& fields, std::span<const tables::GridColumn> columns,
                std::span<const tables::Row> rows, ExportWriter& writer, const ExportProgress& progress) {
  size_t at = 0;
  const RowSource next = [&](tables::Row& row) {
    if (at == rows.size()) return false;
    row = rows[at++];
    return true;
  };
  return ExportRows(fields, columns, next, writer, progress, rows.size());
}

bool ExportListLines(std::span<const tables::ListViewLine> lines, std::span<const ListColumn> columns,
                     ExportWriter& writer, const ExportProgress& progress) {
  std::vector<ExportColumn> exportColumns;
  for (const ListColumn& column : columns)
    exportColumns.push_back({column.caption, tables::FieldType::String, tables::ColumnAlignment::Left, column.width});
  writer.Begin(exportColumns);
  std::vector<tables::ValueRef> cells(columns.size());
  size_t done = 0;
  for (const tables::ListViewLine& line : lines) {
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c == 0)
        cells[c] = line.caption;
      else if (c - 1 < line.subItems.size())
        cells[c] = line.subItems[c - 1];
      else
        cells[c] = tables::ValueRef();
    }
    writer.DataRow(cells, 0);
    if (!Step(progress, ++done, lines.size())) return false;
  }
  writer.Finish();
  return true;
}

}  // namespace app
