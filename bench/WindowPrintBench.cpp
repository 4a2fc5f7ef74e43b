// Printing a large results grid to PDF, on the offscreen platform: 20,000 result rows
// grouped by Status (40 groups), laid out on landscape pages — through PrintToPdf as the
// print commands run it (the rows taken, the pages painted on a worker while the window
// thread waits) and through the advanced export's PDF writer — target within 5 s each,
// with the pages, the file size and the peak memory.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "app/GridLayouts.h"
#include "app/export/GridExport.h"
#include "gui/printing/Printout.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 20'000;
constexpr int kStatuses = 40;
constexpr double kGoalSeconds = 5;

void Fill(tables::DataTable& table) {
  char machine[16], status[64], key[40];
  for (int n = 0; n < kRows; ++n) {
    std::snprintf(machine, sizeof machine, "PC%05d", (n * 7919) % 50'000);
    std::snprintf(status, sizeof status, "Microsoft Office 2003 Professional \xC3\x84" "dition %d", n % kStatuses);
    std::snprintf(key, sizeof key, "BCDFG-HJKMP-QRTVW-XY234-%05d", n);
    table.Append({{"MachineName", machine},
                  {"DomainName", n % 3 ? "CORP" : "WORKGROUP"},
                  {"Status", status},
                  {"RegKey", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\11.0\\Registration"},
                  {"RegKeyValue", "DigitalProductID"},
                  {"RegKeyValueData", key}});
  }
}

// The page count the document's page tree gives ("/Count N").
int Pages(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return 0;
  const QByteArray pdf = in.readAll();
  const qsizetype at = pdf.indexOf("/Count ");
  return at < 0 ? 0 : std::atoi(pdf.constData() + at + 7);
}

void Result(const char* name, double seconds, const fs::path& file) {
  bench::Report(name, kRows, "rows", seconds);
  std::printf("%-40s %12d pages, %.1f MiB, goal %.0f s: %s\n", "", Pages(file),
              static_cast<double>(fs::file_size(file)) / 1048576.0, kGoalSeconds, seconds <= kGoalSeconds ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("quorvane-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  tables::DataTable table(tables::StatusQueueLayout());
  Fill(table);
  const tables::GridLayout layout = app::StatusQueueGridLayout();
  std::printf("%d rows grouped by Status (%d groups)\n", kRows, kStatuses);

  {
    const fs::path file = dir / "printed.pdf";
    bench::Stopwatch watch;
    const gui::Printout printout{QStringLiteral("Detailed Results"),
                                 [fields = table.Fields(), rows = table.Filtered(), layout](app::ExportWriter& pages) {
                                   app::ExportGrid(fields, rows, layout, {}, pages);
                                 }};
    gui::PrintToPdf(printout, file);
    Result("printed to PDF", watch.Seconds(), file);
  }
  {
    const fs::path file = dir / "exported.pdf";
    bench::Stopwatch watch;
    const std::vector<tables::Row> rows = table.Filtered();
    app::ExportSettings settings;
    settings.title = "Detailed Results";
    const std::unique_ptr<app::ExportWriter> writer = gui::MakePdfWriter(file, settings);
    app::ExportGrid(table.Fields(), rows, layout, {}, *writer);
    Result("exported as PDF", watch.Seconds(), file);
  }
  fs::remove_all(dir);
  return 0;
}
