#include "ScanLab.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainController.h"
#include "queue/MachineQueue.h"
#include "registry/ProductKeyEncoder.h"

namespace bench {

namespace {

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

}  // namespace

// Every machine reads one .reg file: Windows 7 with its product key, an Office key, and a
// few dozen keys without one below the scanner's start key "SOFTWARE\Microsoft".
void WriteScanLab(const std::filesystem::path& dir, int machines, int latencyMs) {
  std::filesystem::create_directories(dir / "shared");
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
      << latencyMs << R"(,
    "domains": {"CORP": {"sid": "S-1-5-21-1-2-3"}},
    "machines": [
      {"generate": )"
      << machines << R"(, "name": "WS{0000}", "ip_from": "10.1.0.1",
       "machine": {"domain": "CORP", "ping": {"reply": true, "rtt_ms": )"
      << latencyMs << R"(},
                   "registry": {"files": ["shared/WS.reg"]}, "services": {"RemoteRegistry": "running"}}}]})";
}

void QueueScanLabMachines(app::MainController& controller, int count) {
  std::vector<queue::QueueCandidate> machines;
  char name[16];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(name, sizeof name, "WS%04d", i);
    machines.push_back({std::string(platform::kMicrosoftWindowsNetwork), "CORP", name});
  }
  controller.Queue().DropMachines(machines);
}


}  // namespace bench
