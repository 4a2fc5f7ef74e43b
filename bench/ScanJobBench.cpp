// The automatic scan job over a generated lab of 1,000 machines whose every network call
// takes 2 ms, with 30 workers and no start delay: machines per second, set against the
// ideal for that latency (every network call the lab served, times 2 ms, spread over 30
// workers that never wait for anything else).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "ScanLab.h"
#include "app/MainController.h"
#include "app/NetworkScanServices.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "platform/lab/LabNetwork.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMachines = 1000;
constexpr int kThreads = 30;
constexpr int kLatencyMs = 2;
constexpr double kTarget = 0.8;  // of the ideal

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quorvane-scanjobbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  bench::WriteScanLab(dir, kMachines, kLatencyMs);
  const auto lab = platform::lab::LoadLab(dir);  // the host's clock: the latency is really waited

  app::Settings settings;
  settings.MultiThreads = kThreads;
  settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
  settings.LiveResults = false;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  app::MainController controller(ui, dialogs, settings, app::NetworkScanServices(lab.network, {}));
  bench::QueueScanLabMachines(controller, kMachines);

  const uint64_t callsBefore = lab.world->NetworkCalls();
  bench::Stopwatch scan;
  if (!controller.StartScan(app::ScanJobKind::DigitalProductIdViaScanner)) {
    std::fprintf(stderr, "the scan did not start\n");
    return 1;
  }
  while (controller.Job().Running()) ui.PumpOne(std::chrono::milliseconds(50));
  const double seconds = scan.Seconds();
  ui.PumpPending();
  const uint64_t calls = lab.world->NetworkCalls() - callsBefore;
  fs::remove_all(dir);

  bench::Report("automatic scan job, 30 workers, 2 ms a call", kMachines, "machines", seconds);
  const double ideal = static_cast<double>(calls) * kLatencyMs / 1000.0 / kThreads;
  std::printf("network calls: %llu (%.1f a machine); ideal %.2f s = %.1f machines/s; reached %.0f %% of the ideal "
              "(target %.0f %%)\n",
              static_cast<unsigned long long>(calls), static_cast<double>(calls) / kMachines, ideal, kMachines / ideal,
              100.0 * ideal / seconds, 100.0 * kTarget);

  const size_t rows = controller.StatusQueue().RowCount();
  const size_t failed = controller.FailedComputers().RowCount();
  if (rows != static_cast<size_t>(kMachines * bench::kScanLabProductKeys) || failed != 0) {
    std::fprintf(stderr, "wrong results: %zu rows (expected %d), %zu failed computers\n", rows,
                 kMachines * bench::kScanLabProductKeys, failed);
    return 1;
  }
  return 0;
}
