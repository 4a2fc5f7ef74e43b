#include "tables/TableExport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tables/DataTable.h"

namespace tables {

namespace {
std::string JsonText(std::string_view s) {
  using nlohmann::json;
  return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// An optional sign, digits with at most one decimal point, an optional exponent: what a
// spreadsheet reads as a number, nothing it would calculate.
bool IsPlainNumber(std::string_view text) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::string CsvField(std::string_view text, char delimiter) {
  if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string SpreadsheetSafe(std::string_view text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return std::string(text);
  if ((text.front() == '+' || text.front() == '-') && IsPlainNumber(text)) return std::string(text);
  return "'" + std::string(text);
}

void WriteCsv(std::ostream& out, const std::vector<Field>& fields, const std::vector<Row>& rows,
              const CsvOptions& options) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += options.delimiter;
    line += CsvField(options.labels ? fields[i].Caption() : fields[i].name, options.delimiter);
  }
  out << line << "\r\n";
  for (const Row& row : rows) {
    line.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) line += options.delimiter;
      line += CsvField(ValueText(row.Ref(i), fields[i].type), options.delimiter);
    }
    out << line << "\r\n";
  }
}

void WriteJson(std::ostream& out, const std::vector<Field>& fields, const std::vector<Row>& rows) {
  const auto text = JsonText;
  std::vector<std::string> keys;
  for (const Field& f : fields) keys.push_back(text(f.name) + ":");
  out << "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    std::string object = r ? ",\n{" : "\n{";
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) object += ',';
      object += keys[i];
      switch (row.KindAt(i)) {
        case ValueKind::Null:
          object += "null";
          break;
        case ValueKind::Integer:
          object += std::to_string(row.Int(i));
          break;
        case ValueKind::Boolean:
          object += row.Bool(i) ? "true" : "false";
          break;
        case ValueKind::Date:
        case ValueKind::Text:
          object += text(ValueText(row.Ref(i), fields[i].type));
          break;
      }
    }
    object += '}';
    out << object;
  }
  out << (rows.empty() ? "]\n" : "\n]\n");
}

void WriteCsv(std::ostream& out, const std::vector<ListViewLine>& lines, const CsvOptions& options) {
  size_t columns = 0;
  for (const ListViewLine& line : lines) columns = std::max(columns, line.subItems.size());
  std::string text = std::string("Caption") + options.delimiter + "ImageIndex";
  for (size_t i = 1; i <= columns; ++i) text += options.delimiter + ("SubItem" + std::to_string(i));
  out << text << "\r\n";
  for (const ListViewLine& line : lines) {
    text = CsvField(line.caption, options.delimiter) + options.delimiter + std::to_string(line.imageIndex);
    for (size_t i = 0; i < columns; ++i)
      text += options.delimiter + (i < line.subItems.size() ? CsvField(line.subItems[i], options.delimiter) : "");
    out << text << "\r\n";
  }
}

void WriteJson(std::ostream& out, const std::vector<ListViewLine>& lines) {
  out << "[";
  for (size_t r = 0; r < lines.size(); ++r) {
    const ListViewLine& line = lines[r];
    std::string object = r ? ",\n{" : "\n{";
    object += "\"caption\":" + JsonText(line.caption) + ",\"imageIndex\":" + std::to_string(line.imageIndex) +
              ",\"subItems\":[";
    for (size_t i = 0; i < line.subItems.size(); ++i) {
      if (i) object += ',';
      object += JsonText(line.subItems[i]);
    }
    object += "]}";
    out << object;
  }
  out << (lines.empty() ? "]\n" : "\n]\n");
}

void ExportCsv(const DataTable& table, std::ostream& out, const CsvOptions& options) {
  WriteCsv(out, table.Fields(), table.Filtered(), options);
}

void ExportJson(const DataTable& table, std::ostream& out) { WriteJson(out, table.Fields(), table.Filtered()); }

}  // namespace tables
