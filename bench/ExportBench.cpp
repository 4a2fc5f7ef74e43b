// The exports of a large results grid: 100,000 result rows grouped by Status, as the
// results page shows them, written to each format (goals: .xlsx within 3 s, every other
// format within 2 s), and the same rows flat as the advanced export writes them. First,
// rows streamed one at a time as the command line hands them out: the peak memory after a
// million rows is the peak after a hundred thousand (the workbook kept in constant memory).
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/GridLayouts.h"
#include "app/export/GridExport.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100'000;
constexpr int kStatuses = 40;

// A finding's values in field order.
struct Finding {
  char machine[16], status[64], key[40];
  explicit Finding(int n) {
    std::snprintf(machine, sizeof machine, "PC%05d", (n * 7919) % 50'000);
    std::snprintf(status, sizeof status, "Microsoft Office 2003 Professional \xC3\x84" "dition %d", n % kStatuses);
    std::snprintf(key, sizeof key, "BCDFG-HJKMP-QRTVW-XY234-%05d", n);
  }
  std::vector<tables::ValueRef> Values(int n) const {
    return {n + 1, machine, n % 3 ? "CORP" : "WORKGROUP", status,
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\11.0\\Registration", "DigitalProductID", key};
  }
};

void Fill(tables::DataTable& table) {
  for (int n = 0; n < kRows; ++n) {
    const Finding f(n);
    table.Append({{"MachineName", f.machine},
                  {"DomainName", n % 3 ? "CORP" : "WORKGROUP"},
                  {"Status", f.status},
                  {"RegKey", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\11.0\\Registration"},
                  {"RegKeyValue", "DigitalProductID"},
                  {"RegKeyValueData", f.key}});
  }
}

void Stream(const fs::path& dir) {
  const tables::TableLayout layout = tables::StatusQueueLayout();
  const tables::GridLayout grid = app::StatusQueueGridLayout();
  for (const app::ExportFormat format : {app::ExportFormat::Csv, app::ExportFormat::Xlsx})
    for (const int count : {kRows, 10 * kRows}) {
      int n = 0;
      const app::RowSource next = [&](tables::Row& row) {
        if (n == count) return false;
        const Finding f(n);
        row = tables::Row::Build(layout.fields, f.Values(n++));
        return true;
      };
      const fs::path file = dir / ("stream." + std::string(app::InfoOf(format).extension));
      bench::Stopwatch watch;
      auto writer = app::MakeExportWriter(format, file);
      app::ExportRows(layout.fields, grid.columns, next, *writer);
      bench::Report("streamed to " + std::string(app::InfoOf(format).name), count, "rows", watch.Seconds());
    }
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quorvane-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  Stream(dir);

  tables::DataTable table(tables::StatusQueueLayout());
  Fill(table);
  const std::vector<tables::Row> rows = table.Filtered();
  const tables::GridLayout layout = app::StatusQueueGridLayout();
  std::printf("%d rows grouped by Status (%d groups)\n", kRows, kStatuses);

  for (const app::ExportFormatInfo& info : app::ExportFormats()) {
    const fs::path file = dir / ("grid." + std::string(info.extension));
    bench::Stopwatch watch;
    auto writer = app::MakeExportWriter(info.format, file);
    app::ExportGrid(table.Fields(), rows, layout, {}, *writer);
    const double seconds = watch.Seconds();
    const double goal = info.format == app::ExportFormat::Xlsx ? 3.0 : 2.0;
    bench::Report("grid to " + std::string(info.name), kRows, "rows", seconds);
    std::printf("%-40s %12.1f MiB, goal %.0f s: %s\n", "", static_cast<double>(fs::file_size(file)) / 1048576.0, goal,
                seconds <= goal ? "met" : "MISSED");
  }
  for (const app::ExportFormat format : {app::ExportFormat::Csv, app::ExportFormat::Xlsx}) {
    const fs::path file = dir / ("flat." + std::string(app::InfoOf(format).extension));
    bench::Stopwatch watch;
    auto writer = app::MakeExportWriter(format, file);
    app::ExportRows(table.Fields(), layout.columns, rows, *writer);
    bench::Report("rows to " + std::string(app::InfoOf(format).name), kRows, "rows", watch.Seconds());
  }
  fs::remove_all(dir);
  return 0;
}
