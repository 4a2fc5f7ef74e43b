#include "app/export/QuotedTextExportWriter.h"

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"

namespace app {

namespace {

void AppendQuoted(std::string& line, std::string_view text) {
  std::string clean;
  AppendUtf8(clean, text);
  line += '"';
  for (const char c : clean) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

QuotedTextExportWriter::QuotedTextExportWriter(const std::filesystem::path& target) : file_(target) {}

void QuotedTextExportWriter::Begin(std::span<const ExportColumn> columns) {
  types_.clear();
  line_ = "\xEF\xBB\xBF";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) line_ += '\t';
    AppendUtf8(line_, columns[i].caption);
    types_.push_back(columns[i].type);
  }
  line_ += "\r\n\r\n";
  file_.Write(line_);
}

void QuotedTextExportWriter::GroupRow(uint32_t, std::string_view) {}

void QuotedTextExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t) {
  CheckRowShape(cells.size(), types_.size());
  line_.clear();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line_ += '\t';
    AppendQuoted(line_, tables::ValueText(cells[i], types_[i]));
  }
  line_ += "\r\n";
  file_.Write(line_);
}

void QuotedTextExportWriter::Finish() { file_.Commit(); }

}  // namespace app
