// The workspace opens the network both front ends work on: a lab folder, offline Windows
// installations or real machines over SMB, each failure with its one text; and the
// desktop program's choice between them as it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/DesktopNetwork.h"
#include "app/Workspace.h"
#include "base/ScriptedDialogs.h"
#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/hive/HiveBuilder.h"
#include "support/MemoryUserRegistry.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"

namespace {

namespace fs = std::filesystem;
using app::NetworkChoice;
using testsupport::WriteFile;

constexpr char kLabJson[] = R"({"name": "Branch office", "machines": [{"name": "PC1", "domain": "LAB"},
                                {"name": "PC2", "domain": "LAB", "hidden": true}]})";
constexpr char kSettingsKey[] = "Software\\Quorvane\\Settings";

void SetValue(platform::MemoryRegistry& store, const std::string& path, const platform::RegValue& value) {
  platform::RegKey key;
  ASSERT_EQ(platform::CreateKey(store.Root(), path, key), platform::kErrorSuccess);
  ASSERT_EQ(key->SetValue(value), platform::kErrorSuccess);
}

// The least a folder needs to be a Windows installation: the computer OFFPC.
fs::path Installation(const fs::path& root) {
  platform::MemoryRegistry system;
  SetValue(system, "Select", platform::MakeDwordValue("Current", 1));
  SetValue(system, "ControlSet001\\Control\\ComputerName\\ComputerName",
           platform::MakeStringValue("ComputerName", "OFFPC"));
  fs::create_directories(root / "Windows" / "System32" / "config");
  platform::BuildHive(system.Root(), root / "Windows" / "System32" / "config" / "SYSTEM");
  platform::MemoryRegistry software;
  SetValue(software, "Microsoft\\Windows NT\\CurrentVersion", platform::MakeStringValue("CurrentVersion", "6.3"));
  platform::BuildHive(software.Root(), root / "Windows" / "System32" / "config" / "SOFTWARE");
  return root;
}

app::SmbChoice Smb(std::string machines, std::optional<fs::path> file = std::nullopt) {
  app::SmbChoice smb;
  smb.domain = "CORP";
  smb.user = "auditor";
  smb.machines = std::move(machines);
  smb.machinesFile = std::move(file);
  return smb;
}

TEST(WorkspaceThreads, OpensEachNetworkOrSaysWhyNot) {
  testsupport::TempDir dir;
  WriteFile(dir / "lab" / "lab.json", kLabJson);
  WriteFile(dir / "bad" / "lab.json", "{bad");
  fs::create_directories(dir / "photos");
  Installation(dir / "disk");
  WriteFile(dir / "machines.txt", "CORP\\PC-01\nCORP\\two words\n");
  const std::string lab = (dir / "lab").string();
  const std::string missing = (dir / "nowhere").string();
  const std::string smbOpened =
#if QUORVANE_HAVE_SMB
      "";
#else
      app::kNoSmbBackend;
#endif
  const struct {
    const char* name;
    NetworkChoice choice;
    std::string error;   // empty: it opens
    std::string status;  // what the status bar says then
  } cases[] = {
      {"a lab", NetworkChoice::Lab({lab}), "", "Simulated network: Branch office (" + lab + ")"},
      {"the demo lab", NetworkChoice::Lab({testsupport::DemoLabDir(), true}), "",
       "Demo network (simulated): Quorvane demo network"},
      {"a missing lab", NetworkChoice::Lab({missing}),
       "cannot use the lab: " + missing + "/lab.json: no such lab folder", ""},
      {"a lab.json that is no JSON", NetworkChoice::Lab({dir / "bad"}),
       "cannot use the lab: " + (dir / "bad" / "lab.json").string() +
           ": not valid JSON: parse error at line 1, column 2: syntax error while parsing object key - invalid "
           "literal; last read: '{b'; expected string literal",
       ""},
      // Folders that are no Windows installation are refused one by one, not the network.
      {"offline folders", NetworkChoice::Offline({dir / "disk", dir / "photos"}), "", "Offline Windows installations"},
      {"a missing smb machine list", NetworkChoice::Smb(Smb("", dir / "none.txt")),
       (dir / "none.txt").string() + ": the file does not exist", ""},
      {"a wrong entry in the list's file", NetworkChoice::Smb(Smb("", dir / "machines.txt")),
       (dir / "machines.txt").string() + ": line 2: 'CORP\\two words': not a machine name", ""},
      {"a wrong entry in the settings' list", NetworkChoice::Smb(Smb("CORP\\PC-01; CORP\\two words")),
       "the machine list of the Network settings: line 2: 'CORP\\two words': not a machine name", ""},
      {"real machines", NetworkChoice::Smb(Smb("CORP\\PC-01; CORP\\10.0.0.1-10.0.0.9")), smbOpened,
       smbOpened.empty() ? "Real Windows network (SMB) as CORP\\auditor: 1 machine, 1 address range" : ""},
  };
  for (const auto& c : cases) {
    try {
      const auto workspace = testsupport::OpenTestWorkspace(c.choice);
      EXPECT_EQ(c.error, "") << c.name << ": opened";
      EXPECT_EQ(workspace->StatusText(), c.status) << c.name;
    } catch (const app::WorkspaceError& e) {
      EXPECT_EQ(e.what(), c.error) << c.name;
    }
  }
}

TEST(WorkspaceTest, WhatANetworkHolds) {
  testsupport::TempDir dir;
  WriteFile(dir / "lab" / "lab.json", kLabJson);
  const auto lab = testsupport::OpenTestWorkspace(NetworkChoice::Lab({dir / "lab"}));
  ASSERT_EQ(lab->EnumeratedMachines().size(), 1u);  // not the hidden one
  EXPECT_EQ(lab->EnumeratedMachines()[0].machineName, "PC1");
  EXPECT_EQ(lab->EnumeratedMachines()[0].domainName, "LAB");

  fs::create_directories(dir / "photos");
  const fs::path disk = Installation(dir / "disk");
  const auto offline = testsupport::OpenTestWorkspace(NetworkChoice::Offline({disk, dir / "photos"}));
  ASSERT_EQ(offline->Installations().size(), 1u);
  EXPECT_EQ(offline->Installations()[0].name, "OFFPC");
  EXPECT_EQ(offline->Installations()[0].domain, "WORKGROUP");
  ASSERT_EQ(offline->Refused().size(), 1u);
  const std::string notWindows =
      (dir / "photos").string() + ": not a Windows installation: no Windows\\System32\\config\\SYSTEM";
  EXPECT_EQ(offline->Refused()[0].second, notWindows);

  EXPECT_EQ(testsupport::OpenTestWorkspace(NetworkChoice::Offline({disk}))->OnlyInstallation().name, "OFFPC");
  const auto photos = testsupport::OpenTestWorkspace(NetworkChoice::Offline({dir / "photos"}));
  try {
    photos->OnlyInstallation();
    ADD_FAILURE() << "a folder of photos as an installation";
  } catch (const app::WorkspaceError& e) {
    EXPECT_EQ(e.what(), notWindows);
  }
}

// The desktop program: smb when the settings choose it and no --lab is given; smb that
// cannot be used is said and the lab opened instead; a lab that cannot be used is said and
// nothing opened.
TEST(WorkspaceTest, TheDesktopProgramsNetwork) {
  testsupport::TempDir dir;
  WriteFile(dir / "lab" / "lab.json", kLabJson);
  const struct {
    const char* name;
    const char* network;   // the setting "Network"
    const char* machines;  // "SmbMachines"
    std::optional<fs::path> labArgument;
    std::string labSetting;  // "LabFolder"
    std::string status;      // empty: nothing opened
    std::string error;       // the error shown, if any
  } cases[] = {
      {"the lab the settings name", "lab", "", std::nullopt, (dir / "lab").string(),
       "Simulated network: Branch office (" + (dir / "lab").string() + ")", ""},
      {"the demo lab", "lab", "", std::nullopt, "", "Demo network (simulated): Quorvane demo network", ""},
      {"--lab before the settings", "smb", "CORP\\PC-01", dir / "lab", "",
       "Simulated network: Branch office (" + (dir / "lab").string() + ")", ""},
      {"a wrong smb list falls back to the lab", "smb", "CORP\\two words", std::nullopt, "",
       "Demo network (simulated): Quorvane demo network",
       "The network cannot be used:\rthe machine list of the Network settings: line 1: 'CORP\\two words': not a "
       "machine name\rThe program works on the lab; the Network settings can put it right."},
      {"a lab that cannot be used", "lab", "", dir / "nowhere", "", "",
       "The network cannot be used:\rcannot use the lab: " + (dir / "nowhere").string() +
           "/lab.json: no such lab folder"},
  };
  for (const auto& c : cases) {
    auto store = std::make_shared<testsupport::MemoryUserRegistry>();
    store->Put(kSettingsKey, "Network", c.network);
    store->Put(kSettingsKey, "SmbMachines", c.machines);
    store->Put(kSettingsKey, "LabFolder", c.labSetting);
    base::ScriptedDialogs dialogs;
    const auto workspace = app::OpenDesktopWorkspace({c.labArgument, testsupport::DemoLabDir()}, dialogs, nullptr,
                                                     app::WorkspaceOptions{nullptr, store});
    EXPECT_EQ(workspace ? workspace->StatusText() : "", c.status) << c.name;
    const auto shown = dialogs.Shown();
    EXPECT_EQ(shown.empty() ? "" : shown.back().message, c.error) << c.name;
  }
}

}  // namespace
