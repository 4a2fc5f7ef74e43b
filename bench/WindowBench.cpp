// The desktop window under load, on the offscreen platform:
//  - the longest stall of its event loop while a scan of a generated lab of 1,000 machines
//    runs with 30 workers (measured as the longest gap between ticks of a 5 ms timer;
//    target: under 100 ms), and
//  - starting with a 100,000-row result file: the time until the window is on screen
//    (target: within 2 s) and until the rows are loaded into its grid.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "ScanLab.h"
#include "app/MainController.h"
#include "app/NetworkScanServices.h"
#include "base/AppPaths.h"
#include "base/ScriptedDialogs.h"
#include "gui/MainWindow.h"
#include "gui/QtUiQueue.h"
#include "gui/grids/TVozDbGrid.h"
#include "gui/results/ResultsPage.h"
#include "platform/lab/LabNetwork.h"
#include "tables/DataTable.h"
#include "tables/ResultTables.h"
#include "tables/TableFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMachines = 1000;
constexpr int kThreads = 30;
constexpr int kLatencyMs = 2;
constexpr int kTickMs = 5;
constexpr double kStallTargetMs = 100;
constexpr int kResultRows = 100000;
constexpr double kShowTargetSeconds = 2;

// Runs the event loop until `done` or the deadline; false when the deadline came first.
template <typename Done>
bool RunUntil(Done done, std::chrono::seconds deadline) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > std::chrono::milliseconds(deadline).count()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

struct Window {
  Window(const platform::Network& network, app::Settings settings) {
    controller = std::make_unique<app::MainController>(ui, dialogs, settings, app::NetworkScanServices(network, {}));
    window = std::make_unique<gui::MainWindow>(*controller, dialogs, ui, gui::MainWindowOptions{});
  }
  base::ScriptedDialogs dialogs;
  gui::QtUiQueue ui;
  std::unique_ptr<app::MainController> controller;
  std::unique_ptr<gui::MainWindow> window;
};

bool StallDuringScan(const fs::path& dir) {
  bench::WriteScanLab(dir / "lab", kMachines, kLatencyMs);
  const auto lab = platform::lab::LoadLab(dir / "lab");
  app::Settings settings;
  settings.MultiThreads = kThreads;
  settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
  Window program(lab.network, settings);
  program.window->show();
  if (!RunUntil([&] { return program.window->isVisible(); }, std::chrono::seconds(10))) return false;
  bench::QueueScanLabMachines(*program.controller, kMachines);

  QElapsedTimer sinceTick;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(kTickMs);
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.nsecsElapsed());
    sinceTick.restart();
  });
  bench::Stopwatch scan;
  if (!program.controller->StartScan(app::ScanJobKind::DigitalProductIdViaScanner)) return false;
  sinceTick.start();
  tick.start();
  const bool ended = RunUntil([&] { return !program.controller->Job().Running(); }, std::chrono::seconds(300));
  tick.stop();
  const double seconds = scan.Seconds();
  if (!ended) return false;
  const double stallMs = static_cast<double>(longest) / 1e6;
  bench::Report("window during an automatic scan, 30 workers, 2 ms a call", kMachines, "machines", seconds);
  std::printf("longest gap between %d ms ticks of the window's event loop: %.1f ms (target under %.0f ms)\n", kTickMs,
              stallMs, kStallTargetMs);
  const size_t rows = program.controller->StatusQueue().RowCount();
  if (rows != static_cast<size_t>(kMachines * bench::kScanLabProductKeys)) {
    std::fprintf(stderr, "wrong results: %zu rows\n", rows);
    return false;
  }
  return stallMs < kStallTargetMs;
}

bool StartWithLargeResultFile(const fs::path& dir) {
  {
    tables::DataTable results(tables::StatusQueueLayout());
    char machine[16];
    for (int i = 0; i < kResultRows; ++i) {
      std::snprintf(machine, sizeof machine, "WS%05d", i % 5000);
      results.Append({{"MachineName", machine},
                      {"DomainName", "CORP"},
                      {"Status", "Microsoft Windows 7 Professional"},
                      {"RegKey", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"},
                      {"RegKeyValue", "DigitalProductId"},
                      {"RegKeyValueData", "W7DMX-6QBHK-9RT4C-VJ2YG-F8PM3"}});
    }
    tables::SaveTableFile(results, base::AppPaths::DatabasesFolder() / app::kStatusQueueFile);
  }
  const auto lab = platform::lab::LoadLab(dir / "lab");
  bench::Stopwatch start;
  Window program(lab.network, {});
  program.window->show();
  if (!RunUntil([&] { return program.window->windowHandle() && program.window->windowHandle()->isExposed(); },
                std::chrono::seconds(30)))
    return false;
  const double shown = start.Seconds();
  auto* grid = program.window->Results()->DetailedGrid();
  if (!RunUntil([&] { return grid->Model()->rowCount() == kResultRows; }, std::chrono::seconds(60))) return false;
  const double loaded = start.Seconds();
  std::printf(
      "start with a %d-row result file: window on screen after %.2f s (target within %.0f s), rows in its "
      "grid after %.2f s\n",
      kResultRows, shown, kShowTargetSeconds, loaded);
  return shown < kShowTargetSeconds;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("quorvane-windowbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  base::AppPaths::SetApplicationFolder(dir / "data");
  bool ok = StallDuringScan(dir);
  ok = StartWithLargeResultFile(dir) && ok;
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
