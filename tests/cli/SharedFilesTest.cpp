// Two programs changing the credential file or the product keys library at the same time:
// each change is made under the file's lock on what the file holds then, so none is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

namespace {

using testsupport::RunCliProcess;

constexpr int kRuns = 12;  // per program

// Runs `command(i)` for i in 0..kRuns-1 in two programs at once, one beside the other.
template <typename Command>
void RaceTwoPrograms(Command command) {
  std::vector<std::thread> programs;
  for (int program = 0; program < 2; ++program)
    programs.emplace_back([&, program] {
      for (int i = 0; i < kRuns; ++i) command(program, i);
    });
  for (std::thread& t : programs) t.join();
}

TEST(SharedFilesThreads, TwoProgramsAddingCredentialsAtOnceLoseNone) {
  testsupport::TempDir data;
  RaceTwoPrograms([&](int program, int i) {
    const std::string domain = "D" + std::to_string(program) + "-" + std::to_string(i);
    const auto run = RunCliProcess({"--data-dir", data.path().string(), "credentials", "add", domain, "user"}, {},
                                   "Secret-1\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
  });
  const auto listed = RunCliProcess({"--data-dir", data.path().string(), "credentials", "list", "--format", "csv"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  for (int program = 0; program < 2; ++program)
    for (int i = 0; i < kRuns; ++i) {
      const std::string domain = "D" + std::to_string(program) + "-" + std::to_string(i);
      EXPECT_NE(listed.out.find("\n" + domain + ",user\r"), std::string::npos) << domain << " lost:\n" << listed.out;
    }
}

TEST(SharedFilesThreads, TwoProgramsAddingRulesAtOnceLoseNone) {
  testsupport::TempDir library;
  RaceTwoPrograms([&](int program, int i) {
    const std::string name = "R" + std::to_string(program) + "-" + std::to_string(i);
    const auto run = RunCliProcess({"library", "add", "custom", "--name", name, "--key", "HKLM\\SOFTWARE\\" + name,
                                    "--value", "Serial", "--library-dir", library.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
  });
  const auto shown = RunCliProcess({"library", "show", "custom", "--format", "csv", "--library-dir", library.path().string()});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  for (int program = 0; program < 2; ++program)
    for (int i = 0; i < kRuns; ++i) {
      const std::string name = "R" + std::to_string(program) + "-" + std::to_string(i);
      EXPECT_NE(shown.out.find("," + name + ",SOFTWARE\\" + name + ","), std::string::npos) << name << " lost";
    }
}

}  // namespace
