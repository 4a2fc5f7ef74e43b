#include "cli/ScanResultWriters.h"

#include <algorithm>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
#include "cli/Command.h"
#include "cli/VisibleText.h"
#include "queue/ServiceInstallTable.h"
#include "scan/ScanOutcome.h"
#include "tables/FieldValue.h"
#include "tables/ResultTables.h"
#include "tables/TableExport.h"

namespace cli {

namespace {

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

void WriteCsvLine(std::ostream& out, const TextRow& values, CsvCells cells) {
  for (size_t i = 0; i < values.size(); ++i)
    out << (i ? "," : "")
        << tables::CsvField(cells == CsvCells::ForSpreadsheets ? tables::SpreadsheetSafe(values[i]) : values[i]);
  out << "\r\n";
}

void WriteJsonObjects(std::ostream& out, const TextRow& names, const std::vector<TextRow>& rows) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const TextRow& row : rows) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (size_t i = 0; i < row.size(); ++i) object[names[i]] = row[i];
    array.push_back(std::move(object));
  }
  out << array.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace

void WriteColumns(std::ostream& out, const std::vector<TextRow>& lines) {
  if (lines.empty()) return;
  std::vector<size_t> widths(lines.front().size(), 0);
  for (const TextRow& line : lines)
    for (size_t i = 0; i < line.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], base::Utf8Length(line[i]));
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

void WriteRecords(std::ostream& out, RecordFormat format, const TextRow& names, const std::vector<TextRow>& rows,
                  CsvCells cells) {
  switch (format) {
    case RecordFormat::Table: {
      std::vector<TextRow> lines{names};
      for (const TextRow& row : rows) {
        TextRow line;
        for (const std::string& value : row) line.push_back(VisibleText(value));
        lines.push_back(std::move(line));
      }
      WriteColumns(out, lines);
      return;
    }
    case RecordFormat::Csv:
      WriteCsvLine(out, names, CsvCells::Exact);
      for (const TextRow& row : rows) WriteCsvLine(out, row, cells);
      return;
    case RecordFormat::Json:
      WriteJsonObjects(out, names, rows);
      return;
  }
}

RecordFormat FormatOf(const ArgList& args, RecordFormat fallback) {
  const auto given = args.Option("--format");
  if (!given) return fallback;
  if (*given == "table") return RecordFormat::Table;
  if (*given == "csv") return RecordFormat::Csv;
  if (*given == "json") return RecordFormat::Json;
  throw UsageError("--format must be table, csv or json, not '" + VisibleText(*given) + "'");
}

void WriteTableCsv(std::ostream& out, const tables::DataTable& table) {
  WriteRecords(out, RecordFormat::Csv, FieldNames(table), TextRows(table), CsvCells::ForSpreadsheets);
}

void WriteTableJson(std::ostream& out, const tables::DataTable& table) {
  WriteJsonObjects(out, FieldNames(table), TextRows(table));
}

std::vector<MachineStatus> FinalStatuses(const tables::DataTable& machineQueue, const tables::DataTable& failedComputers,
                                         std::string_view jobTitle) {
  using Machine = std::pair<std::string, std::string>;
  std::map<Machine, std::string> lastFailure;
  for (const tables::Row& row : failedComputers.Rows())
    lastFailure[{std::string(row.Text(tables::failed_computers::MachineName)),
                 std::string(row.Text(tables::failed_computers::DomainName))}] =
        row.Text(tables::failed_computers::FailReason);
  std::vector<MachineStatus> statuses;
  std::set<Machine> listed;
  for (const tables::Row& row : machineQueue.Rows()) {
    const queue::QueueEntry entry = queue::QueueEntryOf(row);
    if (!listed.insert({entry.machineName, entry.domainName}).second) continue;
    const auto failure = lastFailure.find({entry.machineName, entry.domainName});
    statuses.push_back({entry.machineName, entry.domainName,
                        failure != lastFailure.end() ? failure->second
                                                     : std::string(jobTitle) + scan::kWorkerFinishedSuffix});
  }
  return statuses;
}

void WriteResultsTable(std::ostream& out, const tables::DataTable& results, const std::vector<MachineStatus>& machines) {
  using namespace tables::status_queue;
  // Result fields without the ID: machine, domain and status first, as the layout has them.
  constexpr size_t kMachine = MachineName - kFirstField, kDomain = DomainName - kFirstField,
                   kStatus = Status - kFirstField;

  // Rows by machine, the given machines first.
  std::vector<std::vector<const TextRow*>> groups(machines.size());
  std::map<std::pair<std::string, std::string>, size_t> groupOf;
  for (size_t i = 0; i < machines.size(); ++i) groupOf.try_emplace({machines[i].machine, machines[i].domain}, i);
  const std::vector<TextRow> rows = TextRows(results);
  for (const TextRow& row : rows) {
    const auto [at, added] = groupOf.try_emplace({row[kMachine], row[kDomain]}, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(&row);
  }

  std::vector<TextRow> lines{FieldNames(results)};
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].empty()) {  // a given machine without result rows
      TextRow line(lines.front().size());
      line[kMachine] = VisibleText(machines[g].machine);
      line[kDomain] = VisibleText(machines[g].domain);
      line[kStatus] = VisibleText(machines[g].status);
      lines.push_back(std::move(line));
    }
    for (size_t i = 0; i < groups[g].size(); ++i) {
      TextRow line;
      for (const std::string& value : *groups[g][i]) line.push_back(VisibleText(value));
      if (i > 0) {
        line[kMachine].clear();
        line[kDomain].clear();
      }
      lines.push_back(std::move(line));
    }
  }

  WriteColumns(out, lines);
}

}  // namespace cli
