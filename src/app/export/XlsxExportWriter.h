#pragma once
// An Office Open XML workbook (.xlsx) written by libxlsxwriter in its constant-memory mode,
// so a workbook of any size needs memory for one row: one worksheet named
// settings.sheetName with the page footer settings.pageFooter, a bold header row, column
// widths in pixels, integers as numbers, booleans as booleans, dates as dates with a date
// format (before 1900, which a spreadsheet cannot hold, as text), text as text (cut to the
// 32,767 characters a cell holds). Group rows are not written. More rows than a worksheet
// holds (1,048,576) fail the export.
//
// The library writes the whole file when the workbook closes: it does so into a scratch
// file beside the target, which Finish copies into the target's temporary file.
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace app {

class XlsxExportWriter final : public ExportWriter {
 public:
  // Throws ExportError for a sheet name or footer the workbook cannot take.
  XlsxExportWriter(const std::filesystem::path& target, const ExportSettings& settings);
  ~XlsxExportWriter() override;  // without Finish: writes nothing

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  struct Scratch;
  // Frees a workbook that was not closed, writing nothing.
  struct Discard {
    void operator()(lxw_workbook* book) const;
  };
  // The format of a data cell: kind 0 text and numbers, 1 dates, 2 dates with a time.
  lxw_format* CellFormat(int kind, tables::ColumnAlignment alignment);
  void CheckOpen() const;
  void Check(int error) const;
  void CheckRowData() const;
  uint32_t NextRow();

  ExportFile file_;
  std::unique_ptr<Scratch> scratch_;
  std::unique_ptr<lxw_workbook, Discard> book_;
  lxw_worksheet* sheet_ = nullptr;
  bool headerRow_;
  std::vector<tables::FieldType> types_;
  std::vector<tables::ColumnAlignment> alignments_;
  lxw_format* formats_[3][3] = {};
  uint32_t row_ = 0;
  std::string text_;
};

}  // namespace app
