#include <gtest/gtest.h>

#include "app/SettingsEditor.h"
#include "app/UserPrefs.h"
#include "base/ScriptedDialogs.h"
#include "support/MemoryUserRegistry.h"

namespace {

using app::ResultTabs;
using app::Settings;
using Call = testsupport::FaultInjectingRegistry::Call;

constexpr const char* kKey = "Software\\Quorvane\\Settings";
constexpr const char* kWarning = "Having over 5. active threads can cause performance issue, Live results disabled.";

struct SettingsEditorFixture : ::testing::Test {
  testsupport::MemoryUserRegistry reg;
  base::ScriptedDialogs dialogs;
  app::SettingsEditor window{reg, dialogs};
  std::vector<ResultTabs> tabChanges;

  void SetUp() override {
    window.SetOnResultTabsChanged([this](const ResultTabs& t) { tabChanges.push_back(t); });
  }
};

TEST_F(SettingsEditorFixture, StartsWithTheDefaultsWithoutAKey) {
  ASSERT_TRUE(window.Load());
  EXPECT_EQ(window.Values(), Settings{});
  EXPECT_TRUE(window.LiveResultsEnabled());
  EXPECT_EQ(window.Tabs(), (ResultTabs{true, false}));
  EXPECT_EQ(window.ThreadWarning(), "");
  EXPECT_EQ(window.ScanWorkerLimit(), 1);
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(SettingsEditorFixture, LoadAppliesTheTabRulesIndependently) {
  struct Case {
    const char* threads;
    const char* live;
    ResultTabs tabs;
    bool warning;
    bool liveBoxEnabled;  // as the thread count left it before the restart
  } cases[] = {
      {"8", "0", {false, true}, true, false},
      {"8", "1", {true, true}, true, false},  // no coupling on reading
      {"5", "7", {true, true}, false, false},
      {"1", "0", {false, false}, false, true},
      {"3", "0", {false, true}, false, false},
  };
  for (const auto& c : cases) {
    testsupport::MemoryUserRegistry r;
    r.Put(kKey, "MultiThreads", c.threads);
    r.Put(kKey, "LiveResults", c.live);
    app::SettingsEditor w(r, dialogs);
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(w.Tabs(), c.tabs) << c.threads << "/" << c.live;
    EXPECT_EQ(w.ThreadWarning().empty(), !c.warning) << c.threads;
    EXPECT_EQ(w.ScanWorkerLimit(), std::stoi(c.threads));
    EXPECT_EQ(w.LiveResultsEnabled(), c.liveBoxEnabled) << c.threads;
  }
}

TEST_F(SettingsEditorFixture, ThreadCountCouplesLiveResults) {
  ASSERT_TRUE(window.Load());
  window.Show();
  EXPECT_FALSE(window.OkEnabled());
  window.SetMultiThreads(3);
  EXPECT_TRUE(window.OkEnabled());
  EXPECT_FALSE(window.Values().LiveResults);
  EXPECT_FALSE(window.LiveResultsEnabled());
  EXPECT_EQ(window.Tabs(), (ResultTabs{false, true}));
  EXPECT_EQ(window.ThreadWarning(), "");
  window.SetCheck(&Settings::LiveResults, true);  // disabled: a click does nothing
  EXPECT_FALSE(window.Values().LiveResults);
  window.SetMultiThreads(6);
  EXPECT_EQ(window.ThreadWarning(), kWarning);
  window.SetMultiThreads(99);
  EXPECT_EQ(window.Values().MultiThreads, 30);
  window.SetMultiThreads(1);
  EXPECT_TRUE(window.Values().LiveResults);
  EXPECT_TRUE(window.LiveResultsEnabled());
  EXPECT_EQ(window.Tabs(), (ResultTabs{true, false}));
  window.SetCheck(&Settings::LiveResults, false);
  EXPECT_EQ(window.Tabs(), (ResultTabs{false, false}));
  EXPECT_EQ(tabChanges.size(), 3u);
}

TEST_F(SettingsEditorFixture, OkStoresAndTakesOverTheWorkerLimit) {
  ASSERT_TRUE(window.Load());
  window.Show(app::SettingsTab::Advanced);
  EXPECT_EQ(window.CurrentTab(), app::SettingsTab::Advanced);
  window.SetMultiThreads(3);
  window.SetEnumFileToLoad("\"C:\\Lists\\Office.nml\"");
  window.SetRegistryKey(&Settings::KnownNamesHKLM, "SOFTWARE\\Vendor");
  EXPECT_EQ(window.ScanWorkerLimit(), 1);
  ASSERT_TRUE(window.Ok());
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(window.ScanWorkerLimit(), 3);
  EXPECT_EQ(reg.GetText(kKey, "MultiThreads"), "3");
  EXPECT_EQ(reg.GetText(kKey, "LiveResults"), "0");
  EXPECT_EQ(reg.GetText(kKey, "EnumFileToLoad"), "C:\\Lists\\Office.nml");

  app::SettingsEditor restarted(reg, dialogs);
  ASSERT_TRUE(restarted.Load());
  EXPECT_EQ(restarted.Values().KnownNamesHKLM, "SOFTWARE\\Vendor");
  EXPECT_EQ(restarted.ScanWorkerLimit(), 3);
}

TEST_F(SettingsEditorFixture, CancelRestoresAndEscapeKeepsWithoutStoring) {
  ASSERT_TRUE(window.Load());
  window.Show();
  window.SetCheck(&Settings::AlwaysPing, false);
  window.SetMultiThreads(4);
  window.SetRegistryKey(&Settings::AutoScannerHKCU, "SOFTWARE");
  window.Cancel();
  EXPECT_EQ(window.Values(), Settings{});
  EXPECT_EQ(window.Tabs(), (ResultTabs{true, false}));
  EXPECT_TRUE(window.LiveResultsEnabled());

  window.Show();
  window.SetMultiThreads(4);
  window.Close();  // Escape
  EXPECT_EQ(window.Values().MultiThreads, 4);
  EXPECT_EQ(window.ScanWorkerLimit(), 1);
  EXPECT_FALSE(reg.KeyExists(kKey));
  app::SettingsEditor restarted(reg, dialogs);
  ASSERT_TRUE(restarted.Load());
  EXPECT_EQ(restarted.Values().MultiThreads, 1);
}

TEST_F(SettingsEditorFixture, RegistryFailuresShowTheirMessages) {
  reg.Fail(Call::kOpen, platform::kErrorAccessDenied);
  EXPECT_FALSE(window.Load());
  reg.Fail(Call::kOpen, 0);
  window.Show();
  reg.Fail(Call::kCreate, platform::kErrorAccessDenied);
  window.SetMultiThreads(2);
  EXPECT_FALSE(window.Ok());
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(window.ScanWorkerLimit(), 1);
  const auto shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, base::DialogKind::CustomMessage);
  EXPECT_EQ(shown[0].caption, "Unable To Read Settings");
  EXPECT_EQ(shown[0].message,
            "Unable to read settings from Registry\rHKEY_CURRENT_USER\\Software\\Quorvane\\Settings\\\r");
  EXPECT_EQ(shown[0].icon, base::CustomIcon::Error);
  EXPECT_EQ(shown[0].lines, 3);
  EXPECT_FALSE(shown[0].checkBox);
  EXPECT_EQ(shown[1].caption, "Error Writing To Registry");
  EXPECT_EQ(shown[1].message, "Error writing to Registry\rHKEY_CURRENT_USER\\Software\\Quorvane\\Settings\\\r");
}

TEST_F(SettingsEditorFixture, EnumFileDialog) {
  dialogs.QueueFile(std::nullopt);
  dialogs.QueueFile(std::filesystem::path("/lists/Office.nml"));
  window.Show();
  window.BrowseEnumFileToLoad();
  EXPECT_EQ(window.Values().EnumFileToLoad, "");
  EXPECT_FALSE(window.OkEnabled());
  window.BrowseEnumFileToLoad();
  EXPECT_EQ(window.Values().EnumFileToLoad, "/lists/Office.nml");
  EXPECT_EQ(dialogs.Shown()[0].file.filter, "Network Machine List|*.nml");
}

TEST(StripEnclosingQuotesTest, OnlyAPairIsRemoved) {
  EXPECT_EQ(app::StripEnclosingQuotes("\"a b.nml\""), "a b.nml");
  EXPECT_EQ(app::StripEnclosingQuotes("\"a.nml"), "\"a.nml");
  EXPECT_EQ(app::StripEnclosingQuotes("\""), "\"");
  EXPECT_EQ(app::StripEnclosingQuotes("\"\""), "");
  EXPECT_EQ(app::StripEnclosingQuotes("a.nml"), "a.nml");
}

TEST(UserPrefsTest, PingTimeoutLivesInTheTitleKey) {
  testsupport::MemoryUserRegistry reg;
  app::UserPrefs prefs(reg);
  EXPECT_EQ(prefs.PingTimeout(), 10);
  ASSERT_TRUE(prefs.SetPingTimeout(25));
  EXPECT_EQ(reg.GetText("Software\\Quorvane\\Tessivar", "Ping Timeout"), "25");
  EXPECT_EQ(app::UserPrefs(reg).PingTimeout(), 25);
}

}  // namespace
