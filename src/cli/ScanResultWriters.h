#pragma once
// How quorvane-cli scan writes what a scan found: a result table (the detailed results or
// the failed computers) as CSV with its field names as the header, the detailed results
// as JSON objects, and the detailed results as aligned columns for people.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tables/DataTable.h"

namespace cli {

// Every field but the ID; RFC 4180 quoting, lines ending in CR LF as every CSV the
// program writes.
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
