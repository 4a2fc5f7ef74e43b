#include "tables/TableImport.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/Utf8Text.h"
#include "platform/InputFile.h"
#include "platform/Utf.h"
#include "tables/TableFile.h"

namespace tables {

namespace {

struct CsvRecord {
  size_t line = 0;  // where it starts, 1-based
  std::vector<std::string> values;
};

std::vector<CsvRecord> SplitCsv(std::string_view text, char delimiter) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRecord> records;
  size_t pos = 0, line = 1;
  while (pos < text.size()) {
    CsvRecord record;
    record.line = line;
    while (true) {
      std::string value;
      if (pos < text.size() && text[pos] == '"') {
        const size_t opened = line;
        ++pos;
        while (true) {
          if (pos >= text.size())
            throw TableFileError("the quoted value that starts on line " + std::to_string(opened) + " is not closed");
          const char c = text[pos++];
          if (c == '"') {
            if (pos < text.size() && text[pos] == '"') {
              value += '"';
              ++pos;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          value += c;
        }
        if (pos < text.size() && text[pos] != delimiter && text[pos] != '\r' && text[pos] != '\n')
          throw TableFileError("line " + std::to_string(line) + ": text after a closing quote");
      } else {
        while (pos < text.size() && text[pos] != delimiter && text[pos] != '\r' && text[pos] != '\n')
          value += text[pos++];
      }
      record.values.push_back(std::move(value));
      if (pos < text.size() && text[pos] == delimiter) {
        ++pos;
        continue;
      }
      break;
    }
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    ++line;
    const bool blank = record.values.size() == 1 && record.values[0].empty();
    if (!blank) records.push_back(std::move(record));
  }
  return records;
}

size_t ColumnOf(const std::vector<Field>& fields, std::string_view name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (base::EqualsIgnoreCase(fields[i].name, name)) return i;
  throw TableFileError("the table has no field \"" + platform::ClippedText(name) + "\"");
}

Row BuildRow(const std::vector<Field>& fields, const std::vector<Value>& values) {
  std::vector<ValueRef> refs(values.begin(), values.end());
  return Row::Build(fields, refs);
}

std::string BadValue(const std::string& where, const Field& field, std::string_view text) {
  return where + ", field \"" + field.name + "\": \"" + platform::ClippedText(text) + "\" is not a valid " +
         std::string(FieldTypeName(field.type)) + " value";
}

}  // namespace

std::vector<Row> ParseCsvRows(std::string_view text, const std::vector<Field>& fields, char delimiter) {
  if (!platform::IsValidUtf8(text)) throw TableFileError("the text is not UTF-8");
  const std::vector<CsvRecord> records = SplitCsv(text, delimiter);
  if (records.empty()) throw TableFileError("there is no header line");
  std::vector<size_t> columns;
  for (const std::string& name : records[0].values) {
    const size_t column = ColumnOf(fields, name);
    if (std::ranges::find(columns, column) != columns.end())
      throw TableFileError("the header names the field \"" + platform::ClippedText(name) + "\" twice");
    columns.push_back(column);
  }
  std::vector<Row> rows;
  for (size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    const std::string where = "line " + std::to_string(record.line);
    if (record.values.size() != columns.size())
      throw TableFileError(where + " has " + std::to_string(record.values.size()) + " values, the header has " +
                           std::to_string(columns.size()));
    std::vector<Value> values(fields.size());
    for (size_t c = 0; c < columns.size(); ++c) {
      const Field& field = fields[columns[c]];
      auto value = ValueFromText(record.values[c], field.type);
      if (!value) throw TableFileError(BadValue(where, field, record.values[c]));
      values[columns[c]] = std::move(*value);
    }
    rows.push_back(BuildRow(fields, values));
  }
  return rows;
}

std::vector<Row> ParseJsonRows(std::string_view text, const std::vector<Field>& fields) {
  using nlohmann::json;
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // Without the parser's own tag ("[json.exception.parse_error.101] ").
    std::string what = e.what();
    if (const size_t cut = what.find("] "); what.starts_with("[json.") && cut != std::string::npos) what.erase(0, cut + 2);
    throw TableFileError("not valid JSON: " + platform::ClippedText(what, 200));
  }
  if (!document.is_array()) throw TableFileError("the JSON text is not an array of rows");
  std::vector<Row> rows;
  for (size_t r = 0; r < document.size(); ++r) {
    const json& object = document[r];
    const std::string where = "row " + std::to_string(r + 1);
    if (!object.is_object()) throw TableFileError(where + " is not an object");
    std::vector<Value> values(fields.size());
    for (const auto& [key, item] : object.items()) {
      const size_t column = ColumnOf(fields, key);
      const Field& field = fields[column];
      const ValueKind kind = KindOf(field.type);
      Value value;
      if (item.is_null()) {
        // stays empty
      } else if (item.is_string()) {
        const auto& s = item.get_ref<const std::string&>();
        if (kind == ValueKind::Text) {
          value = s;
        } else {
          auto parsed = ValueFromText(s, field.type);
          if (!parsed) throw TableFileError(BadValue(where, field, s));
          value = std::move(*parsed);
        }
      } else if (item.is_boolean() && kind == ValueKind::Boolean) {
        value = item.get<bool>();
      } else if (item.is_number_integer() && kind == ValueKind::Integer) {
        constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
        const bool fits = item.is_number_unsigned() ? item.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                                    : item.get<int64_t>() >= kMin && item.get<int64_t>() <= kMax;
        if (!fits) throw TableFileError(BadValue(where, field, item.dump()));
        const auto n = item.get<int64_t>();
        value = static_cast<int32_t>(n);
      } else if (item.is_number() && kind == ValueKind::Date && std::isfinite(item.get<double>())) {
        value = base::DateTime{item.get<double>()};
      } else {
        throw TableFileError(BadValue(where, field, item.dump()));
      }
      values[column] = std::move(value);
    }
    rows.push_back(BuildRow(fields, values));
  }
  return rows;
}

}  // namespace tables
