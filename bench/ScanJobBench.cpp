// The automatic scan job over a generated lab of 1,000 machines whose every network call
// takes 2 ms, with 30 workers and no start delay: machines per second, set against the
// ideal for that latency (every network call the lab served, times 2 ms, spread over 30
// workers that never wait for anything else).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/MainController.h"
#include "app/NetworkScanServices.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "platform/lab/LabNetwork.h"
#include "queue/MachineQueue.h"
#include "registry/ProductKeyEncoder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMachines = 1000;
constexpr int kThreads = 30;
constexpr int kLatencyMs = 2;
constexpr double kTarget = 0.8;  // of the ideal
constexpr int kProductKeys = 2;  // Digital Product IDs on each machine

std::string DigitalProductIdHex(const char* productKey) {
  const auto bytes = registry::BuildDigitalProductId(*registry::EncodeProductKey(productKey),
                                                     registry::DigitalProductIdLayout::Classic);
  std::string text = "hex:";
  char byte[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(byte, sizeof byte, "%02x", bytes[i]);
    if (i) text += ',';
    text += byte;
  }
  return text;
}

// Every machine reads one .reg file: Windows 7 with its product key, an Office key, and a
// few dozen keys without one below the scanner's start key "SOFTWARE\Microsoft".
void WriteLab(const fs::path& dir) {
  fs::create_directories(dir / "shared");
  {
    std::ofstream reg(dir / "shared" / "WS.reg");
    reg << "Windows Registry Editor Version 5.00\n\n"
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
        << "\"CurrentVersion\"=\"6.1\"\n\"CurrentBuildNumber\"=\"7601\"\n"
        << "\"ProductName\"=\"Windows 7 Professional\"\n"
        << "\"DigitalProductId\"=" << DigitalProductIdHex("W7DMX-6QBHK-9RT4C-VJ2YG-F8PM3") << "\n\n"
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\14.0\\Registration\\{90140000-0011-0000-0000-0000000FF1CE}]\n"
        << "\"ProductName\"=\"Microsoft Office Professional Plus 2010\"\n"
        << "\"DigitalProductId\"=" << DigitalProductIdHex("QF2JR-BX7WT-KD9CM-3YHV6-4PG8R") << "\n";
    for (int i = 0; i < 30; ++i) {
      reg << "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Tools\\Tool" << i << "]\n"
          << "\"Version\"=\"1." << i << "\"\n\"Path\"=\"C:\\\\Tools\\\\" << i << "\"\n";
    }
  }
  std::ofstream lab(dir / "lab.json");
  lab << R"({"name": "Scan bench", "local": {"computer": "ADMIN-WS", "domain": "CORP"}, "latency_ms": )"
      << kLatencyMs << R"(,
    "domains": {"CORP": {"sid": "S-1-5-21-1-2-3"}},
    "machines": [
      {"generate": )"
      << kMachines << R"(, "name": "WS{0000}", "ip_from": "10.1.0.1",
       "machine": {"domain": "CORP", "ping": {"reply": true, "rtt_ms": )"
      << kLatencyMs << R"(},
                   "registry": {"files": ["shared/WS.reg"]}, "services": {"RemoteRegistry": "running"}}}]})";
}

// The one place that fills the machine queue: every machine dropped from the tree.
void QueueMachines(app::MainController& controller) {
  std::vector<queue::QueueCandidate> machines;
  char name[16];
  for (int i = 1; i <= kMachines; ++i) {
    std::snprintf(name, sizeof name, "WS%04d", i);
    machines.push_back({std::string(platform::kMicrosoftWindowsNetwork), "CORP", name});
  }
  controller.Queue().DropMachines(machines);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quorvane-scanjobbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  WriteLab(dir);
  const auto lab = platform::lab::LoadLab(dir);  // the host's clock: the latency is really waited

  app::Settings settings;
  settings.MultiThreads = kThreads;
  settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
  settings.LiveResults = false;
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  app::MainController controller(ui, dialogs, settings, app::NetworkScanServices(lab.network, {}));
  QueueMachines(controller);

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
  if (rows != static_cast<size_t>(kMachines * kProductKeys) || failed != 0) {
    std::fprintf(stderr, "wrong results: %zu rows (expected %d), %zu failed computers\n", rows,
                 kMachines * kProductKeys, failed);
    return 1;
  }
  return 0;
}
