#pragma once
// An Excel worksheet in SpreadsheetML 2003, the XML form spreadsheet programs open as a
// workbook: one worksheet named settings.sheetName, the column widths, a bold header row,
// integers as Number cells, dates as DateTime cells with a date format (dates before 1900,
// which a spreadsheet cannot hold, as text), booleans as Boolean cells, text as String
// cells, and a group row as one bold cell merged across every column (ss:MergeAcross) and
// indented by its level. The page footer is settings.pageFooter. As in a workbook, text is
// cut to the 32,767 characters a cell holds, and more rows than a worksheet holds
// (1,048,576, group rows included) fail the export.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

namespace app {

class XlsExportWriter final : public ExportWriter {
 public:
  // Throws ExportError for a sheet name a spreadsheet would refuse.
  XlsExportWriter(const std::filesystem::path& target, const ExportSettings& settings);

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  void CountRow();

  ExportFile file_;
  ExportSettings settings_;
  std::vector<tables::FieldType> types_;
  std::vector<char> alignments_;  // 'L', 'R' or 'C': part of each column's style names
  std::string text_;
  uint32_t rows_ = 0;
};

}  // namespace app
