#pragma once
// Helpers shared by the core tests: temporary folders, whole-file reads and writes,
// and the locations of the source tree and the test fixtures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

std::filesystem::path SourceDir();    // the repository's root
std::filesystem::path TestDataDir();  // tests/data
std::filesystem::path DemoLabDir();   // the build's copy of examples/demo-lab, with its hive

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs the built quorvane-cli with these arguments and `input` as standard input (none
// when empty). A run still going after a minute is ended, and its `err` says so. With
// `stdoutFile` (such as /dev/full) standard output goes there and `out` stays empty.
ProcessResult RunCliProcess(const std::vector<std::string>& args, const std::filesystem::path& stdoutFile = {},
                            const std::string& input = {});

}  // namespace testsupport
