// quorvane-cli scan --smb's pre-checks against real Samba servers: each outcome a server
// can give (every check passed, a service the account may not see, a refused password, a
// domain's machine refused to a computer in no domain) gives the same rows and failed
// computers as the same case in a lab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/InProcessCli.h"
#include "support/SmbPeer.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ReadFile;
using testsupport::SmbPeer;
using testsupport::WriteFile;

constexpr const char* kDomainController = "server role = classic primary domain controller\ndomain logons = yes\n";

// Known licence names the scan finds when it gets that far, and the Windows version that
// the Remote Registry check reads first.
std::string Registry() {
  const std::string body = ReadFile(testsupport::DemoLabDir() / "shared" / "licences-workstation.reg");
  return "Windows Registry Editor Version 5.00\r\n\r\n" + body.substr(body.find('\n') + 1) +
         "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
         "\"SystemRoot\"=\"C:\\\\Windows\"\r\n\"CurrentVersion\"=\"6.1\"\r\n\r\n";
}

using testsupport::RunCliWithInput;

const std::vector<std::string> kPreChecks = {"check-admin", "check-rrs", "start-rrs", "domain-check"};

struct Case {
  const char* what;
  const char* peerGlobals;
  const char* user;
  bool wrongPassword;
  std::vector<std::string> checks;  // the pre-checks on; the others off
  const char* labMachine;           // the lab machine's traits besides its name and registry
  const char* outcome;              // in the output of both
};

class ScanSmbPreCheckThreads : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
#if !QUORVANE_HAVE_SMB
    GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
#endif
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = saved;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    if (savedConfigHome_)
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  std::string Lab(const std::string& machineTraits) {
    WriteFile(dir_ / "lab" / "VENDORPC.reg", Registry());
    WriteFile(dir_ / "lab" / "lab.json", R"({
      "local": { "computer": "ADMIN-WS", "domain": "", "user": "auditor" },
      "domains": { "PEERNET": { "sid": "S-1-5-21-1-2-3" } },
      "machines": [
        { "name": "VENDORPC", "ip": "10.9.0.1", "ping": true, "registry": { "files": ["VENDORPC.reg"] }, )" +
                                              machineTraits + R"( }
      ]
    })");
    return (dir_ / "lab").string();
  }

  cli::Args Scan(const Case& c, const std::string& failed, std::initializer_list<std::string> backend) const {
    cli::Args args{"scan",          "--start-delay", "0",     "--threads", "1",        "--no-ping",
                   "--machine",     "VENDORPC@PEERNET", "--scanner", "known", "--format", "csv",
                   "--failed",      (dir_ / failed).string()};
    args.push_back("--no-alt-credentials");  // none stored here: nothing to compare
    for (const std::string& check : kPreChecks) {
      const bool on = std::find(c.checks.begin(), c.checks.end(), check) != c.checks.end();
      args.push_back((on ? "--" : "--no-") + check);
    }
    args.insert(args.end(), backend);
    return args;
  }

  testsupport::TempDir dir_;
  std::optional<std::string> savedConfigHome_;
};

TEST_P(ScanSmbPreCheckThreads, GivesTheRowsOfTheSameCaseInALab) {
  const Case& c = GetParam();
  SmbPeer peer(SmbPeer::Address(0), "VENDORPC", Registry(), "", c.peerGlobals);
  std::string problem;
  ASSERT_TRUE(peer.Start(problem)) << problem;

  const auto inLab = RunCliWithInput(Scan(c, "lab.csv", {"--lab", Lab(c.labMachine)}), "");
  const auto overSmb = RunCliWithInput(
      Scan(c, "smb.csv", {"--smb", "--user", c.user, "--address", "VENDORPC=" + peer.address()}),
      (c.wrongPassword ? std::string("not-the-password") : peer.password()) + "\n");
  EXPECT_EQ(overSmb.exitCode, inLab.exitCode) << overSmb.err;
  EXPECT_EQ(overSmb.out, inLab.out);
  EXPECT_EQ(ReadFile(dir_ / "smb.csv"), ReadFile(dir_ / "lab.csv"));
  EXPECT_NE(overSmb.out.find(c.outcome), std::string::npos) << overSmb.out;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ScanSmbPreCheckThreads,
    ::testing::Values(
        Case{"EveryCheckPasses", "", SmbPeer::kAdmin, false, kPreChecks,
             R"("domain": "PEERNET", "domain_member": false, "services": { "RemoteRegistry": "running" })", "Successfull"},
        // Samba lets only administrators at its service manager; Windows does the same. The
        // refusal says nothing about the service: the registry, which answers, is scanned.
        Case{"AServiceTheUserMayNotSeeLeavesItToTheRegistry", "", SmbPeer::kUser, false, {"check-rrs", "start-rrs"},
             R"("domain": "PEERNET", "domain_member": false, "services": { "RemoteRegistry": "denied" })",
             "Scan Known License Names Successfull (HKEY_LOCAL_MACHINE)"},
        Case{"ARefusedPasswordFailsTheAdministratorCheck", "", SmbPeer::kAdmin, true, {"check-admin"},
             R"("domain": "PEERNET", "domain_member": false, "services": { "RemoteRegistry": "running" }, "faults": { "registry_connect": 1326 })",
             "Failed to Connect to Remote Registry Service"},
        Case{"ARefusedPasswordLeavesTheServiceUnknown", "", SmbPeer::kAdmin, true, {"check-rrs", "check-admin"},
             R"("domain": "PEERNET", "domain_member": false, "services": { "RemoteRegistry": "running" }, "faults": { "registry_connect": 1326 })",
             "Failed to Connect to Remote Registry Service"},
        // A domain query that fails counts as no domain member: the scanner meets the refusal.
        Case{"ARefusedPasswordPassesTheDomainCheck", "", SmbPeer::kAdmin, true, {"domain-check"},
             R"("domain": "PEERNET", "domain_member": false, "faults": { "lsa": 1326, "registry_connect": 1326 })",
             "No Known License Names Found for Rule 1 (HKEY_LOCAL_MACHINE)"},
        Case{"ADomainsMachineIsRefusedToAComputerInNoDomain", kDomainController, SmbPeer::kAdmin, false,
             {"domain-check", "check-admin", "check-rrs"},
             R"("domain": "PEERNET", "domain_member": true, "services": { "RemoteRegistry": "running" })",
             "Failed to assign privileges to a machine that is part of a domain"},
        Case{"AWorkgroupMachinePassesTheDomainCheck", "", SmbPeer::kAdmin, false, {"domain-check"},
             R"("domain": "PEERNET", "domain_member": false)", "Successfull"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

}  // namespace
