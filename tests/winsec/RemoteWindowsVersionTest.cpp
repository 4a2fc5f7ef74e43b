#include <string>
#include <vector>

#include "LabFixture.h"
#include "base/LastError.h"
#include "platform/Registry.h"
#include "registry/RegistryContext.h"
#include "registry/RegistryVOZ.h"
#include "winsec/RemoteWindowsVersion.h"

namespace {

using nlohmann::json;
class RemoteWindowsVersionTest : public winsectest::LabFixture {
 protected:
  registry::RegistryContext context() const { return registry::RegistryContext(net()); }
};

struct VersionCase {
  const char* valueLine;  // the "CurrentVersion" line of the .reg file
  unsigned major;
  unsigned minor;
  int code;
};

const VersionCase kVersions[] = {
    {"\"CurrentVersion\"=\"3.51\"", 3, 51, winsec::kWindowsNT3},
    {"\"CurrentVersion\"=\"3.1\"", 3, 1, winsec::kWindowsNT3},
    {"\"CurrentVersion\"=\"4.0\"", 4, 0, winsec::kWindowsNT4},
    {"\"CurrentVersion\"=\"4\"", 4, 0, winsec::kWindowsNT4},  // a missing minor is 0
    {"\"CurrentVersion\"=\"5.0\"", 5, 0, winsec::kWindows2000},
    {"\"CurrentVersion\"=\"5.1\"", 5, 1, winsec::kWindowsXP},
    {"\"CurrentVersion\"=\"5.2\"", 5, 2, winsec::kWindows2003},
    {"\"CurrentVersion\"=\"6.0\"", 6, 0, winsec::kWindowsVista},
    {"\"CurrentVersion\"=\"6.1\"", 6, 1, winsec::kWindows7},
    {"\"CurrentVersion\"=\"6.2\"", 6, 2, winsec::kWindowsUnknown},  // Windows 8: no code of its own
    {"\"CurrentVersion\"=\"6.3\"", 6, 3, winsec::kWindowsUnknown},
    {"\"CurrentVersion\"=\"10.0\"", 10, 0, winsec::kWindowsUnknown},
    {"\"CurrentVersion\"=\"5.x\"", 5, 0, winsec::kWindows2000},     // a part that is no number is 0
    {"\"CurrentVersion\"=\"x.1\"", 0, 1, winsec::kWindowsUnknown},
    {"\"CurrentVersion\"=\"6.1.7601\"", 6, 0, winsec::kWindowsVista},  // split at the first dot only
    {"\"CurrentVersion\"=\" 6.1\"", 0, 1, winsec::kWindowsUnknown},
    {"\"CurrentVersion\"=\"\"", 0, 0, winsec::kWindowsUnknown},
    {"\"CurrentVersion\"=dword:00000006", 0, 0, winsec::kWindowsUnknown},  // not a string
    {"\"CurrentBuildNumber\"=\"7601\"", 0, 0, winsec::kWindowsUnknown},   // no value at all
};

TEST_F(RemoteWindowsVersionTest, CodesFromTheCurrentVersionValue) {
  json machines = json::array();
  std::map<std::string, std::string> files;
  for (size_t i = 0; i < std::size(kVersions); ++i) {
    const std::string name = "PC" + std::to_string(i);
    files[name + "/HKLM.reg"] = CurrentVersionReg(kVersions[i].valueLine);
    machines.push_back({{"name", name}, {"domain", "WORKGROUP"}, {"registry", {{"files", {name + "/HKLM.reg"}}}}});
  }
  Load({{"machines", machines}}, files);

  for (size_t i = 0; i < std::size(kVersions); ++i) {
    const VersionCase& c = kVersions[i];
    const std::string name = "PC" + std::to_string(i);
    int code = 99;
    ASSERT_TRUE(winsec::RemoteWindowsVersion(context(), name, code)) << c.valueLine;
    EXPECT_EQ(code, c.code) << c.valueLine;
    registry::WindowsVersion version;
    ASSERT_TRUE(winsec::ReadRemoteWindowsVersion(context(), name, version)) << c.valueLine;
    EXPECT_EQ(version.major, c.major) << c.valueLine;
    EXPECT_EQ(version.minor, c.minor) << c.valueLine;
  }
}

TEST_F(RemoteWindowsVersionTest, ReadsOnAConnectedRootAndLeavesItOpen) {
  Load({{"machines", json::array({{{"name", "PC01"}, {"domain", "WORKGROUP"},
                                   {"registry", {{"files", {"PC01/HKLM.reg"}}}}}})}},
       {{"PC01/HKLM.reg", CurrentVersionReg("\"CurrentVersion\"=\"5.1\"")}});
  platform::Registry& registry = *net().registry;
  platform::HKey root;
  ASSERT_EQ(registry.ConnectRegistry("\\\\PC01", platform::kHkeyLocalMachine, root), 0u);
  int code = 0;
  ASSERT_TRUE(winsec::RemoteWindowsVersion(context(), root, code));
  EXPECT_EQ(code, winsec::kWindowsXP);
  platform::HKey key;
  EXPECT_EQ(registry.OpenKey(root, registry::kWindowsNtCurrentVersionKey, platform::kKeyRead, key), 0u);
  registry.CloseKey(key);
  EXPECT_EQ(registry.CloseKey(root), 0u);
}

TEST_F(RemoteWindowsVersionTest, LocalNamesReadTheLocalRegistryAndFailuresAreRecorded) {
  Load({{"local", {{"computer", "ADMIN-WS"}}},
        {"machines", json::array({
                         {{"name", "ADMIN-WS"}, {"domain", "WORKGROUP"},
                          {"registry", {{"files", {"local.reg"}}}}},
                         {{"name", "DENIED"}, {"domain", "WORKGROUP"},
                          {"registry", {{"files", {"local.reg"}}, {"access", "denied"}}}},
                         {{"name", "EMPTY"}, {"domain", "WORKGROUP"}},
                     })}},
       {{"local.reg", CurrentVersionReg("\"CurrentVersion\"=\"6.0\"")}});
  for (const char* name : {"", "ADMIN-WS", "admin-ws", "\\\\ADMIN-WS"}) {
    int code = 0;
    ASSERT_TRUE(winsec::RemoteWindowsVersion(context(), name, code)) << name;
    EXPECT_EQ(code, winsec::kWindowsVista) << name;
  }
  struct Failure {
    const char* machine;
    platform::WinError code;
  };
  for (const Failure& f :
       {Failure{"DENIED", platform::kErrorAccessDenied}, Failure{"EMPTY", base::kErrorRegistryKeyUnreadable}}) {
    base::StoreLastError(0, "");
    int code = 99;
    EXPECT_FALSE(winsec::RemoteWindowsVersion(context(), f.machine, code)) << f.machine;
    EXPECT_EQ(code, winsec::kWindowsUnknown) << f.machine;
    EXPECT_EQ(base::LastErrorCode(), f.code) << f.machine;
  }
}

}  // namespace
