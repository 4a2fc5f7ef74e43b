// A results grid of 100,000 rows: grouped by Status (about 50 values) and sorted by machine
// name as the detailed results start; the same sort reversed; then regrouped by domain.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/GridLayouts.h"
#include "tables/DataTable.h"
#include "tables/GroupedRows.h"
#include "tables/ResultTables.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kStatuses = 50;
constexpr int kDomains = 40;
constexpr int kRounds = 5;

std::vector<tables::Row> ResultRows() {
  std::mt19937 random(21);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  tables::DataTable table(tables::StatusQueueLayout());
  for (int n = 0; n < kRows; ++n) {
    std::string machine;
    const int length = 6 + static_cast<int>(random() % 10);
    for (int i = 0; i < length; ++i) machine += letters[random() % letters.size()];
    const int status = static_cast<int>(random() % kStatuses);
    table.Append({{"MachineName", machine},
                  {"DomainName", "Domäne-" + std::to_string(random() % kDomains)},
                  {"Status", "Microsoft Windows Édition " + std::to_string(status)},
                  {"RegKey", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"},
                  {"RegKeyValue", "DigitalProductId"},
                  {"RegKeyValueData", "BCDFG-HJKMP-QRTVW-XY234-6789B"}});
  }
  return table.Rows();
}

size_t FieldIndex(const std::vector<tables::Field>& fields, const char* name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return i;
  return 0;
}

// The best of a few rounds, so that one slow round on a busy machine does not count.
void Measure(const char* name, const std::vector<tables::Row>& rows, const std::vector<tables::Field>& fields,
             const tables::GridLayout& layout) {
  double best = 1e9;
  size_t groups = 0;
  for (int round = 0; round < kRounds; ++round) {
    bench::Stopwatch watch;
    const tables::GroupedRows grouped = tables::GroupRows(rows, fields, layout);
    best = std::min(best, watch.Seconds());
    groups = grouped.groups.size();
  }
  bench::Report(name, static_cast<double>(rows.size()), "rows", best);
  std::printf("%-40s %12zu groups, %zu bytes a row kept\n", "", groups, sizeof(uint32_t));
}

}  // namespace

int main() {
  const std::vector<tables::Row> rows = ResultRows();
  const std::vector<tables::Field> fields = tables::StatusQueueLayout().fields;
  tables::GridLayout layout = app::StatusQueueGridLayout();
  Measure("group by Status, sort by Machine", rows, fields, layout);
  for (tables::SortKey& key : layout.sort) key.descending = true;
  Measure("same, Machine descending", rows, fields, layout);
  layout.groups = {{FieldIndex(fields, "DomainName"), false}};
  Measure("regroup by DomainName", rows, fields, layout);
  return 0;
}
