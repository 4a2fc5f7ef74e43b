#include "app/export/JsonExportWriter.h"

#include <set>

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"

namespace app {

JsonExportWriter::JsonExportWriter(const std::filesystem::path& target, const ExportSettings& settings)
    : file_(target), objects_(settings.headerRow) {}

void JsonExportWriter::Begin(std::span<const ExportColumn> columns) {
  types_.clear();
  keys_.clear();
  std::set<std::string> taken;
  for (const ExportColumn& column : columns) {
    types_.push_back(column.type);
    std::string key;
    AppendUtf8(key, column.caption);
    for (int n = 2; !taken.insert(key).second; ++n) {
      key.clear();
      AppendUtf8(key, column.caption);
      key += " (" + std::to_string(n) + ")";
    }
    std::string written;
    AppendJsonString(written, key);
    keys_.push_back(written + ':');
  }
  file_.Write("[");
}

void JsonExportWriter::GroupRow(uint32_t, std::string_view) {}

void JsonExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t) {
  CheckRowShape(cells.size(), types_.size());
  line_ = firstRow_ ? "\n" : ",\n";
  firstRow_ = false;
  line_ += objects_ ? '{' : '[';
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line_ += ',';
    if (objects_) line_ += keys_[i];
    const tables::ValueRef& cell = cells[i];
    switch (cell.Kind()) {
      case tables::ValueKind::Null:
        line_ += "null";
        break;
      case tables::ValueKind::Integer:
        line_ += std::to_string(cell.AsInt());
        break;
      case tables::ValueKind::Boolean:
        line_ += cell.AsBool() ? "true" : "false";
        break;
      case tables::ValueKind::Date:
        AppendJsonString(line_, tables::ValueText(cell, types_[i]));
        break;
      case tables::ValueKind::Text:
        AppendJsonString(line_, cell.AsText());
        break;
    }
  }
  line_ += objects_ ? '}' : ']';
  file_.Write(line_);
}

void JsonExportWriter::Finish() {
  file_.Write(firstRow_ ? "]\n" : "\n]\n");
  file_.Commit();
}

}  // namespace app
