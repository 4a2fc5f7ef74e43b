#pragma once
// JSON: an array with one object per row, caption -> value (integers as numbers, booleans as
// true/false, dates as text "2024-05-01 13:45:00", empty cells as null), one row per line.
// Without a header row each row is an array of its values in column order instead. Two
// columns of one caption keep both: the second is named "<caption> (2)". Group rows are not
// written.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

namespace app {

class JsonExportWriter final : public ExportWriter {
 public:
  JsonExportWriter(const std::filesystem::path& target, const ExportSettings& settings);

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  ExportFile file_;
  bool objects_;
  std::vector<tables::FieldType> types_;
  std::vector<std::string> keys_;  // `"caption":`, written before each value
  bool firstRow_ = true;
  std::string line_;
};

}  // namespace app
