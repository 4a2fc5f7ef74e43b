#pragma once
// A plain XML document (UTF-8):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <rows title="...">                                   (title only when set)
//     <columns>                                          (only with a header row)
//       <column name="Scanned_from_key" caption="Scanned from key" type="String"/>
//     </columns>
//     <group caption="Status: Windows XP (2)" level="0">
//       <row>
//         <Machine>PC1</Machine>
//         <Scanned_from_key>SOFTWARE\...</Scanned_from_key>
//       </row>
//     </group>
//   </rows>
//
// A row's cells are elements named after their column's caption made a valid XML name
// (XmlName; a name taken twice gets "_2", "_3"); an empty cell has no element, empty text
// an empty one. Groups nest as the grid nests them.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportWriter.h"

namespace app {

class XmlExportWriter final : public ExportWriter {
 public:
  XmlExportWriter(const std::filesystem::path& target, const ExportSettings& settings);

  void Begin(std::span<const ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override;

 private:
  void CloseGroupsTo(size_t depth);
  void Indent(size_t depth);

  ExportFile file_;
  ExportSettings settings_;
  std::vector<tables::FieldType> types_;
  std::vector<std::string> names_;
  size_t openGroups_ = 0;
  std::string text_;
};

}  // namespace app
