// The working tables under load: 30 scan workers appending a million result rows, and
// saving and loading a 100,000-row results file.
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

constexpr int kWorkers = 30;
constexpr int kAppendRows = 1'000'000;
constexpr int kFileRows = 100'000;

// A finding as a scan worker reports it.
void AppendFinding(tables::DataTable& table, int n) {
  char machine[16];
  std::snprintf(machine, sizeof machine, "PC%05d", n % 50'000);
  table.Append({{"MachineName", machine},
                {"DomainName", "CORP"},
                {"Status", "Microsoft Windows XP Professional"},
                {"RegKey", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"},
                {"RegKeyValue", "DigitalProductId"},
                {"RegKeyValueData", "BCDFG-HJKMP-QRTVW-XY234-6789B"}});
}

void ConcurrentAppends() {
  tables::DataTable table(tables::StatusQueueLayout());
  bench::Stopwatch watch;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&table, w] {
      for (int n = w; n < kAppendRows; n += kWorkers) AppendFinding(table, n);
    });
  for (auto& worker : workers) worker.join();
  const double seconds = watch.Seconds();
  if (table.RowCount() != static_cast<size_t>(kAppendRows)) std::printf("LOST ROWS: %zu\n", table.RowCount());
  bench::Report("append, 30 threads", kAppendRows, "rows", seconds);
}

void SaveAndLoad() {
  const auto path = std::filesystem::temp_directory_path() /
                    ("quorvane-bench-" + std::to_string(std::random_device{}()) + ".sif");
  {
    tables::DataTable table(tables::StatusQueueLayout());
    for (int n = 0; n < kFileRows; ++n) AppendFinding(table, n);
    bench::Stopwatch watch;
    tables::SaveTableFile(table, path);
    bench::Report("save .sif", kFileRows, "rows", watch.Seconds());
  }
  std::printf("%-40s %12.1f MiB\n", "file size", static_cast<double>(std::filesystem::file_size(path)) / 1048576.0);
  {
    tables::DataTable table(tables::StatusQueueLayout());
    bench::Stopwatch watch;
    tables::LoadTableFile(table, path);
    bench::Report("load .sif", static_cast<double>(table.RowCount()), "rows", watch.Seconds());
  }
  std::filesystem::remove(path);
}

}  // namespace

int main() {
  SaveAndLoad();
  ConcurrentAppends();
  return 0;
}
