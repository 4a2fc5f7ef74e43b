#pragma once
// The text form a result window saves its grid in: a line of the column captions separated
// by tabs, an empty line, then a line per row with each cell's text between double quotes,
// separated by tabs. A quote inside a cell is doubled, so the line still reads back cell by
// cell. UTF-8 with a byte order mark, lines ending with CR LF; group rows are not written.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

namespace app {

class QuotedTextExportWriter final : public ExportWriter {
 public:
  explicit QuotedTextExportWriter(const std::filesystem::path& target);

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  ExportFile file_;
  std::vector<tables::FieldType> types_;
  std::string line_;
};

}  // namespace app
