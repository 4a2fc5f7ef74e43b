#pragma once
// How quorvane-cli writes records: every command that prints records takes
// --format table|csv|json; CSV and JSON are keyed by the table's field names. For scan: a
// result table (the detailed results or the failed computers) as CSV, the detailed results
// as JSON objects, and the detailed results as aligned columns for people.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tables/DataTable.h"

namespace cli {

class ArgList;

using TextRow = std::vector<std::string>;

enum class RecordFormat { Table, Csv, Json };

// What a CSV cell holds: the value exactly (files read back by convert), or, for files
// meant for a spreadsheet, a value that a spreadsheet would run as a formula (one that
// begins with =, +, -, @, a tab or a carriage return, but is no plain number such as
// -123456) behind a leading apostrophe.
enum class CsvCells { Exact, ForSpreadsheets };

// "--format table|csv|json"; `fallback` when it is not given.
// Throws UsageError for another format.
RecordFormat FormatOf(const ArgList& args, RecordFormat fallback);

// Records with these field names: aligned columns under a header line (control characters
// shown as escapes), RFC 4180 CSV with CR LF, or a JSON array of objects of strings.
void WriteRecords(std::ostream& out, RecordFormat format, const TextRow& names, const std::vector<TextRow>& rows,
                  CsvCells cells = CsvCells::Exact);

// Lines of cells in columns two blanks apart, aligned by characters, without trailing blanks.
void WriteColumns(std::ostream& out, const std::vector<TextRow>& lines);

// Every field but the ID; RFC 4180 quoting, lines ending in CR LF as every CSV the
// program writes; cells neutralised for spreadsheets.
void WriteTableCsv(std::ostream& out, const tables::DataTable& table);

// An array of objects keyed by the field names but the ID; bytes that are not UTF-8
// become U+FFFD rather than failing the whole output.
void WriteTableJson(std::ostream& out, const tables::DataTable& table);

// A scanned machine and how its scan ended.
struct MachineStatus {
  std::string machine;
  std::string domain;
  std::string status;
};

// Each machine of the machine queue once, in queue order: the reason of its last failure
// in the failed computers or, when no pre-check failed, "<job title> - Finished".
std::vector<MachineStatus> FinalStatuses(const tables::DataTable& machineQueue, const tables::DataTable& failedComputers,
                                         std::string_view jobTitle);

// A header line, then each machine's rows together, its name and domain on its first row
// only: the machines of `machines` (each once) in their order, one without result rows on
// one row with its final status, then any other machine of the results. Columns aligned by
// characters, control characters shown as escapes so that a row stays on one line, no
// trailing blanks.
void WriteResultsTable(std::ostream& out, const tables::DataTable& results, const std::vector<MachineStatus>& machines);

}  // namespace cli
