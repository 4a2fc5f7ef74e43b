#include "cli/ScanResultWriters.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
#include "cli/VisibleText.h"
#include "tables/FieldValue.h"
#include "tables/ResultTables.h"
#include "tables/TableExport.h"

namespace cli {

namespace {

using TextRow = std::vector<std::string>;

// The result tables begin with their ID; what the program writes leaves it out.
constexpr size_t kFirstField = 1;

TextRow FieldNames(const tables::DataTable& table) {
  TextRow names;
  for (size_t field = kFirstField; field < table.FieldCount(); ++field) names.push_back(table.Fields()[field].name);
  return names;
}

std::vector<TextRow> TextRows(const tables::DataTable& table) {
  std::vector<TextRow> rows;
  for (const tables::Row& row : table.Rows()) {
    TextRow values;
    for (size_t field = kFirstField; field < table.FieldCount(); ++field)
      values.push_back(tables::ValueText(row.Ref(field), table.Fields()[field].type));
    rows.push_back(std::move(values));
  }
  return rows;
}

void WriteCsvLine(std::ostream& out, const TextRow& values) {
  for (size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << tables::CsvField(values[i]);
  out << "\r\n";
}

}  // namespace

void WriteTableCsv(std::ostream& out, const tables::DataTable& table) {
  WriteCsvLine(out, FieldNames(table));
  for (const TextRow& row : TextRows(table)) WriteCsvLine(out, row);
}

void WriteTableJson(std::ostream& out, const tables::DataTable& table) {
  const TextRow names = FieldNames(table);
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const TextRow& row : TextRows(table)) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (size_t i = 0; i < row.size(); ++i) object[names[i]] = row[i];
    array.push_back(std::move(object));
  }
  out << array.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void WriteResultsTable(std::ostream& out, const tables::DataTable& results) {
  using namespace tables::status_queue;
  // Result fields without the ID: machine and domain first, as the layout has them.
  constexpr size_t kMachine = MachineName - kFirstField, kDomain = DomainName - kFirstField;

  const std::vector<TextRow> rows = TextRows(results);
  std::vector<std::vector<const TextRow*>> groups;
  std::map<std::pair<std::string, std::string>, size_t> groupOf;
  for (const TextRow& row : rows) {
    const auto [at, added] = groupOf.try_emplace({row[kMachine], row[kDomain]}, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(&row);
  }

  std::vector<TextRow> lines{FieldNames(results)};
  for (const auto& group : groups)
    for (size_t i = 0; i < group.size(); ++i) {
      TextRow line;
      for (const std::string& value : *group[i]) line.push_back(VisibleText(value));
      if (i > 0) {
        line[kMachine].clear();
        line[kDomain].clear();
      }
      lines.push_back(std::move(line));
    }

  std::vector<size_t> widths(lines.front().size(), 0);
  for (const TextRow& line : lines)
    for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], base::Utf8Length(line[i]));
  constexpr size_t kGap = 2;
  for (const TextRow& line : lines) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
      text += line[i];
      if (i + 1 < line.size()) text.append(widths[i] - base::Utf8Length(line[i]) + kGap, ' ');
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

}  // namespace cli
