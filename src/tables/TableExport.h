#pragma once
// Comma-separated text (RFC 4180) and JSON forms of a table's rows and of a list view's
// lines.
//   CSV: a header line of field names, then one line per row; empty fields are empty;
//        a value holding the delimiter, a quote or a line break is quoted, quotes doubled;
//        lines end with CR LF.
//   JSON: an array with one object per row, field name -> value; empty fields are null,
//        integers numbers, booleans true/false, dates text as in ValueText.
#include <ostream>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/ListViewFile.h"
#include "tables/Row.h"

namespace tables {

class DataTable;

struct CsvOptions {
  char delimiter = ',';
  bool labels = false;  // header of display labels instead of field names
};

void WriteCsv(std::ostream& out, const std::vector<Field>& fields, const std::vector<Row>& rows,
              const CsvOptions& options = {});
void WriteJson(std::ostream& out, const std::vector<Field>& fields, const std::vector<Row>& rows);

// Exports write the rows that pass the table's filter.
void ExportCsv(const DataTable& table, std::ostream& out, const CsvOptions& options = {});
void ExportJson(const DataTable& table, std::ostream& out);

// List view lines: CSV "Caption,ImageIndex,SubItem1,..." (as many sub-item columns as the
// longest line has); JSON objects {"caption", "imageIndex", "subItems": [...]}.
void WriteCsv(std::ostream& out, const std::vector<ListViewLine>& lines, const CsvOptions& options = {});
void WriteJson(std::ostream& out, const std::vector<ListViewLine>& lines);

// One CSV field as written: quoted only when it must be.
std::string CsvField(std::string_view text, char delimiter = ',');

// A value as a spreadsheet should show it: one it would run as a formula (beginning with
// =, +, -, @, a tab or a carriage return) behind an apostrophe, which makes it text. A plain
// number (-123456, +1.5, -2.5e-3) is no formula and stays as it is, so it stays a number.
std::string SpreadsheetSafe(std::string_view text);

}  // namespace tables
