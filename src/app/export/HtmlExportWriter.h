#pragma once
// An HTML document (UTF-8) holding one table: a header row of the captions, a group row as
// one cell spanning every column (<tr class="group" data-level="0">, indented by its level),
// and the data rows with each column's alignment and width. Cell text keeps its line breaks
// and spaces (white-space: pre-wrap).
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

namespace app {

class HtmlExportWriter final : public ExportWriter {
 public:
  HtmlExportWriter(const std::filesystem::path& target, const ExportSettings& settings);

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  ExportFile file_;
  ExportSettings settings_;
  std::vector<tables::FieldType> types_;
  std::vector<std::string> cellOpen_;  // "<td>" or "<td class=\"r\">" per column
  std::string text_;
};

}  // namespace app
