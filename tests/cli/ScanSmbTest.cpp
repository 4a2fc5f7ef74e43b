// Scans over real Samba servers, each holding a whole demo lab machine's registry, against a
// lab of the same registries: every scanner finds the same rows with one thread or two; a
// server stopped during the scan, a refused account and a wrong password give the rows the
// lab gives for the same fault. The rows hold no address, so nothing differs between the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainController.h"
#include "app/NetworkScanServices.h"
#include "app/ScanJobKind.h"
#include "app/Workspace.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "cli/Command.h"
#include "cli/InProcessCli.h"
#include "platform/Registry.h"
#include "platform/lab/LabNetwork.h"
#include "queue/MachineQueue.h"
#include "support/SmbPeer.h"
#include "support/TestSupport.h"
#include "support/TestWorkspace.h"
#include "support/Wait.h"
#if QUORVANE_HAVE_SMB
#include "platform/smb/SmbNetwork.h"
#endif

namespace {

using testsupport::ReadFile;
using testsupport::SmbPeer;
using testsupport::WriteFile;

constexpr const char* kMachines[] = {"PC-WIN7", "PC-WIN10", "PC-VISTA"};
constexpr size_t kMachineCount = std::size(kMachines);
constexpr char kDomain[] = "PEERNET";  // the servers' workgroup

// A demo lab machine's whole registry: its .reg files, in the lab's order, as one file.
std::string MachineRegistry(const std::string& machine) {
  const auto demo = testsupport::DemoLabDir();
  const auto lab = nlohmann::json::parse(ReadFile(demo / "lab.json"));
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (const auto& entry : lab["machines"]) {
    if (entry.value("name", "") != machine) continue;
    for (const auto& file : entry["registry"]["files"]) {
      const std::string body = ReadFile(demo / file.get<std::string>());
      text += body.substr(body.find('\n') + 1) + "\r\n";
    }
  }
  return text + "\r\n\r\n";  // net registry import loses the last value without a blank line
}

// Samba lists subkeys in the order they were made, Windows and the lab by name, so the
// same registry gives the same rows in another order: compared as sorted lines.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> SortedRows(const tables::DataTable& table) {
  std::vector<std::string> rows;
  for (const tables::Row& row : table.Rows()) {
    std::string text;
    for (size_t field = 1; field < table.FieldCount(); ++field) (text += row.Text(field)) += "|";  // after the ID
    rows.push_back(text);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A reg query /s listing as its keys (in capitals: a key keeps the case it was made with,
// and Samba makes some the lab's files name otherwise), each with its sorted value lines.
std::map<std::string, std::vector<std::string>> ListedKeys(const std::string& listing) {
  std::map<std::string, std::vector<std::string>> keys;
  std::vector<std::string>* values = nullptr;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("HKEY_")) {
      std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
      values = &keys[line];
    } else if (!line.empty() && values) {
      values->push_back(line);
    }
  }
  for (auto& [key, lines] : keys) std::sort(lines.begin(), lines.end());
  return keys;
}

using testsupport::RunCliWithInput;

// A registry in front of another that calls `hook` once, before the call that follows the
// first `calls` calls counted from the first connection to `machine` to the first
// connection to another machine. With one thread those are that machine's scan's calls.
class HookedRegistry : public platform::Registry {
 public:
  HookedRegistry(std::shared_ptr<platform::Registry> inner, std::string machine, int calls, std::function<void()> hook)
      : inner_(std::move(inner)), machine_(std::move(machine)), calls_(calls), hook_(std::move(hook)) {}

  platform::WinError ConnectRegistry(std::string_view machine, platform::HKey root, platform::HKey& result,
                                     platform::CallTimeout timeout) override {
    if (machine.ends_with(machine_)) {
      counting_ = !ended_;
      if (counting_) connectsAt_.push_back(counted_);
    } else if (counting_) {
      counting_ = false;
      ended_ = true;
    }
    Count();
    return inner_->ConnectRegistry(machine, root, result, timeout);
  }
  platform::WinError OpenKey(platform::HKey parent, std::string_view subKey, platform::RegSam access,
                             platform::HKey& result) override {
    Count();
    return inner_->OpenKey(parent, subKey, access, result);
  }
  platform::WinError CreateKey(platform::HKey parent, std::string_view subKey, platform::RegSam access,
                               std::span<const uint8_t> securityDescriptor, platform::HKey& result,
                               bool* created) override {
    Count();
    return inner_->CreateKey(parent, subKey, access, securityDescriptor, result, created);
  }
  platform::WinError DeleteKey(platform::HKey parent, std::string_view subKey) override {
    Count();
    return inner_->DeleteKey(parent, subKey);
  }
  platform::WinError CloseKey(platform::HKey key) override { return inner_->CloseKey(key); }
  platform::WinError EnumKey(platform::HKey key, uint32_t index, std::string& name) override {
    Count();
    return inner_->EnumKey(key, index, name);
  }
  platform::WinError EnumValue(platform::HKey key, uint32_t index, platform::RegValue& value) override {
    Count();
    return inner_->EnumValue(key, index, value);
  }
  platform::WinError EnumValueName(platform::HKey key, uint32_t index, std::string& name) override {
    Count();
    return inner_->EnumValueName(key, index, name);
  }
  platform::WinError QueryInfoKey(platform::HKey key, platform::RegKeyInfo& info) override {
    Count();
    return inner_->QueryInfoKey(key, info);
  }
  platform::WinError QueryValue(platform::HKey key, std::string_view valueName, platform::RegData& data) override {
    Count();
    return inner_->QueryValue(key, valueName, data);
  }
  platform::WinError SetValue(platform::HKey key, std::string_view valueName, const platform::RegData& data) override {
    Count();
    return inner_->SetValue(key, valueName, data);
  }
  std::string ComputerName() const override { return inner_->ComputerName(); }

  // The calls counted so far, and how many had been counted at each connection to the
  // machine. Only for a scan that has ended.
  int Counted() const { return counted_; }
  const std::vector<int>& ConnectsAt() const { return connectsAt_; }

 private:
  void Count() {
    if (counting_ && counted_++ == calls_) hook_();
  }

  const std::shared_ptr<platform::Registry> inner_;
  const std::string machine_;
  const int calls_;
  const std::function<void()> hook_;
  std::atomic<bool> counting_ = false;
  std::atomic<bool> ended_ = false;
  std::atomic<int> counted_ = 0;
  std::vector<int> connectsAt_;  // by the scan's one thread
};

struct ScanTables {
  std::vector<std::string> results;
  std::vector<std::string> failed;
};

// A scanner over every machine, one at a time, as the program runs it; of the pre-checks
// only the administrator check (a registry connection) when `checkAdmin`. The known
// license names scanner has its three rules on HKEY_LOCAL_MACHINE, the library scanner
// the demo lab's library.
ScanTables ScanEveryMachine(const platform::Network& network, bool checkAdmin,
                            app::ScanJobKind kind = app::ScanJobKind::DigitalProductIdViaScanner) {
  app::Settings settings;
  settings.MultiThreads = 1;
  settings.ScanStartDelayMin = settings.ScanStartDelayMax = 0;
  settings.AlwaysPing = settings.CheckForRRSRunning = settings.StartRegistryService = false;
  settings.UseAltCredentials = settings.EnableWorkDomainCheck = false;
  settings.CheckForAdminPrivilege = checkAdmin;
  const auto workspace = testsupport::WorkspaceOver(network);
  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  app::ScannerOptions options;
  options.knownLicenseNamesRules = [] {
    scan::KnownLicenseNamesRules rules;
    rules.scanCurrentUser = false;
    for (auto& rule : rules.rules) rule.scan = true;
    return std::optional(rules);
  };
  options.libraryFolder = testsupport::DemoLabDir() / "library";
  const auto program = workspace->MakeController(ui, dialogs, app::SettingsInForce::Of(settings), std::move(options));
  app::MainController& controller = *program;
  controller.Job().SetEndPause(std::chrono::milliseconds::zero());
  queue::AddComputersRequest request;
  request.domain = kDomain;
  for (const char* machine : kMachines) request.names += std::string(machine) + "\n";
  controller.Queue().AddComputers(request);
  EXPECT_TRUE(controller.StartScan(kind));
  EXPECT_TRUE(testsupport::PumpUntil(ui, [&] { return !controller.Job().Running(); }, "the scan to end"));
  ui.PumpPending();
  return {SortedRows(controller.StatusQueue()), SortedRows(controller.FailedComputers())};
}

class ScanSmbThreads : public ::testing::Test {
 protected:
  // The servers start once for every case; a case that stops one marks it for the next.
  static std::array<std::unique_ptr<SmbPeer>, kMachineCount> peers_;
  static std::array<bool, kMachineCount> stopped_;

  static void TearDownTestSuite() {
    for (auto& peer : peers_) peer.reset();
  }

  void SetUp() override {
#if !QUORVANE_HAVE_SMB
    GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
#endif
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = saved;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    StartStoppedServers();
  }
  void TearDown() override {
    if (savedConfigHome_)
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  static void StartStoppedServers() {
    // One password on every server, as for a domain account that administers them all.
    if (!peers_[0]) setenv("QUORVANE_PEER_PASSWORD", ("Scan-" + std::to_string(std::random_device()())).c_str(), 1);
    for (size_t i = 0; i < kMachineCount; ++i) {
      std::string problem;
      if (!peers_[i]) {
        peers_[i] = std::make_unique<SmbPeer>(SmbPeer::Address(static_cast<int>(i)), kMachines[i],
                                              MachineRegistry(kMachines[i]));
        peers_[i]->AdminsOnly();
        stopped_[i] = true;
      }
      if (stopped_[i]) {
        ASSERT_TRUE(peers_[i]->Start(problem)) << problem;
      }
      stopped_[i] = false;
    }
    unsetenv("QUORVANE_PEER_PASSWORD");
  }

  // A lab of the same machines and registries, with one machine's registry access or faults.
  struct Fault {
    std::string machine;
    std::string access = "ok";
    nlohmann::json faults = nlohmann::json::object();
  };
  std::string Lab(const std::vector<Fault>& changes = {}) {
    nlohmann::json machines = nlohmann::json::array();
    for (size_t i = 0; i < kMachineCount; ++i) {
      const std::string name = kMachines[i];
      WriteFile(dir_ / "lab" / (name + ".reg"), MachineRegistry(name));
      nlohmann::json machine = {{"name", name},
                                {"domain", kDomain},
                                {"ip", "10.9.0." + std::to_string(i + 1)},
                                {"ping", true},
                                {"registry", {{"files", {name + ".reg"}}}},
                                {"services", {{"RemoteRegistry", "running"}}}};
      for (const Fault& change : changes) {
        if (change.machine != name) continue;
        machine["registry"]["access"] = change.access;
        machine["faults"] = change.faults;
      }
      machines.push_back(std::move(machine));
    }
    const nlohmann::json lab = {{"local", {{"computer", "ADMIN-WS"}, {"domain", kDomain}, {"user", "auditor"}}},
                                {"domains", {{kDomain, nlohmann::json::object()}}},
                                {"machines", machines}};
    WriteFile(dir_ / "lab" / "lab.json", lab.dump());
    return (dir_ / "lab").string();
  }

  static cli::Args Scan(const std::string& scanner, int threads, std::initializer_list<std::string> backend) {
    // No pre-check but the scanners themselves (ScanSmbPreCheckThreads has the pre-checks).
    cli::Args args{"scan",           "--start-delay",  "0",
                   "--threads",      std::to_string(threads), "--no-ping",
                   "--no-check-admin", "--no-check-rrs", "--no-start-rrs",
                   "--no-alt-credentials", "--no-domain-check", "--scanner",
                   scanner,          "--format",       "csv"};
    for (const char* machine : kMachines) args.insert(args.end(), {"--machine", std::string(machine) + "@" + kDomain});
    if (scanner == "library")
      args.insert(args.end(), {"--library-dir", (testsupport::DemoLabDir() / "library").string()});
    args.insert(args.end(), backend);
    return args;
  }

  static cli::Args InLab(const std::string& scanner, const std::string& lab) {
    return Scan(scanner, 1, {"--lab", lab});
  }

  static cli::Args OverSmb(const std::string& scanner, int threads, const std::string& user) {
    cli::Args args = Scan(scanner, threads, {"--smb", "--user", user});
    for (size_t i = 0; i < kMachineCount; ++i)
      args.insert(args.end(), {"--address", std::string(kMachines[i]) + "=" + peers_[i]->address()});
    return args;
  }

#if QUORVANE_HAVE_SMB
  static platform::smb::SmbNetwork SmbNetwork(const std::string& user) {
    platform::smb::SmbOptions options;
    options.defaultLogin = {"", user, peers_[0]->password()};
    for (size_t i = 0; i < kMachineCount; ++i) options.addresses[kMachines[i]] = peers_[i]->address();
    return platform::smb::MakeSmbNetwork(options, {"ADMIN-WS", kDomain, "auditor"});
  }
#endif

  testsupport::TempDir dir_;
  std::optional<std::string> savedConfigHome_;
};

std::array<std::unique_ptr<SmbPeer>, kMachineCount> ScanSmbThreads::peers_;
std::array<bool, kMachineCount> ScanSmbThreads::stopped_;

TEST_F(ScanSmbThreads, EachScannerFindsTheRowsOfTheSameRegistriesInALabWithOneThreadOrTwo) {
  const std::string lab = Lab();
  for (const std::string scanner : {"auto", "known", "library"}) {
    const auto inLab = RunCliWithInput(InLab(scanner, lab), "");
    ASSERT_EQ(inLab.exitCode, 0) << inLab.err;
    for (const int threads : {1, 2}) {
      SCOPED_TRACE(scanner + ", threads " + std::to_string(threads));
      const auto overSmb = RunCliWithInput(OverSmb(scanner, threads, SmbPeer::kAdmin), peers_[0]->password() + "\n");
      EXPECT_EQ(overSmb.exitCode, inLab.exitCode) << overSmb.err;
      EXPECT_EQ(SortedLines(overSmb.out), SortedLines(inLab.out));
    }
  }
  // The Windows keys come from the values stored under Windows NT\CurrentVersion.
  const auto windows = RunCliWithInput(InLab("auto", lab), "").out;
  EXPECT_NE(windows.find("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion,Windows 7 Professional,"),
            std::string::npos)
      << windows;
}

TEST_F(ScanSmbThreads, EveryKeyAndValueOfTheLabMachinesIsServed) {
  // Samba adds keys of its own (printers, performance counters, Winlogon); every key of the
  // lab machine is there with the same values.
  const std::string lab = Lab();
  for (size_t i = 0; i < kMachineCount; ++i) {
    for (const std::string root : {"HKLM", "HKU"}) {
      SCOPED_TRACE(std::string(kMachines[i]) + "\\" + root);
      const auto inLab = RunCliWithInput({"reg", "query", "--lab", lab, "--machine", kMachines[i], root, "/s"}, "");
      const auto overSmb = RunCliWithInput({"reg", "query", "--smb", "--user", SmbPeer::kAdmin, "--address",
                                         std::string(kMachines[i]) + "=" + peers_[i]->address(),
                                         "\\\\" + std::string(kMachines[i]) + "\\" + root, "/s"},
                                        peers_[0]->password() + "\n");
      ASSERT_EQ(inLab.exitCode, 0) << inLab.err;
      ASSERT_EQ(overSmb.exitCode, 0) << overSmb.err;
      const auto served = ListedKeys(overSmb.out);
      const auto held = ListedKeys(inLab.out);
      EXPECT_GT(held.size(), 10u);
      for (const auto& [key, values] : held) {
        const auto found = served.find(key);
        if (found == served.end())
          ADD_FAILURE() << "not served: " << key;
        else
          EXPECT_EQ(found->second, values) << key;
      }
    }
  }
}

TEST_F(ScanSmbThreads, AWrongPasswordFindsNothing) {
  // Without the administrator pre-check the scanner itself meets the refused connection:
  // each rule reports nothing found, and no value leaks in.
  const auto result = RunCliWithInput(OverSmb("known", 1, SmbPeer::kAdmin), "not-the-password\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("Successfull"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("CDS-4471"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("No Known License Names Found for Rule 1 (HKEY_LOCAL_MACHINE)"), std::string::npos)
      << result.out;
}

#if QUORVANE_HAVE_SMB
TEST_F(ScanSmbThreads, ARefusedNonAdministratorGivesTheRowsOfALabThatDeniesAccess) {
  std::vector<Fault> denied;
  for (const char* machine : kMachines) denied.push_back({machine, "denied"});
  const std::string lab = Lab(denied);
  for (const std::string scanner : {"auto", "known"}) {
    SCOPED_TRACE(scanner);
    const auto inLab = RunCliWithInput(InLab(scanner, lab), "");
    const auto overSmb = RunCliWithInput(OverSmb(scanner, 1, SmbPeer::kUser), peers_[0]->password() + "\n");
    EXPECT_EQ(overSmb.exitCode, inLab.exitCode) << overSmb.err;
    EXPECT_EQ(SortedLines(overSmb.out), SortedLines(inLab.out));
  }
  // The administrator check stops at the refusal: a failed computer row for each machine.
  const auto inLab = ScanEveryMachine(platform::lab::LoadLab(lab).network, true);
  const auto overSmb = ScanEveryMachine(SmbNetwork(SmbPeer::kUser).network, true);
  EXPECT_EQ(overSmb.results, inLab.results);
  EXPECT_EQ(overSmb.failed, inLab.failed);
  EXPECT_EQ(inLab.failed.size(), kMachineCount);
}

TEST_F(ScanSmbThreads, AServerStoppedBeforeItsScanFailsItsAdministratorCheckAsAnUnreachableLabMachine) {
  // The second machine's server stops after the first machine's scan, before its own first
  // call; the machine after it is still scanned.
  const auto inLab = ScanEveryMachine(platform::lab::LoadLab(Lab({{kMachines[1], "unreachable"}})).network, true);
  auto smb = SmbNetwork(SmbPeer::kAdmin);
  smb.network.registry = std::make_shared<HookedRegistry>(smb.network.registry, kMachines[1], 0, [] {
    peers_[1]->Stop();
    stopped_[1] = true;
  });
  const auto overSmb = ScanEveryMachine(smb.network, true);
  EXPECT_TRUE(stopped_[1]);
  EXPECT_EQ(overSmb.results, inLab.results);
  EXPECT_EQ(overSmb.failed, inLab.failed);
  EXPECT_EQ(inLab.failed.size(), 1u);
  // The third machine's Windows key is found after the stop.
  EXPECT_TRUE(std::any_of(inLab.results.begin(), inLab.results.end(),
                          [](const std::string& row) { return row.starts_with("PC-VISTA|PEERNET|Scan Digital"); }));
}

// What a scan of every machine left of the second machine, stopped halfway through its
// scan, against the same scan run to its end: the rows found before the stop are rows of
// the whole scan, the machine has one failed computer row with the connection's reason,
// the other machines' rows are those of the whole scan.
void ExpectLostHalfway(const ScanTables& whole, const ScanTables& lost) {
  const std::string second = std::string(kMachines[1]) + "|";
  const auto ofSecond = [&](const std::string& row) { return row.starts_with(second); };
  const auto found = [&](const std::string& row) {
    return ofSecond(row) && row.find("|Failed to Scan") == std::string::npos && row.find("|No ") == std::string::npos;
  };
  std::vector<std::string> wholeOthers, lostOthers;
  std::copy_if(whole.results.begin(), whole.results.end(), std::back_inserter(wholeOthers), std::not_fn(ofSecond));
  std::copy_if(lost.results.begin(), lost.results.end(), std::back_inserter(lostOthers), std::not_fn(ofSecond));
  EXPECT_EQ(lostOthers, wholeOthers);
  std::vector<std::string> wholeFound, lostFound;
  std::copy_if(whole.results.begin(), whole.results.end(), std::back_inserter(wholeFound), found);
  std::copy_if(lost.results.begin(), lost.results.end(), std::back_inserter(lostFound), found);
  EXPECT_FALSE(lostFound.empty());
  EXPECT_LT(lostFound.size(), wholeFound.size());
  EXPECT_TRUE(std::includes(wholeFound.begin(), wholeFound.end(), lostFound.begin(), lostFound.end()))
      << ::testing::PrintToString(lostFound) << "\n" << ::testing::PrintToString(wholeFound);
  EXPECT_TRUE(whole.failed.empty());
  ASSERT_EQ(lost.failed.size(), 1u);
  EXPECT_TRUE(lost.failed[0].starts_with("Microsoft Windows Network|PEERNET|" + second + "Failed to Scan "))
      << lost.failed[0];
  EXPECT_NE(lost.failed[0].find(": The RPC server is unavailable.|"), std::string::npos) << lost.failed[0];
}

TEST_F(ScanSmbThreads, AServerStoppedHalfwayFailsItsMachineAsALabMachineLostThereAndKeepsWhatWasFound) {
  // Every registry call of the lab machine finds it gone once it has answered `calls`.
  const auto lostAfter = [](int calls) {
    return Fault{kMachines[1], "ok",
                 {{"registry_connect", 1722},
                  {"registry_open", 1722},
                  {"registry_enum", 1722},
                  {"registry_query", 1722},
                  {"after_calls", calls}}};
  };
  for (const auto kind : {app::ScanJobKind::DigitalProductIdViaScanner, app::ScanJobKind::KnownLicenseNames,
                          app::ScanJobKind::ProductKeys}) {
    SCOPED_TRACE(app::TextsOf(kind).word);
    StartStoppedServers();
    // How many registry calls the second machine's whole scan takes, over each backend.
    auto smb = SmbNetwork(SmbPeer::kAdmin);
    auto countingSmb = std::make_shared<HookedRegistry>(smb.network.registry, kMachines[1], -1, [] {});
    platform::Network counted = smb.network;
    counted.registry = countingSmb;
    const ScanTables wholeOverSmb = ScanEveryMachine(counted, false, kind);
    auto lab = platform::lab::LoadLab(Lab());
    auto countingLab = std::make_shared<HookedRegistry>(lab.network.registry, kMachines[1], -1, [] {});
    counted = lab.network;
    counted.registry = countingLab;
    const ScanTables wholeInLab = ScanEveryMachine(counted, false, kind);

    // Halfway: at the middle one of the scan's connections to the machine (each found value
    // is read again over one of its own, each library rule reads over one), and after the
    // first found value at the earliest.
    const auto halfway = [](const HookedRegistry& whole) {
      const std::vector<int>& connects = whole.ConnectsAt();
      return connects.at(std::max<size_t>(2, connects.size() / 2));
    };
    smb.network.registry =
        std::make_shared<HookedRegistry>(smb.network.registry, kMachines[1], halfway(*countingSmb), [] {
          peers_[1]->Stop();
          stopped_[1] = true;
        });
    const ScanTables stoppedOverSmb = ScanEveryMachine(smb.network, false, kind);
    EXPECT_TRUE(stopped_[1]);
    const ScanTables lostInLab =
        ScanEveryMachine(platform::lab::LoadLab(Lab({lostAfter(halfway(*countingLab))})).network, false, kind);

    ExpectLostHalfway(wholeOverSmb, stoppedOverSmb);
    ExpectLostHalfway(wholeInLab, lostInLab);
    EXPECT_EQ(stoppedOverSmb.failed, lostInLab.failed);
  }
}
#endif

}  // namespace
