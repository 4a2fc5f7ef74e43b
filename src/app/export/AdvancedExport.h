#pragma once
// The advanced export: what its dialog edits and what it writes. The source is a table's
// rows that pass its filter (as they were when the export was made, in table order) or a
// result list's lines as shown. The file holds no group rows: the chosen columns in their
// order, a first row of their captions when wanted, then a row for each source row. PDF,
// the printed form, is the exception for a table: its grid as printed, the rows under the
// grid's group rows in the grid's order (a group whose column is not chosen left out).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GridLayouts.h"
#include "app/export/ExportFormat.h"
#include "app/export/ExportWriter.h"
#include "app/export/GridExport.h"
#include "base/Dialogs.h"
#include "tables/DataTable.h"
#include "tables/ListViewFile.h"

namespace app {

inline constexpr char kNoColumnChosen[] = "Choose at least one column to export.";
inline constexpr char kNoTargetFile[] = "Choose the file to export to.";

class AdvancedExport {
 public:
  // The columns of the table's grid under their captions, those it shows (a grouped one
  // too) chosen; the rows that pass the table's filter now.
  static AdvancedExport OfTable(const tables::DataTable& table, const tables::GridLayout& layout);
  // The list's columns; its lines, caption first, then the sub-items.
  static AdvancedExport OfList(const std::vector<ListColumn>& columns, std::vector<tables::ListViewLine> lines);

  // The captions of the columns on offer, in order, and the rows there are to write.
  const std::vector<std::string>& Columns() const { return captions_; }
  size_t RowCount() const;

  ExportFormat Format() const { return format_; }
  // A target that carries the previous format's extension takes the new one's.
  void SetFormat(ExportFormat format);
  bool IsChosen(size_t column) const { return chosen_.at(column); }
  void Choose(size_t column, bool chosen) { chosen_.at(column) = chosen; }
  bool HeaderRow() const { return headerRow_; }
  void SetHeaderRow(bool on) { headerRow_ = on; }
  // As the user typed it; File() is what is written.
  const std::filesystem::path& Target() const { return target_; }
  void SetTarget(std::filesystem::path target) { target_ = std::move(target); }
  // The target, with the format's extension when it was given none.
  std::filesystem::path File() const;
  bool OpenWhenDone() const { return openWhenDone_; }
  void SetOpenWhenDone(bool on) { openWhenDone_ = on; }
  // The document's title, where a format has one (the page header of a PDF).
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The dialog that chooses the target: the format's filter and extension, the current
  // target in its name field, a question before an existing file is replaced.
  base::FileDialogOptions TargetDialog() const;
  // Why the export cannot be written as it stands (no column chosen, no target); nullopt
  // when it can.
  std::optional<std::string> Problem() const;
  // ";" between the values of comma-separated text, the workbook's sheet "Sheet 1" with the
  // footer "Page &P of &N", the header row as chosen and the title.
  ExportSettings Settings() const;
  // Writes the whole file through `writer` (see ExportRows and ExportListLines): false when
  // `progress` stopped it.
  bool Write(ExportWriter& writer, const ExportProgress& progress = {}) const;

 private:
  AdvancedExport() = default;

  bool ofTable_ = false;
  std::vector<std::string> captions_;
  std::vector<tables::Field> fields_;          // a table's
  tables::GridLayout layout_;  // ... and its grid
  std::vector<tables::Row> rows_;
  std::vector<ListColumn> listColumns_;  // a list's
  std::vector<tables::ListViewLine> lines_;
  std::vector<bool> chosen_;
  ExportFormat format_ = ExportFormat::Xlsx;
  bool headerRow_ = true;
  bool openWhenDone_ = false;
  std::filesystem::path target_;
  std::string title_;
};

}  // namespace app
