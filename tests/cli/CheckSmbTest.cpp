// quorvane-cli check --smb against real Samba servers: the registry step is a real winreg
// connection and the share step a real tree connect to \\MACHINE\ADMIN$. A server that
// passes, one without ADMIN$, one that never answers (a short time-out), and the same
// server refusing a plain user its ADMIN$ and a wrong password its registry.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/InProcessCli.h"
#include "queue/ServiceInstallTable.h"
#include "support/SilentServer.h"
#include "support/SmbPeer.h"
#include "support/TestSupport.h"
#include "tables/DataTable.h"
#include "tables/TableFile.h"
#if QUORVANE_HAVE_SMB
#include "platform/smb/SmbLink.h"
#endif

namespace {

using testsupport::SmbPeer;

constexpr char kHeader[] = "DomainName,MachineName,ImageIndex,OperatingSystem,Descriptions\r\n";

std::string VersionRegistry(const std::string& version) {
  // net registry import loses the last value without a blank line after it.
  return "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
         "\"SystemRoot\"=\"C:\\\\Windows\"\r\n\"CurrentVersion\"=\"" +
         version + "\"\r\n\r\n";
}

class CheckSmbThreads : public ::testing::Test {
 protected:
  void SetUp() override {
#if !QUORVANE_HAVE_SMB
    GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
#endif
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = saved;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // One password for every server, as one account of a domain would have.
    setenv("QUORVANE_PEER_PASSWORD", ("Check-" + std::to_string(std::random_device()())).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUORVANE_PEER_PASSWORD");
    if (savedConfigHome_)
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  std::string QueueFile(const std::vector<std::string>& machines) const {
    tables::DataTable table(queue::ServiceInstallLayout());
    for (const std::string& machine : machines)
      table.Append({{"ImageIndex", 2},
                    {"ProviderName", "Microsoft Windows Network"},
                    {"DomainName", "PEERNET"},
                    {"MachineName", machine}});
    tables::SaveTableFile(table, dir_ / "queue.mqd");
    return (dir_ / "queue.mqd").string();
  }

  testsupport::TempDir dir_;
  std::optional<std::string> savedConfigHome_;
};

TEST_F(CheckSmbThreads, EachServerGetsTheOutcomeOfTheStepItFails) {
  auto silent = std::make_unique<testsupport::SilentServer>(SmbPeer::Address(2));
  if (!silent->listening()) GTEST_SKIP() << "cannot listen on port 445 (needs root)";
  SmbPeer good(SmbPeer::Address(0), "GOODPC", VersionRegistry("5.1"));
  SmbPeer noShare(SmbPeer::Address(1), "NOSHARE", VersionRegistry("6.1"));
  noShare.WithoutAdminShare();
  std::string problem;
  ASSERT_TRUE(good.Start(problem)) << problem;
  ASSERT_TRUE(noShare.Start(problem)) << problem;

  const auto check = [&](const std::vector<std::string>& machines, const std::string& user, const std::string& password,
                         std::vector<std::string> more = {}) {
    cli::Args args{"check", "--smb", "--user", user, "--queue", QueueFile(machines), "--no-alt-credentials"};
    for (const std::string& address :
         {"GOODPC=" + good.address(), "NOSHARE=" + noShare.address(), "SILENT=" + SmbPeer::Address(2)})
      args.insert(args.end(), {"--address", address});
    args.insert(args.end(), {"--format", "csv"});
    args.insert(args.end(), more.begin(), more.end());
    return testsupport::RunCliWithInput(args, password + "\n");
  };
  const auto admin = check({"GOODPC", "NOSHARE"}, SmbPeer::kAdmin, good.password());
  EXPECT_EQ(admin.exitCode, 1) << admin.err;
  EXPECT_EQ(admin.out, std::string(kHeader) +
                           "PEERNET,GOODPC,0,Windows XP,OK\r\n"
                           "PEERNET,NOSHARE,1,Unknown,Failed to Connect to ADMIN$ Share\r\n");

  // It answers the ping (its loopback address does), then nothing: each call gives up after
  // the time-out.
  const auto silence = check({"SILENT"}, SmbPeer::kAdmin, good.password(), {"--timeout", "300"});
  EXPECT_EQ(silence.exitCode, 1) << silence.err;
  EXPECT_EQ(silence.out, std::string(kHeader) + "PEERNET,SILENT,1,Unknown,Failed to Connect to HKLM Registry Key\r\n");
#if QUORVANE_HAVE_SMB
  // The connections it gave up on end once the server goes; the test ends after them.
  silent.reset();
  platform::smb::SmbLink::AwaitClosed(std::chrono::seconds(60));
#endif

  // The registry lets a plain user in, the administrative share does not.
  const auto user = check({"GOODPC"}, SmbPeer::kUser, good.password());
  EXPECT_EQ(user.exitCode, 1) << user.err;
  EXPECT_EQ(user.out, std::string(kHeader) + "PEERNET,GOODPC,1,Unknown,Failed to Connect to ADMIN$ Share\r\n");

  const auto wrong = check({"GOODPC"}, SmbPeer::kAdmin, "not-the-password");
  EXPECT_EQ(wrong.exitCode, 1) << wrong.err;
  EXPECT_EQ(wrong.out, std::string(kHeader) + "PEERNET,GOODPC,1,Unknown,Failed to Connect to HKLM Registry Key\r\n");
}

}  // namespace
