// Every command that works on a network opens it through the workspace, so the same
// failure reads the same in each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/InProcessCli.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(NetworkErrorsTest, TheSameFailureReadsTheSameInEveryCommand) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "photos");
  const std::string out = (dir / "out.nml").string();
  const std::string missingLab = (dir / "nowhere").string();
  const std::string missingList = (dir / "none.txt").string();
  const std::string photos = (dir / "photos").string();
  const struct {
    const char* failure;
    std::string said;
    std::vector<cli::Args> commands;
  } cases[] = {
      {"a missing lab",
       "cannot use the lab: " + missingLab + "/lab.json: no such lab folder",
       {{"scan", "--lab", missingLab, "--all", "--scanner", "auto"},
        {"discover", "--lab", missingLab, "-o", out},
        {"machine", "--lab", missingLab, "PC01"},
        {"reg", "query", "--lab", missingLab, "HKLM\\SOFTWARE"}}},
      {"a missing smb machine list",
       missingList + ": the file does not exist",
       {{"scan", "--smb", "--machines", missingList, "--machine", "PC01@CORP", "--scanner", "auto"},
        {"discover", "--smb", "--machines", missingList, "-o", out},
        {"machine", "--smb", "--machines", missingList, "PC01"},
        {"reg", "query", "--smb", "--machines", missingList, "--machine", "PC01", "HKLM\\SOFTWARE"}}},
      {"an offline folder that is no Windows installation",
       photos + ": not a Windows installation: no Windows\\System32\\config\\SYSTEM",
       {{"machine", "--offline", photos}, {"reg", "query", "--offline", photos, "HKLM\\SOFTWARE"}}},
  };
  for (const auto& c : cases) {
    for (const cli::Args& args : c.commands) {
      const auto run = testsupport::RunCliInProcess(args);
      EXPECT_EQ(run.exitCode, cli::kExitUsage) << c.failure << ": " << args[0];
      EXPECT_EQ(run.err, "quorvane-cli: " + c.said + "\n") << c.failure << ": " << args[0];
      EXPECT_EQ(run.out, "") << c.failure << ": " << args[0];
    }
  }
}

}  // namespace
