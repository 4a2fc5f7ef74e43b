#include "app/export/DelimitedExportWriter.h"

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"
#include "tables/TableExport.h"

namespace app {

DelimitedExportWriter::DelimitedExportWriter(const std::filesystem::path& target, char delimiter,
                                             const ExportSettings& settings)
    : file_(target), delimiter_(delimiter), headerRow_(settings.headerRow) {}

void DelimitedExportWriter::AppendField(std::string_view text) {
  std::string clean;
  AppendUtf8(clean, text);
  line_ += tables::CsvField(tables::SpreadsheetSafe(clean), delimiter_);
}

void DelimitedExportWriter::Begin(std::span<const ExportColumn> columns) {
  types_.clear();
  for (const ExportColumn& column : columns) types_.push_back(column.type);
  file_.Write("\xEF\xBB\xBF");
  if (!headerRow_) return;
  line_.clear();
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) line_ += delimiter_;
    AppendField(columns[i].caption);
  }
  line_ += "\r\n";
  file_.Write(line_);
}

void DelimitedExportWriter::GroupRow(uint32_t, std::string_view) {}

void DelimitedExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t) {
  CheckRowShape(cells.size(), types_.size());
  line_.clear();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line_ += delimiter_;
    if (cells[i].Kind() == tables::ValueKind::Text)
      AppendField(cells[i].AsText());
    else
      line_ += tables::CsvField(tables::ValueText(cells[i], types_[i]), delimiter_);
  }
  line_ += "\r\n";
  file_.Write(line_);
}

void DelimitedExportWriter::Finish() { file_.Commit(); }

}  // namespace app
