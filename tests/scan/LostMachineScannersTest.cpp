// Each scanner over a machine that stops answering after it found something: the rows
// found before stay, the machine fails with the reason of the call that found it gone, and
// nothing more is asked of it. A machine that never answered is left to the rows the
// scanners always wrote for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RegValueData.h"
#include "registry/ProductKeyEncoder.h"
#include "registry/RegistryContext.h"
#include "scan/DigitalProductIdScanner.h"
#include "scan/FoundValueHandlers.h"
#include "scan/KnownLicenseNamesScanner.h"
#include "scan/LibraryScanner.h"
#include "scan/RecordingReporter.h"
#include "support/TestLab.h"

namespace {

using scan::ResultRow;
using testsupport::FaultInjectingRegistry;

constexpr char kMachine[] = "LOSTPC";
constexpr char kDomain[] = "LAB";
constexpr char kProductKey[] = "W7DMX-6QBHK-9RT4C-VJ2YG-F8PM3";
constexpr int kApps = 6;

std::string App(int i) { return "SOFTWARE\\Microsoft\\App" + std::to_string(i); }

// LOSTPC: App0..App5 below SOFTWARE\Microsoft, each with a Digital Product ID and a
// registration key.
struct LostMachineLab {
  testsupport::TestLab lab{R"({"local": {"computer": "ADMIN-WS"},
                               "machines": [{"name": "LOSTPC", "domain": "LAB"}]})"};
  registry::RegistryContext context{lab.network()};

  LostMachineLab() {
    const auto keyBytes = registry::EncodeProductKey(kProductKey);
    for (int i = 0; i < kApps; ++i) {
      const std::string key = "HKEY_LOCAL_MACHINE\\" + App(i);
      lab.Set(kMachine, key,
              platform::MakeBinaryValue("DigitalProductId", registry::BuildDigitalProductId(
                                                                *keyBytes, registry::DigitalProductIdLayout::Classic)));
      lab.Set(kMachine, key, platform::MakeStringValue("RegistrationKey", "R-" + std::to_string(i)));
    }
  }

  // From now on every registry call finds the machine gone.
  void Lose() const {
    for (const auto call : {FaultInjectingRegistry::Call::kConnect, FaultInjectingRegistry::Call::kOpen,
                            FaultInjectingRegistry::Call::kEnum, FaultInjectingRegistry::Call::kQuery})
      lab.registry().Fail(call, platform::kRpcServerUnavailable);
  }
};

// Loses the machine once it has kept `rows` result rows.
class LosingReporter : public scantest::RecordingReporter {
 public:
  LosingReporter(const LostMachineLab& lab, size_t keptRows) : lab_(lab), rowsBeforeLoss_(keptRows) {}
  void Append(const ResultRow& row) override {
    RecordingReporter::Append(row);
    if (rows.size() == rowsBeforeLoss_) lab_.Lose();
  }

 private:
  const LostMachineLab& lab_;
  size_t rowsBeforeLoss_;
};

const std::string kGone = platform::SystemMessage(platform::kRpcServerUnavailable);

TEST(LostMachineScanners, TheDigitalProductIdScannerKeepsItsRowsAndWalksNoOtherRoot) {
  LostMachineLab lab;
  LosingReporter reporter(lab, 2);
  bool askedForTheUser = false;
  scan::ScanDigitalProductIds(lab.context, kMachine, kDomain,
                              {.scanLocalMachine = true,
                               .scanCurrentUser = true,
                               .localMachineStartKey = "SOFTWARE\\Microsoft",
                               .currentUserStartKey = "Software",
                               .currentUserHive =
                                   [&](const registry::RegistryContext&, std::string_view) {
                                     askedForTheUser = true;
                                     return std::string();
                                   }},
                              reporter);
  const std::string ok = scan::kScanDigitalProductIdSuccessHklm;
  const std::vector<ResultRow> expected = {
      {kMachine, kDomain, ok, App(0), "Product Name N/A", kProductKey},
      {kMachine, kDomain, ok, App(1), "Product Name N/A", kProductKey},
      {kMachine, kDomain, scan::kScanDigitalProductIdFailedHklm, "SOFTWARE\\Microsoft", kGone,
       scan::kDigitalProductIdPattern},
  };
  EXPECT_EQ(reporter.rows, expected);
  const std::string reason = std::string(scan::kScanDigitalProductIdFailedHklm) + ": " + kGone;
  EXPECT_EQ(reporter.failures, std::vector<std::string>{reason});
  EXPECT_EQ(reporter.statusTexts,
            std::vector<std::string>{std::string(scan::kScanDigitalProductIdFailedHklm) + " \\\\LOSTPC"});
  EXPECT_EQ(reporter.liveLines,
            (std::vector<scantest::LiveLine>{{kDomain, kMachine, scan::kLiveImageFailure, reason}}));
  EXPECT_FALSE(askedForTheUser);
  EXPECT_EQ(lab.lab.OpenHandles(), 0u);
}

TEST(LostMachineScanners, TheKnownLicenseNamesScannerKeepsItsRowsAndWalksNoOtherRule) {
  LostMachineLab lab;
  LosingReporter reporter(lab, 1);
  scan::KnownLicenseNamesScan known{.localMachineStartKey = "SOFTWARE", .currentUserStartKey = "Software"};
  for (auto& rule : known.rules.rules) rule.scan = true;
  scan::ScanKnownLicenseNames(lab.context, kMachine, kDomain, known, reporter);
  const scan::KnownLicenseNamesTexts& rule1 = scan::KnownLicenseNamesTextsFor(0, false);
  const std::vector<ResultRow> expected = {
      {kMachine, kDomain, scan::kScanKnownLicenseNamesSuccessHklm, App(0), "RegistrationKey", "R-0"},
      {kMachine, kDomain, rule1.failed, "SOFTWARE", kGone, "*registrationkey*"},
  };
  EXPECT_EQ(reporter.rows, expected);
  EXPECT_EQ(reporter.failures, std::vector<std::string>{std::string(rule1.failed) + ": " + kGone});
  EXPECT_EQ(reporter.statusTexts, std::vector<std::string>{std::string(rule1.failed) + " \\\\LOSTPC"});
  EXPECT_EQ(lab.lab.OpenHandles(), 0u);
}

TEST(LostMachineScanners, TheLibraryScannerReadsNoRuleAfterTheOneTheMachineDidNotAnswer) {
  LostMachineLab lab;
  scan::ScanRuleLists rules;
  for (int i = 0; i < kApps; ++i)
    rules.customProductKey.push_back({"App " + std::to_string(i), App(i), "RegistrationKey", "HKEY_LOCAL_MACHINE"});
  LosingReporter reporter(lab, 2);
  scan::ApplyLibraryRules(lab.context, kMachine, kDomain, rules, reporter);
  const std::vector<ResultRow> expected = {
      {kMachine, kDomain, scan::kScanningCustomProductKeySuccessful, App(0), "App 0", "R-0"},
      {kMachine, kDomain, scan::kScanningCustomProductKeySuccessful, App(1), "App 1", "R-1"},
      {kMachine, kDomain, scan::kFailedToScanCustomProductKey, App(2), "App 2", "Registry info unavailable"},
  };
  EXPECT_EQ(reporter.rows, expected);
  EXPECT_EQ(reporter.failures,
            std::vector<std::string>{std::string(scan::kFailedToScanCustomProductKey) + ": " + kGone});
  EXPECT_EQ(lab.lab.OpenHandles(), 0u);

  // Unreached from the start, it gets every rule's failure row and is not failed here.
  LostMachineLab unreached;
  unreached.Lose();
  scantest::RecordingReporter plain;
  scan::ApplyLibraryRules(unreached.context, kMachine, kDomain, rules, plain);
  EXPECT_EQ(plain.rows.size(), static_cast<size_t>(kApps));
  EXPECT_TRUE(plain.failures.empty());
}

// Loses the machine as it is asked for a value's data the `nth` time.
class LosingOnQuery : public FaultInjectingRegistry {
 public:
  LosingOnQuery(const LostMachineLab& lab, int nth)
      : FaultInjectingRegistry(lab.lab.network().registry), lab_(lab), left_(nth) {}
  platform::WinError QueryValue(platform::HKey key, std::string_view valueName, platform::RegData& data) override {
    if (--left_ == 0) lab_.Lose();
    return FaultInjectingRegistry::QueryValue(key, valueName, data);
  }

 private:
  const LostMachineLab& lab_;
  int left_;
};

// A rule whose value the machine stopped answering for is a failed read, not a value read
// without its text, and a Digital Product ID read without its product's name is no read.
TEST(LostMachineScanners, ARuleLostDuringItsValueReadFails) {
  const struct {
    bool digitalProductId;
    int nth;  // the value's own data query: the rule's type query, then its data
    const char* status;
  } cases[] = {
      {false, 2, scan::kFailedToScanCustomProductKey},
      {true, 2, scan::kFailedToScanDigitalProductId},  // the ProductName beside the value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    LostMachineLab lab;
    const registry::RegistryContext losing(std::make_shared<LosingOnQuery>(lab, c.nth), nullptr);
    scan::ScanRuleLists rules;
    const std::string value = c.digitalProductId ? "DigitalProductId" : "RegistrationKey";
    (c.digitalProductId ? rules.digitalProductId : rules.customProductKey)
        .push_back({"App 0", App(0), value, "HKEY_LOCAL_MACHINE"});
    scantest::RecordingReporter reporter;
    scan::ApplyLibraryRules(losing, kMachine, kDomain, rules, reporter);
    ASSERT_EQ(reporter.rows.size(), 1u);
    EXPECT_EQ(reporter.rows[0].Status, c.status);
    EXPECT_EQ(lab.lab.OpenHandles(), 0u);
  }
}

}  // namespace
