#include "gui/printing/PrintedRows.h"

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"

namespace gui {

QString PrintedText(std::string_view text) {
  std::string utf8;
  app::AppendUtf8(utf8, text);
  QString line = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  for (QChar& c : line)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return line;
}

void PrintedRows::Begin(std::span<const app::ExportColumn> columns) {
  columns_.clear();
  types_.clear();
  lines_.clear();
  for (const app::ExportColumn& column : columns) {
    columns_.push_back({PrintedText(column.caption), column.alignment, column.width});
    types_.push_back(column.type);
  }
}

void PrintedRows::GroupRow(uint32_t level, std::string_view text) {
  lines_.push_back({true, level, {PrintedText(text)}});
}

void PrintedRows::DataRow(std::span<const tables::ValueRef> cells, uint32_t level) {
  app::CheckRowShape(cells.size(), types_.size());
  Line line{false, level, {}};
  line.cells.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i)
    line.cells.push_back(cells[i].Kind() == tables::ValueKind::Text ? PrintedText(cells[i].AsText())
                                                                     : PrintedText(tables::ValueText(cells[i], types_[i])));
  lines_.push_back(std::move(line));
}

}  // namespace gui
