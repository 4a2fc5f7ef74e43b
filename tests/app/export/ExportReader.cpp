#include "ExportReader.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "support/TestSupport.h"

namespace exporttest {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPython = "/usr/bin/python3";

struct Run {
  int exitCode = -1;
  std::string out, err;
};

Run RunPython(std::vector<std::string> args) {
  testsupport::TempDir dir;
  const fs::path outPath = dir / "out", errPath = dir / "err";
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    args.insert(args.begin(), kPython);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "r", stdin) || !freopen(outPath.c_str(), "w", stdout) ||
        !freopen(errPath.c_str(), "w", stderr))
      _exit(127);
    alarm(60);  // a reader that hangs is ended
    execv(kPython, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Run run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testsupport::ReadFile(outPath);
  run.err = testsupport::ReadFile(errPath);
  return run;
}

}  // namespace

nlohmann::json ReadBack(app::ExportFormat format, const fs::path& file, bool headerRow) {
  const fs::path script = testsupport::SourceDir() / "tests" / "app" / "export" / "read_export.py";
  const Run run = RunPython({script.string(), std::string(app::InfoOf(format).name), file.string(), headerRow ? "1" : "0"});
  if (run.exitCode != 0)
    throw std::runtime_error("the " + std::string(app::InfoOf(format).name) + " reader failed on " + file.string() +
                             ":\n" + run.err);
  return nlohmann::json::parse(run.out);
}

std::string WorkbookReaderMissing() {
  const Run run = RunPython({"-c", "import openpyxl"});
  return run.exitCode == 0 ? std::string() : "the system's Python has no openpyxl: " + run.err;
}

}  // namespace exporttest
