// The names of the scan jobs: the "Action" word a failed computer row keeps, and the
// scanner and root names of the command line, each against the words that look alike.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/ScanJobKind.h"

namespace {

using app::ScanJobKind;
using app::ScanRoots;

TEST(ScanJobKindTest, ScannerNames) {
  const struct {
    std::string_view name;
    std::optional<ScanJobKind> kind;
  } cases[] = {
      {"auto", ScanJobKind::DigitalProductIdViaScanner},
      {"known", ScanJobKind::KnownLicenseNames},
      {"library", ScanJobKind::ProductKeys},
      {"", std::nullopt},
      {"Auto", std::nullopt},
      {"LIBRARY", std::nullopt},
      {" auto", std::nullopt},
      {"known ", std::nullopt},
      {"automatic", std::nullopt},
      {"lib", std::nullopt},
      {"hklm", std::nullopt},
      {app::kScanProductKeys, std::nullopt},  // the Action word is not a scanner name
  };
  for (const auto& c : cases) EXPECT_EQ(app::ScanJobKindNamed(c.name), c.kind) << "'" << c.name << "'";
}

TEST(ScanJobKindTest, RootNames) {
  const struct {
    std::string_view name;
    std::optional<ScanRoots> roots;
  } cases[] = {
      {"hklm", ScanRoots{true, false}},
      {"hkcu", ScanRoots{false, true}},
      {"both", ScanRoots{true, true}},
      {"", std::nullopt},
      {"HKLM", std::nullopt},
      {"Both", std::nullopt},
      {"hklm,hkcu", std::nullopt},
      {"hkey_local_machine", std::nullopt},
      {"all", std::nullopt},
      {"auto", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ScanRootsNamed(c.name), c.roots) << "'" << c.name << "'";
}

// "Re-Apply" starts the kind the failed rows recorded; a word in other letter case, or a
// scanner name, starts nothing.
TEST(ScanJobKindTest, ActionWords) {
  for (const ScanJobKind kind :
       {ScanJobKind::DigitalProductIdViaScanner, ScanJobKind::KnownLicenseNames, ScanJobKind::ProductKeys})
    EXPECT_EQ(app::ScanJobKindOf(app::TextsOf(kind).word), kind) << app::TextsOf(kind).word;
  for (const std::string_view word : {"scanproductkeys", "SCANPRODUCTKEYS ", "library", ""})
    EXPECT_EQ(app::ScanJobKindOf(word), std::nullopt) << "'" << word << "'";
}

}  // namespace
