#pragma once
// Writes one export file, a row at a time, so an export of any size needs memory for one
// row only (the workbook writer included). The writer writes a temporary file beside the
// target and puts it in place only in Finish: a failed export leaves an existing file as it
// was. Errors throw ExportError naming the file and what went wrong.
//
//   auto writer = MakeExportWriter(ExportFormat::Csv, path, settings);
//   writer->Begin(columns);
//   writer->GroupRow(0, "Status: Windows XP (2)");   // grouped formats only; others ignore it
//   writer->DataRow(cells, 1);
//   writer->Finish();
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/export/ExportFormat.h"
#include "tables/FieldValue.h"
#include "tables/GridLayout.h"

namespace app {

class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ExportColumn {
  std::string caption;
  tables::FieldType type = tables::FieldType::String;  // how its cells are written (numbers as numbers)
  tables::ColumnAlignment alignment = tables::ColumnAlignment::Left;
  int width = 100;  // pixels, for the formats that keep widths
};

struct ExportSettings {
  char csvDelimiter = ';';
  bool headerRow = true;  // a first row of the column captions
  std::string sheetName = "Sheet 1";
  std::string pageFooter = "Page &P of &N";  // the workbook's page footer
  std::string title;                         // the document's title where a format has one
  // The workbook's creation time (.xlsx keeps it); the moment it is written when unset.
  // Set it to write the same bytes twice.
  std::optional<std::chrono::system_clock::time_point> created{};
  // Asked to stop, a writer whose Finish takes long (the pages of a PDF) ends it early and
  // leaves the target as it was.
  std::stop_token stop{};
};

class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  virtual void Begin(std::span<const ExportColumn> columns) = 0;
  // A group row at this level (0 outermost), already worded (tables::GroupRowText).
  virtual void GroupRow(uint32_t level, std::string_view text) = 0;
  // One row's cells, one per column, of the columns' types (an empty ValueRef: empty
  // cell); `level` is the number of groups the row is inside.
  virtual void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) = 0;
  // Completes the file and puts it in place. Without Finish nothing replaces the target.
  virtual void Finish() = 0;
};

// Why MakeExportWriter writes no PDF: its pages are laid out by the desktop program.
inline constexpr char kPdfByDesktop[] = "PDF documents are written by the desktop program, which lays out their pages";

// Throws ExportError for a format only the desktop program writes (ExportFormatInfo::desktopOnly).
std::unique_ptr<ExportWriter> MakeExportWriter(ExportFormat format, const std::filesystem::path& target,
                                               const ExportSettings& settings = {});

}  // namespace app
