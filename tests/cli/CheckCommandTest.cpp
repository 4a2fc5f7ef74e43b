// quorvane-cli check over the lab tests/data/labs/connection-check: each queue row's
// outcome in queue order, the checked queue written for the next command, the exit codes,
// and the arguments and files it refuses, leaving the files as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "queue/ServiceInstallTable.h"
#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/TableFile.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunCliProcess;

const std::string kLab = (testsupport::TestDataDir() / "labs" / "connection-check").string();
constexpr char kHeader[] = "DomainName,MachineName,ImageIndex,OperatingSystem,Descriptions\r\n";

// A machine of the lab and the line its row gets (none of these waits out a ping).
const std::vector<std::pair<std::string, std::string>> kRows = {
    {"NT4SRV", "CORP,NT4SRV,0,Windows NT4,OK"},
    {"W2K", "CORP,W2K,0,Windows 2000,OK"},
    {"XP01", "CORP,XP01,0,Windows XP,OK"},
    {"SRV2003", "CORP,SRV2003,0,Windows 2003,OK"},
    {"VISTA", "CORP,VISTA,0,Windows Vista,OK"},
    {"WIN7", "CORP,WIN7,0,Unknown,OK"},
    {"WIN10", "CORP,WIN10,0,Unknown,OK"},
    {"GONE", "CORP,GONE,1,Unknown,Failed to Ping"},
    {"REFUSED", "CORP,REFUSED,1,Unknown,Failed to Connect to HKLM Registry Key"},
    {"NOADMIN", "CORP,NOADMIN,1,Unknown,Failed to Connect to ADMIN$ Share"},
    {"BROKEN", "CORP,BROKEN,1,Unknown,Exception Occurs"},
    {"LATEERR", "CORP,LATEERR,1,Windows XP,Exception Occurs"},
    {"STOPPED", "CORP,STOPPED,0,Unknown,OK"},
};

class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = saved;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);  // the stored settings: none
  }
  void TearDown() override {
    if (savedConfigHome_)
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  // A queue file of CORP's `machines`, each row not checked yet.
  std::string QueueFile(const std::vector<std::string>& machines, const std::string& name = "queue.mqd") const {
    tables::DataTable table(queue::ServiceInstallLayout());
    for (const std::string& machine : machines)
      table.Append({{"ImageIndex", 2},
                    {"ProviderName", "Microsoft Windows Network"},
                    {"DomainName", "CORP"},
                    {"MachineName", machine}});
    tables::SaveTableFile(table, dir_ / name);
    return (dir_ / name).string();
  }
  static std::vector<std::string> Machines() {
    std::vector<std::string> machines;
    for (const auto& [machine, line] : kRows) machines.push_back(machine);
    return machines;
  }

  testsupport::TempDir dir_;
  std::optional<std::string> savedConfigHome_;
};

TEST_F(CheckCommand, PrintsEachRowsOutcomeInQueueOrderAndFailsWhenOneIsOffline) {
  const auto run = RunCliProcess({"check", "--lab", kLab, "--queue", QueueFile(Machines()), "--format", "csv"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  std::string expected = kHeader;
  for (const auto& [machine, line] : kRows) expected += line + "\r\n";
  EXPECT_EQ(run.out, expected);
}

TEST_F(CheckCommand, ExitsZeroWhenEveryMachineIsOnline) {
  const auto run = RunCliProcess({"check", "--lab", kLab, "--queue", QueueFile({"XP01", "VISTA"}), "--format", "json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (nlohmann::json{{"DomainName", "CORP"},
                                     {"MachineName", "VISTA"},
                                     {"ImageIndex", "0"},
                                     {"OperatingSystem", "Windows Vista"},
                                     {"Descriptions", "OK"}}));
  const auto table = RunCliProcess({"check", "--lab", kLab, "--queue", QueueFile({"NOADMIN"})});
  EXPECT_EQ(table.exitCode, 1);
  EXPECT_NE(table.out.find("Failed to Connect to ADMIN$ Share"), std::string::npos) << table.out;
}

// Over the file it read: the next command (a scan, "Remove Failed Computers") finds the outcomes there.
TEST_F(CheckCommand, OutputWritesTheCheckedQueueInTheQueueFileLayout) {
  const std::string file = QueueFile({"XP01", "REFUSED"});
  const auto run = RunCliProcess({"check", "--lab", kLab, "--queue", file, "--output", file, "--format", "csv"});
  ASSERT_EQ(run.exitCode, 1) << run.err;
  tables::DataTable checked(queue::ServiceInstallLayout());
  tables::LoadTableFile(checked, file);
  ASSERT_EQ(checked.RowCount(), 2u);
  namespace f = queue::service_install;
  EXPECT_EQ(checked.RowAt(0).Int(f::ImageIndex), 0);
  EXPECT_EQ(checked.RowAt(0).Text(f::OperatingSystem), "Windows XP");
  EXPECT_EQ(checked.RowAt(1).Int(f::ImageIndex), 1);
  EXPECT_EQ(checked.RowAt(1).Text(f::Descriptions), "Failed to Connect to HKLM Registry Key");
  EXPECT_EQ(checked.RowAt(1).Text(f::ProviderName), "Microsoft Windows Network");
}

TEST_F(CheckCommand, RefusesWhatItCannotDoAndLeavesTheFilesAsTheyWere) {
  const std::string file = QueueFile({"XP01"});
  const std::string before = ReadFile(file);
  const std::string output = (dir_ / "out.mqd").string();
  QueueFile({}, "empty.mqd");
  testsupport::WriteFile(dir_ / "foreign.mqd", "not a table file");
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"no queue", {"check", "--lab", kLab}, "--queue"},
      {"no network", {"check", "--queue", file}, "--lab"},
      {"two networks", {"check", "--lab", kLab, "--smb", "--queue", file}, "--lab"},
      {"a negative response time", {"check", "--lab", kLab, "--queue", file, "--ping-seconds", "-1"}, "--ping-seconds"},
      {"a response time too long", {"check", "--lab", kLab, "--queue", file, "--ping-seconds", "61"}, "--ping-seconds"},
      {"no time-out", {"check", "--lab", kLab, "--queue", file, "--timeout", "0"}, "--timeout"},
      {"an output folder that is not there",
       {"check", "--lab", kLab, "--queue", file, "--output", (dir_ / "missing" / "q.mqd").string()},
       "no such folder"},
      {"an unreadable queue",
       {"check", "--lab", kLab, "--queue", (dir_ / "foreign.mqd").string(), "--output", output},
       "cannot read the machine queue"},
      {"an empty queue",
       {"check", "--lab", kLab, "--queue", (dir_ / "empty.mqd").string(), "--output", output},
       "empty"},
      {"a format it does not write", {"check", "--lab", kLab, "--queue", file, "--format", "xml"}, "--format"},
  };
  for (const auto& c : cases) {
    const auto run = RunCliProcess(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.what;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.what;
  }
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
