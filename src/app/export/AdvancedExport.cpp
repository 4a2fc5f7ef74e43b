#include "app/export/AdvancedExport.h"

#include <algorithm>
#include <cctype>

namespace app {
namespace {

bool SameExtension(const std::filesystem::path& path, std::string_view extension) {
  const std::string has = path.extension().string();
  if (has.size() != extension.size() + 1) return false;
  return std::equal(extension.begin(), extension.end(), has.begin() + 1, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

AdvancedExport AdvancedExport::OfTable(const tables::DataTable& table, const tables::GridLayout& layout) {
  AdvancedExport request;
  request.ofTable_ = true;
  request.fields_ = table.Fields();
  request.layout_ = layout;
  for (const tables::GridColumn& column : layout.columns) {
    request.captions_.push_back(column.caption.empty() ? request.fields_.at(column.field).Caption() : column.caption);
    request.chosen_.push_back(column.visible || layout.IsGrouped(column.field));
  }
  request.rows_ = table.Filtered();
  return request;
}

AdvancedExport AdvancedExport::OfList(const std::vector<ListColumn>& columns, std::vector<tables::ListViewLine> lines) {
  AdvancedExport request;
  request.listColumns_ = columns;
  for (const ListColumn& column : columns) request.captions_.push_back(column.caption);
  request.lines_ = std::move(lines);
  request.chosen_.assign(request.captions_.size(), true);
  return request;
}

size_t AdvancedExport::RowCount() const { return ofTable_ ? rows_.size() : lines_.size(); }

void AdvancedExport::SetFormat(ExportFormat format) {
  if (SameExtension(target_, InfoOf(format_).extension))
    target_.replace_extension(std::string(InfoOf(format).extension));
  format_ = format;
}

std::filesystem::path AdvancedExport::File() const {
  return base::WithDefaultExtension(target_, InfoOf(format_).extension);
}

base::FileDialogOptions AdvancedExport::TargetDialog() const {
  const ExportFormatInfo& info = InfoOf(format_);
  base::FileDialogOptions options(std::string(info.description) + "|*." + std::string(info.extension),
                                  std::string(info.extension));
  options.fileName = target_;
  options.confirmOverwrite = true;
  return options;
}

std::optional<std::string> AdvancedExport::Problem() const {
  if (std::none_of(chosen_.begin(), chosen_.end(), [](bool chosen) { return chosen; })) return kNoColumnChosen;
  if (!target_.has_filename()) return kNoTargetFile;
  return std::nullopt;
}

ExportSettings AdvancedExport::Settings() const {
  ExportSettings settings;
  settings.csvDelimiter = ';';
  settings.sheetName = "Sheet 1";
  settings.pageFooter = "Page &P of &N";
  settings.headerRow = headerRow_;
  settings.title = title_;
  return settings;
}

bool AdvancedExport::Write(ExportWriter& writer, const ExportProgress& progress) const {
  if (ofTable_) {
    tables::GridLayout layout = layout_;
    for (size_t i = 0; i < layout.columns.size(); ++i) layout.columns[i].visible = chosen_[i];
    if (format_ != ExportFormat::Pdf) return ExportRows(fields_, layout.columns, rows_, writer, progress);
    // As printed: a group stays while its column is chosen (or the grid has none for it).
    std::erase_if(layout.groups, [&](const tables::SortKey& key) {
      const std::optional<size_t> column = layout_.ColumnOf(key.field);
      return column && !chosen_[*column];
    });
    return ExportGrid(fields_, rows_, layout, {}, writer, progress);
  }
  if (std::all_of(chosen_.begin(), chosen_.end(), [](bool chosen) { return chosen; }))
    return ExportListLines(lines_, listColumns_, writer, progress);
  // Some columns left out: the lines as they would show with only the chosen columns.
  std::vector<size_t> chosen;
  std::vector<ListColumn> columns;
  for (size_t i = 0; i < listColumns_.size(); ++i) {
    if (!chosen_[i]) continue;
    chosen.push_back(i);
    columns.push_back(listColumns_[i]);
  }
  std::vector<tables::ListViewLine> lines;
  lines.reserve(lines_.size());
  for (const tables::ListViewLine& line : lines_) {
    // The cell a line has in a column; its sub-items may stop short of the list's columns.
    const auto has = [&line](size_t column) { return column == 0 || column - 1 < line.subItems.size(); };
    const auto cell = [&line](size_t column) { return column == 0 ? line.caption : line.subItems[column - 1]; };
    tables::ListViewLine shown{has(chosen[0]) ? cell(chosen[0]) : std::string(), line.imageIndex, {}};
    for (size_t c = 1; c < chosen.size() && has(chosen[c]); ++c) shown.subItems.push_back(cell(chosen[c]));
    lines.push_back(std::move(shown));
  }
  return ExportListLines(lines, columns, writer, progress);
}

}  // namespace app
