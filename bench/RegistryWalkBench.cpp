// The automatic Digital Product ID scanner's walk over a registry of about 200,000 keys,
// once from a lab's .reg file and once from a hive file, beside `hivexregedit --export`
// of the same hive in the same run. The walk has to keep up with that export.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/hive/HiveBuilder.h"
#include "platform/lab/LabNetwork.h"
#include "platform/reg/RegFileWriter.h"
#include "registry/ProductKeyEncoder.h"
#include "registry/RegistryContext.h"
#include "scan/DigitalProductIdScanner.h"
#include "scan/ScanReporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Vendors, products, versions and components: 100 + 1,000 + 10,000 + 190,000 keys below
// SOFTWARE, each with a name, a number and a little binary data. One version key in 50
// holds a Digital Product ID.
constexpr int kVendors = 100, kProducts = 10, kVersions = 10, kComponents = 19;
constexpr int kKeys = kVendors * (1 + kProducts * (1 + kVersions * (1 + kComponents)));
constexpr int kDigitalProductIdEvery = 50;

void AddValues(const platform::RegKey& key, const std::string& name, int number) {
  key->SetValue(platform::MakeStringValue("DisplayName", name));
  key->SetValue(platform::MakeDwordValue("Flags", static_cast<uint32_t>(number)));
  key->SetValue(platform::MakeBinaryValue("Data", std::vector<uint8_t>(16, static_cast<uint8_t>(number))));
}

platform::RegKey Child(const platform::RegKey& parent, const std::string& name) {
  platform::RegKey key;
  bool created = false;
  if (parent->CreateSubKey(name, key, created) != 0) throw std::runtime_error("cannot create " + name);
  return key;
}

// Fills SOFTWARE; returns how many Digital Product IDs it holds.
int BuildSoftware(const platform::RegKey& software) {
  const auto dpid = registry::BuildDigitalProductId(*registry::EncodeProductKey("QXKRY-2M7DF-87HXC-3VBG4-TMK9P"),
                                                    registry::DigitalProductIdLayout::Classic);
  int versions = 0, dpids = 0;
  for (int v = 0; v < kVendors; ++v) {
    const auto vendor = Child(software, "Vendor" + std::to_string(v));
    AddValues(vendor, "Vendor " + std::to_string(v), v);
    for (int p = 0; p < kProducts; ++p) {
      const auto product = Child(vendor, "Product" + std::to_string(p));
      AddValues(product, "Product " + std::to_string(p), p);
      for (int r = 0; r < kVersions; ++r) {
        const auto version = Child(product, std::to_string(r) + ".0");
        AddValues(version, "Version " + std::to_string(r), r);
        if (versions++ % kDigitalProductIdEvery == 0) {
          version->SetValue(platform::MakeBinaryValue("DigitalProductId", dpid));
          version->SetValue(platform::MakeStringValue("ProductName", "Product " + std::to_string(p)));
          ++dpids;
        }
        for (int c = 0; c < kComponents; ++c)
          AddValues(Child(version, "Component" + std::to_string(c)), "Component " + std::to_string(c), c);
      }
    }
  }
  return dpids;
}

class CountingReporter : public scan::ScanReporter {
 public:
  void Append(const scan::ResultRow& row) override {
    ++rows;
    if (row.Status != "Scan Digital Product ID Successfull (HKEY_LOCAL_MACHINE)") ++failures;
  }
  void WorkerStatusText(std::string_view) override {}
  void WorkerLiveLine(std::string_view, std::string_view, scan::LiveImage, std::string_view) override {}
  void FailMachine(std::string_view) override { ++failures; }
  int rows = 0;
  int failures = 0;
};

// Seconds `hivexregedit --export HIVE '\'` takes with its output thrown away; -1 when it fails.
double TimeHivexExport(const fs::path& hive) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "hivexregedit", option = "--export", file = hive.string(), key = "\\";
  char* argv[] = {program.data(), option.data(), file.data(), key.data(), nullptr};
  bench::Stopwatch watch;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return watch.Seconds();
}

// Seconds the scan of HKEY_LOCAL_MACHINE\SOFTWARE of one lab machine takes; -1 when its
// rows are not the decoded keys they should be.
double TimeScan(const registry::RegistryContext& context, const std::string& machine, const std::string& what,
                int dpids) {
  CountingReporter reporter;
  bench::Stopwatch watch;
  scan::ScanDigitalProductIds(context, machine, "BENCH", {.localMachineStartKey = "SOFTWARE"}, reporter);
  const double seconds = watch.Seconds();
  bench::Report("automatic scanner walk, " + what, kKeys, "keys", seconds);
  if (reporter.rows != dpids || reporter.failures != 0) {
    std::fprintf(stderr, "%s: %d rows (%d not decoded), expected %d\n", what.c_str(), reporter.rows,
                 reporter.failures, dpids);
    return -1;
  }
  return seconds;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quorvane-walkbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  bench::Stopwatch build;
  platform::MemoryRegistry store;
  platform::RegKey software;
  platform::CreateKey(store.Root(), "HKEY_LOCAL_MACHINE\\SOFTWARE", software);
  const int dpids = BuildSoftware(software);
  platform::RegFileWriter writer;
  writer.AddKeyTree(software, "HKEY_LOCAL_MACHINE\\SOFTWARE");
  {
    const auto bytes = writer.Bytes();
    std::ofstream(dir / "SOFTWARE.reg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  platform::BuildHive(software, dir / "SOFTWARE");
  std::ofstream(dir / "lab.json") << R"({"name": "Walk bench", "local": {"computer": "ADMIN-WS"},
    "machines": [
      {"name": "REGFILE", "domain": "BENCH", "registry": {"files": ["SOFTWARE.reg"]}},
      {"name": "HIVEFILE", "domain": "BENCH", "registry": {"hives": {"HKEY_LOCAL_MACHINE\\SOFTWARE": "SOFTWARE"}}}]})";
  std::printf("built %d keys (%d Digital Product IDs), .reg %.1f MiB, hive %.1f MiB in %.1f s\n", kKeys, dpids,
              static_cast<double>(fs::file_size(dir / "SOFTWARE.reg")) / (1 << 20),
              static_cast<double>(fs::file_size(dir / "SOFTWARE")) / (1 << 20), build.Seconds());

  const auto lab = platform::lab::LoadLab(dir);
  const registry::RegistryContext context(lab.network);
  const double regSeconds = TimeScan(context, "REGFILE", "lab .reg registry", dpids);
  const double hiveSeconds = TimeScan(context, "HIVEFILE", "lab hive registry", dpids);
  const double exportSeconds = TimeHivexExport(dir / "SOFTWARE");
  fs::remove_all(dir);
  if (exportSeconds < 0) {
    std::fprintf(stderr, "hivexregedit --export failed (is libhivex-bin installed?)\n");
    return 1;
  }
  bench::Report("hivexregedit --export, same hive", kKeys, "keys", exportSeconds);
  if (regSeconds < 0 || hiveSeconds < 0) return 1;
  const double slowest = std::max(regSeconds, hiveSeconds);
  std::printf("slowest walk %.2f s against the export's %.2f s: %s\n", slowest, exportSeconds,
              slowest <= exportSeconds ? "not slower" : "SLOWER");
  return slowest <= exportSeconds ? 0 : 1;
}
