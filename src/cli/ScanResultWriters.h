#pragma once
// How quorvane-cli scan writes what a scan found: a result table (the detailed results or
// the failed computers) as CSV with its field names as the header, the detailed results
// as JSON objects, and the detailed results as aligned columns for people.
#include <iosfwd>

#include "tables/DataTable.h"

namespace cli {

// Every field but the ID; RFC 4180 quoting, lines ending in CR LF as every CSV the
// program writes.
void WriteTableCsv(std::ostream& out, const tables::DataTable& table);

// An array of objects keyed by the field names but the ID; bytes that are not UTF-8
// become U+FFFD rather than failing the whole output.
void WriteTableJson(std::ostream& out, const tables::DataTable& table);

// A header line, then each machine's rows together (machines in the order they first
// appear), its name and domain on its first row only; columns aligned by characters,
// control characters shown as escapes so that a row stays on one line, no trailing blanks.
void WriteResultsTable(std::ostream& out, const tables::DataTable& results);

}  // namespace cli
