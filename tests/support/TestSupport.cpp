#include "support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("quorvane-test-" + std::to_string(rd()));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  const std::string s = ReadFile(path);
  return {s.begin(), s.end()};
}

void WriteFile(const fs::path& path, const std::string& content) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

namespace {
// Each test program gets an application folder of its own, so what the program writes
// there (the log, Databases) never lands beside the build; CLI runs inherit it.
struct TestApplicationFolder {
  TempDir dir;
  TestApplicationFolder() { setenv("QUORVANE_HOME", dir.path().c_str(), 1); }
} testApplicationFolder;
}  // namespace

fs::path SourceDir() { return QUORVANE_SOURCE_DIR; }
fs::path TestDataDir() { return QUORVANE_TEST_DATA_DIR; }
fs::path DemoLabDir() { return QUORVANE_DEMO_LAB_DIR; }

constexpr unsigned kCliDeadlineSeconds = 60;

ProcessResult RunCliProcess(const std::vector<std::string>& args, const fs::path& stdoutFile, const std::string& input) {
  TempDir dir;
  const fs::path outPath = stdoutFile.empty() ? dir / "out" : stdoutFile, errPath = dir / "err";
  const fs::path inPath = input.empty() ? fs::path("/dev/null") : dir / "in";
  if (!input.empty()) WriteFile(inPath, input);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    std::vector<char*> argv;
    std::string program = QUORVANE_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen(inPath.c_str(), "r", stdin) || !freopen(outPath.c_str(), "w", stdout) ||
        !freopen(errPath.c_str(), "w", stderr))
      _exit(127);
    alarm(kCliDeadlineSeconds);  // outlives the exec: a run that hangs is ended
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ProcessResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stdoutFile.empty()) result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    result.err += "[ended by the test: still running after " + std::to_string(kCliDeadlineSeconds) + " s]\n";
  return result;
}

}  // namespace testsupport
