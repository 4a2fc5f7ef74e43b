#include "app/export/HtmlExportWriter.h"

#include <algorithm>

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"

namespace app {

namespace {

constexpr std::string_view kStyle =
    "table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}\n"
    "th,td{border:1px solid #a0a0a0;padding:2px 6px;white-space:pre-wrap;vertical-align:top;text-align:left}\n"
    "th{background:#e0e0e0}\n"
    "tr.group td{background:#f0f0f0;font-weight:bold}\n"
    ".r{text-align:right}\n"
    ".c{text-align:center}\n";

constexpr std::string_view kUntitled = "Export";  // a document must have a title
constexpr int kGroupIndent = 16;  // pixels per level

std::string CellOpen(tables::ColumnAlignment alignment) {
  switch (alignment) {
    case tables::ColumnAlignment::Right:
      return "<td class=\"r\">";
    case tables::ColumnAlignment::Center:
      return "<td class=\"c\">";
    case tables::ColumnAlignment::Left:
      break;
  }
  return "<td>";
}

}  // namespace

HtmlExportWriter::HtmlExportWriter(const std::filesystem::path& target, const ExportSettings& settings)
    : file_(target), settings_(settings) {}

void HtmlExportWriter::Begin(std::span<const ExportColumn> columns) {
  types_.clear();
  cellOpen_.clear();
  text_ = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendXmlText(text_, settings_.title.empty() ? kUntitled : std::string_view(settings_.title));
  text_ += "</title>\n<style>\n";
  text_ += kStyle;
  text_ += "</style>\n</head>\n<body>\n<table>\n<colgroup>";
  for (const ExportColumn& column : columns) {
    types_.push_back(column.type);
    cellOpen_.push_back(CellOpen(column.alignment));
    text_ += "<col style=\"width:" + std::to_string(std::max(column.width, 0)) + "px\">";
  }
  text_ += "</colgroup>\n";
  if (settings_.headerRow) {
    text_ += "<thead>\n<tr>";
    for (const ExportColumn& column : columns) {
      text_ += "<th>";
      AppendXmlText(text_, column.caption);
      text_ += "</th>";
    }
    text_ += "</tr>\n</thead>\n";
  }
  text_ += "<tbody>\n";
  file_.Write(text_);
}

void HtmlExportWriter::GroupRow(uint32_t level, std::string_view caption) {
  text_ = "<tr class=\"group\" data-level=\"" + std::to_string(level) + "\"><td colspan=\"" +
          std::to_string(std::max<size_t>(types_.size(), 1)) + "\" style=\"padding-left:" +
          std::to_string(6 + kGroupIndent * static_cast<int>(std::min<uint32_t>(level, 64))) + "px\">";
  AppendXmlText(text_, caption);
  text_ += "</td></tr>\n";
  file_.Write(text_);
}

void HtmlExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t) {
  CheckRowShape(cells.size(), types_.size());
  text_ = "<tr>";
  for (size_t i = 0; i < cells.size(); ++i) {
    text_ += cellOpen_[i];
    if (cells[i].Kind() == tables::ValueKind::Text)
      AppendXmlText(text_, cells[i].AsText());
    else
      text_ += tables::ValueText(cells[i], types_[i]);
    text_ += "</td>";
  }
  text_ += "</tr>\n";
  file_.Write(text_);
}

void HtmlExportWriter::Finish() {
  file_.Write("</tbody>\n</table>\n</body>\n</html>\n");
  file_.Commit();
}

}  // namespace app
