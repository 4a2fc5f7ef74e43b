// quorvane-cli scan --smb against a real Samba server: each scanner finds the same rows as
// over a lab whose machine holds the same registry, and a refused account finds nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "cli/Command.h"
#include "support/SmbPeer.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ReadFile;
using testsupport::SmbPeer;
using testsupport::WriteFile;

// Keys of the demo lab's machines with a Digital Product ID, known licence names and
// library entries; none lies in HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion, whose
// values Samba makes up itself.
std::string Registry() {
  const auto demo = testsupport::DemoLabDir();
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (const char* file : {"licences-workstation.reg", "apps-office2010.reg"}) {
    const std::string body = ReadFile(demo / "shared" / file);
    text += body.substr(body.find('\n') + 1) + "\r\n";
  }
  const std::string win7 = ReadFile(demo / "PC-WIN7" / "HKLM.reg");
  const size_t office = win7.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\14.0\\Registration");
  EXPECT_NE(office, std::string::npos);
  text += win7.substr(office, win7.find("\n[", office) - office);
  return text + "\r\n\r\n";  // net registry import loses the last value without a blank line
}

testsupport::ProcessResult RunWithInput(const cli::Args& args, const std::string& input) {
  std::ostringstream out, err;
  std::istringstream in(input);
  cli::Io io{out, err, false, &in, false};
  const int code = cli::RunCli(args, io);
  return {code, out.str(), err.str()};
}

class ScanSmbTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !QUORVANE_HAVE_SMB
    GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
#endif
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = saved;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    peer_.emplace(SmbPeer::Address(0), "VENDORPC", Registry());
    std::string problem;
    ASSERT_TRUE(peer_->Start(problem)) << problem;
  }
  void TearDown() override {
    if (savedConfigHome_)
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  std::string Lab() {
    WriteFile(dir_ / "lab" / "VENDORPC.reg", Registry());
    WriteFile(dir_ / "lab" / "lab.json", R"({
      "local": { "computer": "ADMIN-WS", "domain": "PEERNET", "user": "auditor" },
      "domains": { "PEERNET": {} },
      "machines": [
        { "name": "VENDORPC", "domain": "PEERNET", "ip": "10.9.0.1", "ping": true,
          "registry": { "files": ["VENDORPC.reg"] }, "services": { "RemoteRegistry": "running" } }
      ]
    })");
    return (dir_ / "lab").string();
  }

  static cli::Args Scan(const std::string& scanner, std::initializer_list<std::string> backend) {
    cli::Args args{"scan", "--start-delay", "0", "--threads", "1", "--no-ping", "--machine", "VENDORPC@PEERNET",
                   "--scanner", scanner, "--format", "csv"};
    if (scanner == "library")
      args.insert(args.end(), {"--library-dir", (testsupport::DemoLabDir() / "library").string()});
    args.insert(args.end(), backend);
    return args;
  }

  cli::Args Smb(const std::string& scanner) const {
    return Scan(scanner, {"--smb", "--user", "qadmin", "--address", "VENDORPC=" + peer_->address()});
  }

  testsupport::TempDir dir_;
  std::optional<SmbPeer> peer_;
  std::optional<std::string> savedConfigHome_;
};

TEST_F(ScanSmbTest, EachScannerFindsTheRowsOfTheSameRegistryInALab) {
  const std::string lab = Lab();
  for (const std::string scanner : {"auto", "known", "library"}) {
    SCOPED_TRACE(scanner);
    // The pre-checks that --smb does not run yet are left out of the lab's scan too.
    const auto inLab = RunWithInput(Scan(scanner, {"--lab", lab, "--no-check-admin", "--no-check-rrs", "--no-start-rrs",
                                                   "--no-alt-credentials", "--no-domain-check"}),
                                    "");
    const auto overSmb = RunWithInput(Smb(scanner), peer_->password() + "\n");
    EXPECT_EQ(overSmb.exitCode, inLab.exitCode) << overSmb.err;
    EXPECT_EQ(overSmb.out, inLab.out);
    EXPECT_NE(inLab.out.find("\r\n"), inLab.out.rfind("\r\n")) << "no rows to compare:\n" << inLab.out;
  }
}

TEST_F(ScanSmbTest, AMachineThatRefusesTheAccountGivesNoRowsFound) {
  // Without the administrator pre-check (not served over --smb yet) the scanner itself
  // meets the refused connection: each rule reports nothing found, and no value leaks in.
  const auto result = RunWithInput(Smb("known"), "not-the-password\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("Successfull"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("CDS-4471"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("No Known License Names Found for Rule 1 (HKEY_LOCAL_MACHINE)"), std::string::npos)
      << result.out;
}

}  // namespace
