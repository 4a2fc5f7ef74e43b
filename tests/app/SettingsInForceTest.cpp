// Which settings the program works with: what the settings window shows, the scan worker
// limit it took over last, its result tabs, and what the command line's switches override.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/SettingsInForce.h"
#include "base/ScriptedDialogs.h"
#include "support/MemoryUserRegistry.h"

namespace {

using app::ResultTabs;
using app::Settings;

constexpr const char* kKey = "Software\\Quorvane\\Settings";

TEST(SettingsInForceTest, TheWindowsValuesAtTheWorkerLimitTakenOverLast) {
  const struct {
    const char* name;
    const char* storedThreads;
    const char* storedLive;
    std::function<void(app::SettingsEditor&)> window;  // what the user does, if anything
    int threads;
    bool live;
    ResultTabs tabs;
  } cases[] = {
      {"as stored", "1", "1", nullptr, 1, true, {true, false}},
      {"stored count above 1 with live results", "8", "1", nullptr, 8, true, {true, true}},
      {"stored count above 30", "31", "0", nullptr, 30, false, {false, true}},
      {"OK takes the count over",
       "1",
       "1",
       [](app::SettingsEditor& s) {
         s.Show();
         s.SetMultiThreads(4);
         s.Ok();
       },
       4,
       false,
       {false, true}},
      {"Escape shows the count but keeps the limit",
       "1",
       "1",
       [](app::SettingsEditor& s) {
         s.Show();
         s.SetMultiThreads(4);
         s.Close();
       },
       1,
       false,
       {false, true}},
      {"Cancel restores",
       "4",
       "0",
       [](app::SettingsEditor& s) {
         s.Show();
         s.SetMultiThreads(1);
         s.Cancel();
       },
       4,
       false,
       {false, true}},
      {"live results ticked off with one thread",
       "1",
       "1",
       [](app::SettingsEditor& s) {
         s.Show();
         s.SetCheck(&Settings::LiveResults, false);
         s.Close();
       },
       1,
       false,
       {false, false}},
  };
  for (const auto& c : cases) {
    testsupport::MemoryUserRegistry registry;
    registry.Put(kKey, "MultiThreads", c.storedThreads);
    registry.Put(kKey, "LiveResults", c.storedLive);
    base::ScriptedDialogs dialogs;
    app::SettingsEditor setting(registry, dialogs);
    ASSERT_TRUE(setting.Load());
    if (c.window) c.window(setting);
    const app::SettingsInForce inForce = app::InForce(setting);
    EXPECT_EQ(inForce.settings.MultiThreads, c.threads) << c.name;
    EXPECT_EQ(inForce.settings.LiveResults, c.live) << c.name;
    EXPECT_EQ(inForce.tabs, c.tabs) << c.name;
  }
}

TEST(SettingsInForceTest, SwitchesOverrideTheStoredValues) {
  const auto everyCheck = [](bool on) {
    Settings settings;
    for (bool Settings::*check : app::kNetworkPreChecks) settings.*check = on;
    return settings;
  };
  const struct {
    const char* name;
    Settings stored;
    app::SettingOverrides overrides;
    std::function<void(Settings&)> expected;  // what changes from the stored values
  } cases[] = {
      {"nothing given", Settings{}, {}, [](Settings&) {}},
      {"threads", Settings{}, {.multiThreads = 3}, [](Settings& s) { s.MultiThreads = 3; }},
      {"threads held within 1..30", Settings{}, {.multiThreads = 99}, [](Settings& s) { s.MultiThreads = 30; }},
      {"start delay",
       Settings{},
       {.startDelayMin = 0, .startDelayMax = 50},
       [](Settings& s) {
         s.ScanStartDelayMin = 0;
         s.ScanStartDelayMax = 50;
       }},
      {"a delay that starts after the stored end",
       Settings{},
       {.startDelayMin = 20000},
       [](Settings& s) { s.ScanStartDelayMin = s.ScanStartDelayMax = 20000; }},
      {"pre-checks switched",
       everyCheck(true),
       {.checks = {{&Settings::AlwaysPing, false}, {&Settings::EnableWorkDomainCheck, true}}},
       [](Settings& s) { s.AlwaysPing = false; }},
      {"offline: no network pre-check, whatever is switched",
       everyCheck(true),
       {.checks = {{&Settings::AlwaysPing, true}}, .withoutNetwork = true},
       [](Settings& s) {
         s.AlwaysPing = s.CheckForAdminPrivilege = s.CheckForRRSRunning = false;
         s.StartRegistryService = s.UseAltCredentials = s.EnableWorkDomainCheck = false;
       }},
  };
  for (const auto& c : cases) {
    testsupport::MemoryUserRegistry registry;
    ASSERT_TRUE(app::WriteSettings(registry, c.stored));
    base::ScriptedDialogs dialogs;
    app::SettingsEditor setting(registry, dialogs);
    ASSERT_TRUE(setting.Load());
    Settings expected = c.stored;
    c.expected(expected);
    EXPECT_EQ(app::InForce(setting, c.overrides).settings, expected) << c.name;
  }
}

}  // namespace
