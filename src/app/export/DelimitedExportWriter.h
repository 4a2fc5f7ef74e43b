#pragma once
// Delimited text: the CSV form (settings.csvDelimiter, ";" by default) and the tab-separated
// text form. UTF-8 with a byte order mark, so that a spreadsheet program reads the text as
// UTF-8; lines end with CR LF; a value holding the delimiter, a quote or a line break is
// quoted with its quotes doubled. Text a spreadsheet would run as a formula is written
// behind an apostrophe; numbers, dates and booleans as they are. Group rows are not written.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

namespace app {

class DelimitedExportWriter final : public ExportWriter {
 public:
  DelimitedExportWriter(const std::filesystem::path& target, char delimiter, const ExportSettings& settings);

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  void AppendField(std::string_view text);

  ExportFile file_;
  char delimiter_;
  bool headerRow_;
  std::vector<tables::FieldType> types_;
  std::string line_;
};

}  // namespace app
