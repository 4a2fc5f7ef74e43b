// The machine tree: BuildTree over 10,000 machine records with every fact, and discovering
// a generated lab of 1,000 machines with every option on at 2 ms per remote call.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "discovery/MachineData.h"
#include "discovery/MachineTree.h"
#include "discovery/MachineTreeBuild.h"
#include "discovery/MachineTreeFrame.h"
#include "platform/Clock.h"
#include "platform/lab/LabNetwork.h"

namespace {

namespace fs = std::filesystem;
using namespace discovery;

constexpr int kRecords = 10000;
constexpr int kLabMachines = 1000;
constexpr int kLatencyMs = 2;

void BenchBuildTree() {
  tables::DataTable table(MachineDataLayout());
  MachineFacts facts;
  facts.Description = "Workstation";
  facts.IPAddress = "10.1.0.1";
  facts.OSVersion = "6.1";
  facts.ProductID = "00371-OEM-8992671-00524";
  facts.BuildNumber = 7601;
  facts.OSType = "Workstation";
  facts.CurrentUsers = "jsmith";
  facts.ScanDate = base::DateTime{46000};
  facts.InstalledApps = "Editor (1.0)\r\nTool (2.0)\r\nBrowser (3.0)\r\n";
  const uint32_t flags = dc::kName | dc::kAllOptions;
  for (int i = 0; i < kRecords; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "WS%05d", i);
    AddMachineRecord(table, flags, {"Microsoft Windows Network", "DOMAIN" + std::to_string(i % 20), name}, facts, {});
  }
  MachineTree tree;
  bench::Stopwatch watch;
  BuildTree(table, tree);
  bench::Report("BuildTree of 10,000 records", kRecords, "records", watch.Seconds());
  std::printf("  %zu nodes\n", tree.NodeCount());
}

fs::path WriteLab(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream reg(dir / "WS.reg");
  reg << "Windows Registry Editor Version 5.00\n\n"
      << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
      << "\"CurrentVersion\"=\"6.1\"\n\"ProductId\"=\"00371-OEM-8992671-00524\"\n\"CurrentBuildNumber\"=\"7601\"\n"
      << "\"InstallDate\"=dword:4d2b1a00\n\"CSDVersion\"=\"Service Pack 1\"\n\n"
      << "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters]\n"
      << "\"srvcomment\"=\"Workstation\"\n\n"
      << "[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0]\n"
      << "\"ProcessorNameString\"=\"Core i5\"\n\"VendorIdentifier\"=\"GenuineIntel\"\n\"~MHz\"=dword:00000bb8\n";
  for (int i = 0; i < 5; ++i)
    reg << "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App" << i << "]\n"
        << "\"DisplayName\"=\"Application " << i << "\"\n\"DisplayVersion\"=\"1." << i << "\"\n";
  std::ofstream lab(dir / "lab.json");
  lab << R"({"name": "Bench", "latency_ms": )" << kLatencyMs << R"(, "machines": [
      {"generate": )" << kLabMachines << R"(, "name": "WS{0000}", "ip_from": "10.1.0.1",
       "machine": {"domain": "CORP", "registry": {"files": ["WS.reg"]},
                   "time": {"utc": "2026-12-14T09:30:00", "bias_minutes": -60},
                   "transports": [{"name": "\\Device\\NetBT_Tcpip_{1}", "address": "005056C00001", "qos": 65535},
                                  {"name": "\\Device\\NetBT_Tcpip_{2}", "address": "005056C00002", "qos": 1}],
                   "wmi": {"Win32_BIOS": {"SerialNumber": "CZC1"}, "Win32_DesktopMonitor": {"MonitorType": "PnP"},
                           "Win32_ComputerSystem": {"TotalPhysicalMemory": "8589934592"},
                           "Win32_NetworkAdapter": {"MACAddress": "00:50:56:C0:00:01"},
                           "Win32_ComputerSystemProduct": {"Vendor": "HP", "Name": "EliteDesk"}}}}]})";
  return dir;
}

int BenchDiscovery(bool withWmi) {
  const fs::path dir = fs::temp_directory_path() / ("quorvane-discovery-bench-" + std::to_string(getpid()));
  WriteLab(dir);
  platform::lab::LoadedLab lab = platform::lab::LoadLab(dir);
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  MachineTreeFrame frame(ui, dialogs, MakeCollectorServices(lab.network), lab.network.netEnum,
                         platform::SystemClock());
  const uint64_t callsBefore = lab.world->NetworkCalls();
  const uint32_t options = dc::kName | (withWmi ? dc::kAllOptions : dc::kAllOptions & ~dc::kUseWMI);
  bench::Stopwatch watch;
  frame.LoadNetwork(options);
  while (frame.IsBusy()) ui.PumpOne(std::chrono::milliseconds(20));
  const double seconds = watch.Seconds();
  const uint64_t calls = lab.world->NetworkCalls() - callsBefore;
  const double callSeconds = static_cast<double>(calls) * kLatencyMs / 1000.0;
  bench::Report(withWmi ? "discover 1,000 machines, every option" : "discover 1,000 machines, every option but WMI",
                kLabMachines, "machines", seconds);
  std::printf("  %llu remote calls (%.1f per machine) = %.1f s of latency; loader took %.2fx that\n",
              static_cast<unsigned long long>(calls), static_cast<double>(calls) / kLabMachines, callSeconds,
              seconds / callSeconds);
  size_t unreachable = 0;
  for (const auto& row : frame.Table().Rows())
    if ((ContentFlags(row) & dc::kUnreachable) != 0) ++unreachable;
  fs::remove_all(dir);
  if (frame.Table().RowCount() != kLabMachines || unreachable != 0) {
    std::fprintf(stderr, "%zu machines recorded, %zu unreachable\n", frame.Table().RowCount(), unreachable);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  BenchBuildTree();
  if (argc > 1 && std::string(argv[1]) == "--tree-only") return 0;
  return BenchDiscovery(true) | BenchDiscovery(false);
}
