// quorvane-cli export of a large detailed results file to CSV, run as its own process so
// that its peak memory is its own: 100,000 and 1,000,000 rows. Streaming keeps the peak
// flat; a reader that held the rows would need about ten times as much for ten times the rows.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "tables/ResultTables.h"
#include "tables/Row.h"
#include "tables/TableFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kDistinctRows = 10'000;  // repeated to make the file: the rows share their memory here

// A results file of `count` rows of findings as scan workers report them.
void WriteResultsFile(const fs::path& path, size_t count) {
  const std::vector<tables::Field> fields = tables::StatusQueueLayout().fields;
  std::vector<tables::Row> distinct;
  for (size_t n = 0; n < kDistinctRows; ++n) {
    char machine[16];
    std::snprintf(machine, sizeof machine, "PC%05zu", n);
    const std::string key = "BCDFG-HJKMP-QRTVW-XY234-" + std::to_string(10000 + n);
    const std::vector<tables::ValueRef> values{static_cast<int32_t>(n + 1),
                                               machine,
                                               "CORP",
                                               n % 3 ? "Microsoft Windows XP Professional" : "Microsoft Office 2003",
                                               "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                               "DigitalProductId",
                                               key};
    distinct.push_back(tables::Row::Build(fields, values));
  }
  std::vector<tables::Row> rows;
  rows.reserve(count);
  for (size_t n = 0; n < count; ++n) rows.push_back(distinct[n % kDistinctRows]);
  tables::SaveTableFile(fields, rows, path);
}

struct Run {
  int status = -1;
  double seconds = 0;
  double peakMiB = 0;
};

// The program with these arguments, its output thrown away; its own peak resident memory.
Run RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Run run;
  bench::Stopwatch watch;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  }
  run.seconds = watch.Seconds();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quorvane-export-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::vector<double> peaks;
  for (const size_t rows : {size_t{100'000}, size_t{1'000'000}}) {
    const fs::path in = dir / ("results-" + std::to_string(rows) + ".sif");
    const fs::path out = dir / ("results-" + std::to_string(rows) + ".csv");
    WriteResultsFile(in, rows);
    const Run run = RunProgram({QUORVANE_CLI_PATH, "export", in.string(), "--format", "csv", "-o", out.string()});
    if (run.status != 0) std::printf("EXPORT FAILED (status %d)\n", run.status);
    const double inMiB = static_cast<double>(fs::file_size(in)) / 1048576.0;
    const double outMiB = static_cast<double>(fs::file_size(out)) / 1048576.0;
    std::printf("%-40s %9zu rows in %7.3f s = %9.0f rows/s, peak memory %6.1f MiB (.sif %.0f MiB, .csv %.0f MiB)\n",
                "export .sif to csv", rows, run.seconds, static_cast<double>(rows) / run.seconds, run.peakMiB, inMiB,
                outMiB);
    peaks.push_back(run.peakMiB);
    fs::remove(in);
    fs::remove(out);
  }
  std::printf("%-40s %.2f (1.00 is flat; ten times the rows)\n", "peak memory, 1,000,000 / 100,000 rows",
              peaks[1] / peaks[0]);
  fs::remove_all(dir);
  return 0;
}
