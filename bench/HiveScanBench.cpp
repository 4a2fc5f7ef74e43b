// The automatic Digital Product ID scanner over a SOFTWARE-shaped hive of about 300,000
// keys, with one key of 10,000 subkeys (Classes\CLSID) and several of 1,000, beside a
// plain libhivex walk of the same hive that visits every key and reads every value name.
// The scanner must stay within 3 times the plain walk's time, and the memory it adds
// (the hive's mapped pages included) within twice the hive's size.
//
//   bash scripts/bench.sh HiveScanBench      (or build/bench/bench_HiveScanBench in a build tree)
//
// The hive is generated first; the scan and the plain walk then each run in a process of
// their own, so that each one's memory is its own. Both times are shown as wall-clock and
// CPU time; the goal is judged on CPU time, which other work on the machine does not
// inflate. Exit code 1 when a goal is missed or the rows are wrong.
#include <hivex.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/hive/HiveBuilder.h"
#include "platform/lab/LabNetwork.h"
#include "registry/ProductKeyEncoder.h"
#include "registry/RegistryContext.h"
#include "scan/DigitalProductIdScanner.h"
#include "scan/ScanReporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::RegKey;

RegKey Child(const RegKey& parent, const std::string& name) {
  RegKey key;
  bool created = false;
  if (parent->CreateSubKey(name, key, created) != 0) throw std::runtime_error("cannot create " + name);
  return key;
}

void Values(const RegKey& key, const std::string& text, int number) {
  key->SetValue(platform::MakeStringValue("", text));
  key->SetValue(platform::MakeDwordValue("Flags", static_cast<uint32_t>(number)));
}

std::string Guid(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-1234-5678-9ABC-%012X}", static_cast<unsigned>(i * 2654435761u), i);
  return text;
}

// Fills SOFTWARE; returns how many Digital Product IDs it holds.
int BuildSoftware(const RegKey& software, int& keys) {
  const auto dpid = registry::BuildDigitalProductId(*registry::EncodeProductKey("QXKRY-2M7DF-87HXC-3VBG4-TMK9P"),
                                                    registry::DigitalProductIdLayout::Classic);
  int dpids = 0;
  const auto add = [&](const RegKey& parent, const std::string& name) {
    ++keys;
    return Child(parent, name);
  };
  const auto classes = add(software, "Classes");
  const auto clsid = add(classes, "CLSID");
  for (int i = 0; i < 10000; ++i) {
    const auto key = add(clsid, Guid(i));
    Values(key, "Class " + std::to_string(i), i);
    Values(add(key, "InprocServer32"), "C:\\Windows\\System32\\component" + std::to_string(i) + ".dll", i);
  }
  for (const char* wide : {"Interface", "TypeLib", "AppID"}) {
    const auto parent = add(classes, wide);
    for (int i = 0; i < 1000; ++i) Values(add(add(parent, Guid(i + 20000)), "ProxyStubClsid32"), wide, i);
  }
  const auto current = add(add(add(software, "Microsoft"), "Windows"), "CurrentVersion");
  const auto uninstall = add(current, "Uninstall");
  for (int i = 0; i < 1000; ++i) {
    const auto key = add(uninstall, Guid(i + 40000));
    Values(key, "Application " + std::to_string(i), i);
    if (i % 50 == 0) {
      key->SetValue(platform::MakeBinaryValue("DigitalProductId", dpid));
      ++dpids;
    }
  }
  const auto components = add(add(add(add(current, "Installer"), "UserData"), "S-1-5-18"), "Components");
  for (int i = 0; i < 1000; ++i) Values(add(components, Guid(i + 60000).substr(1, 32)), "C:\\Program Files\\App", i);
  // Vendors, products, versions and components: the bulk of the keys.
  for (int v = 0; v < 100; ++v) {
    const auto vendor = add(software, "Vendor" + std::to_string(v));
    for (int p = 0; p < 10; ++p) {
      const auto product = add(vendor, "Product" + std::to_string(p));
      for (int r = 0; r < 10; ++r) {
        const auto version = add(product, std::to_string(r) + ".0");
        Values(version, "Version " + std::to_string(r), r);
        if ((v + p + r) % 40 == 0) {
          version->SetValue(platform::MakeBinaryValue("DigitalProductId", dpid));
          ++dpids;
        }
        for (int c = 0; c < 27; ++c) Values(add(version, "Component" + std::to_string(c)), "Component", c);
      }
    }
  }
  return dpids;
}

// CPU seconds this process has used: on a machine shared with other work, the fairer
// measure of the two walks side by side.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// This process's resident memory now and at its peak, in bytes (VmRSS, VmHWM).
size_t MemoryLine(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10) * 1024;
  }
  return 0;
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

// In a process of its own: the scan of the lab machine whose SOFTWARE is the hive.
// Prints "seconds cpu-seconds added-memory rows failures".
int RunScan(const fs::path& dir) {
  const size_t before = MemoryLine("VmRSS:");
  const auto lab = platform::lab::LoadLab(dir);
  const registry::RegistryContext context(lab.network);
  CountingReporter reporter;
  bench::Stopwatch watch;
  const double cpu = CpuSeconds();
  scan::ScanDigitalProductIds(context, "HIVEFILE", "BENCH", {.localMachineStartKey = "SOFTWARE"}, reporter);
  const double seconds = watch.Seconds();
  std::printf("%.3f %.3f %zu %d %d\n", seconds, CpuSeconds() - cpu, MemoryLine("VmHWM:") - before, reporter.rows,
              reporter.failures);
  return 0;
}

// In a process of its own: libhivex alone visits every key and reads every value name.
// Prints "seconds cpu-seconds added-memory keys values".
int RunPlainWalk(const fs::path& hive) {
  const size_t before = MemoryLine("VmRSS:");
  bench::Stopwatch watch;
  const double cpu = CpuSeconds();
  hive_h* h = hivex_open(hive.c_str(), 0);
  if (h == nullptr) return 1;
  size_t keys = 0, values = 0;
  std::vector<hive_node_h> stack{hivex_root(h)};
  while (!stack.empty()) {
    const hive_node_h node = stack.back();
    stack.pop_back();
    ++keys;
    std::free(hivex_node_name(h, node));
    hive_value_h* list = hivex_node_values(h, node);
    for (hive_value_h* v = list; v && *v; ++v, ++values) std::free(hivex_value_key(h, *v));
    std::free(list);
    hive_node_h* children = hivex_node_children(h, node);
    for (hive_node_h* c = children; c && *c; ++c) stack.push_back(*c);
    std::free(children);
  }
  hivex_close(h);
  std::printf("%.3f %.3f %zu %zu %zu\n", watch.Seconds(), CpuSeconds() - cpu, MemoryLine("VmHWM:") - before, keys - 1,
              values);
  return 0;
}

// Runs this program with `args`; its one line of output.
std::string RunSelf(const std::vector<std::string>& args) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> all{"/proc/self/exe"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--scan") return RunScan(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--plain-walk") return RunPlainWalk(argv[2]);

  const fs::path dir = fs::temp_directory_path() / ("quorvane-hivescan-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int keys = 0, dpids = 0;
  {
    bench::Stopwatch build;
    platform::MemoryRegistry store;
    dpids = BuildSoftware(store.Root(), keys);
    platform::BuildHive(store.Root(), dir / "SOFTWARE", "HKEY_LOCAL_MACHINE\\SOFTWARE");
    std::printf("built %d keys (%d Digital Product IDs): hive %.1f MiB in %.1f s\n", keys, dpids,
                static_cast<double>(fs::file_size(dir / "SOFTWARE")) / (1 << 20), build.Seconds());
  }
  std::ofstream(dir / "lab.json") << R"({"name": "Hive scan bench", "local": {"computer": "ADMIN-WS"},
    "machines": [{"name": "HIVEFILE", "domain": "BENCH", "registry": {"hives": {"HKEY_LOCAL_MACHINE\\SOFTWARE": "SOFTWARE"}}}]})";
  const double hiveMiB = static_cast<double>(fs::file_size(dir / "SOFTWARE")) / (1 << 20);

  double scanSeconds = 0, walkSeconds = 0, scanCpu = 0, walkCpu = 0;
  size_t scanMemory = 0, walkMemory = 0, walkedKeys = 0, walkedValues = 0;
  int rows = 0, failures = 0;
  const bool scanned = std::sscanf(RunSelf({"--scan", dir.string()}).c_str(), "%lf %lf %zu %d %d", &scanSeconds,
                                   &scanCpu, &scanMemory, &rows, &failures) == 5;
  const bool walked = std::sscanf(RunSelf({"--plain-walk", (dir / "SOFTWARE").string()}).c_str(), "%lf %lf %zu %zu %zu",
                                  &walkSeconds, &walkCpu, &walkMemory, &walkedKeys, &walkedValues) == 5;
  fs::remove_all(dir);
  if (!scanned || !walked) {
    std::fprintf(stderr, "the scan or the plain walk did not run\n");
    return 1;
  }
  const auto mib = [](size_t bytes) { return static_cast<double>(bytes) / (1 << 20); };
  std::printf("automatic scanner: %d keys in %.2f s (CPU %.2f s) = %.0f keys/s, memory added %.1f MiB (%.2f x the hive)\n",
              keys, scanSeconds, scanCpu, keys / scanSeconds, mib(scanMemory), mib(scanMemory) / hiveMiB);
  std::printf("plain libhivex walk: %zu keys, %zu value names in %.2f s (CPU %.2f s) = %.0f keys/s, memory added %.1f MiB\n",
              walkedKeys, walkedValues, walkSeconds, walkCpu, static_cast<double>(walkedKeys) / walkSeconds,
              mib(walkMemory));
  std::printf("scanner / plain walk in wall-clock time: %.2f\n", scanSeconds / walkSeconds);
  // The goal is judged on CPU time, which other work on the machine does not inflate.
  const double ratio = scanCpu / walkCpu;
  const bool fast = ratio <= 3.0, small = mib(scanMemory) <= 2 * hiveMiB, right = rows == dpids && failures == 0;
  std::printf("scanner / plain walk in CPU time: %.2f (goal <= 3): %s; memory: %s; rows: %d of %d%s\n", ratio, fast ? "met" : "MISSED",
              small ? "met" : "MISSED", rows, dpids, right ? "" : " WRONG");
  return fast && small && right ? 0 : 1;
}
