#include "cli/ExportColumns.h"

#include <algorithm>
#include <string>

#include "base/Utf8Text.h"
#include "cli/ArgList.h"
#include "cli/VisibleText.h"

namespace cli {

namespace {

// What a field is called in a column: its column's caption, else its own.
std::string CaptionOf(const tables::GridLayout& layout, const std::vector<tables::Field>& fields, size_t field) {
  if (const auto column = layout.ColumnOf(field); column && !layout.columns[*column].caption.empty())
    return layout.columns[*column].caption;
  return fields[field].Caption();
}

// "Machine (MachineName), DomainName, ...": every field, by caption and, where it differs, name.
std::string Listing(const tables::GridLayout& layout, const std::vector<tables::Field>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string caption = CaptionOf(layout, fields, i);
    text += (i ? ", " : "") + caption;
    if (!base::EqualsIgnoreCase(caption, fields[i].name)) text += " (" + fields[i].name + ")";
  }
  return text;
}

std::vector<std::string_view> Split(std::string_view names) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t comma = names.find(',', from);
    std::string_view part = names.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    parts.push_back(part);
    if (comma == std::string_view::npos) return parts;
    from = comma + 1;
  }
}

// The fields named, in order: a field name first, else a caption.
std::vector<size_t> FieldsNamed(const tables::GridLayout& layout, const std::vector<tables::Field>& fields,
                                std::string_view names, std::string_view option) {
  std::vector<size_t> chosen;
  for (const std::string_view name : Split(names)) {
    auto found = std::ranges::find_if(fields, [&](const tables::Field& f) { return base::EqualsIgnoreCase(f.name, name); });
    size_t field = static_cast<size_t>(found - fields.begin());
    if (found == fields.end())
      for (field = 0; field < fields.size(); ++field)
        if (base::EqualsIgnoreCase(CaptionOf(layout, fields, field), name)) break;
    if (field == fields.size())
      throw UsageError(std::string(option) + ": unknown column '" + VisibleText(name) + "' (the columns are " +
                       Listing(layout, fields) + ")");
    if (std::ranges::find(chosen, field) != chosen.end())
      throw UsageError(std::string(option) + ": the column '" + VisibleText(name) + "' is named twice");
    chosen.push_back(field);
  }
  return chosen;
}

}  // namespace

tables::GridLayout WithColumns(const tables::GridLayout& layout, const std::vector<tables::Field>& fields,
                               std::string_view names) {
  tables::GridLayout chosen = layout;
  chosen.columns.clear();
  for (const size_t field : FieldsNamed(layout, fields, names, "--columns")) {
    tables::GridColumn column{.field = field, .caption = CaptionOf(layout, fields, field)};
    if (const auto own = layout.ColumnOf(field)) column = layout.columns[*own];
    column.visible = true;
    chosen.columns.push_back(std::move(column));
  }
  return chosen;
}

tables::GridLayout WithGroups(const tables::GridLayout& layout, const std::vector<tables::Field>& fields,
                              std::string_view names) {
  tables::GridLayout grouped = layout;
  grouped.groups.clear();
  for (const size_t field : FieldsNamed(layout, fields, names, "--group-by")) grouped.groups.push_back({.field = field});
  return grouped;
}

std::vector<tables::GridColumn> FlatColumns(const tables::GridLayout& layout) {
  std::vector<tables::GridColumn> columns;
  for (const tables::GridColumn& column : layout.columns)
    if (column.visible || layout.IsGrouped(column.field)) {
      columns.push_back(column);
      columns.back().visible = true;
    }
  return columns;
}

}  // namespace cli
