#pragma once
// The rows of a printout as the writer calls hand them over: the columns, then the group
// rows and data rows with their cells already as the text a page shows (one line: line
// breaks and tabs become spaces). They are kept whole, because the page breaks and the
// page count in every footer are known only once the last row is in.
#include <QString>
#include <cstdint>
#include <vector>

#include "app/export/ExportWriter.h"

namespace gui {

class PrintedRows final : public app::ExportWriter {
 public:
  struct Column {
    QString caption;
    tables::ColumnAlignment alignment = tables::ColumnAlignment::Left;
    int width = 100;  // pixels; the page shares its width out by these
  };
  struct Line {
    bool group = false;  // a group row: its text across the page
    uint32_t level = 0;
    std::vector<QString> cells;  // a group row's text is its only cell
  };

  // `headerRow`: the column captions on top of every page.
  explicit PrintedRows(bool headerRow = true) : headerRow_(headerRow) {}

  void Begin(std::span<const app::ExportColumn> columns) override;
  void GroupRow(uint32_t level, std::string_view text) override;
  void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override;
  void Finish() override {}

  bool HeaderRow() const { return headerRow_; }
  const std::vector<Column>& Columns() const { return columns_; }
  const std::vector<Line>& Lines() const { return lines_; }

 private:
  bool headerRow_;
  std::vector<Column> columns_;
  std::vector<tables::FieldType> types_;
  std::vector<Line> lines_;
};

// A cell's text on one line, from UTF-8 (a stray byte read as Windows-1252, as elsewhere).
QString PrintedText(std::string_view text);

}  // namespace gui
