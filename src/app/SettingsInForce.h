#pragma once
// Which settings the program works with. The settings window's values are in force as it
// shows them (also after Escape), except the scan worker limit, which is taken over only
// at start-up and on "OK"; the main window's result tabs are the ones it shows. The
// command line's switches override the stored values, and offline installations take no
// network pre-check.
#include <optional>
#include <utility>
#include <vector>

#include "app/Settings.h"
#include "app/SettingsEditor.h"

namespace app {

// The pre-checks that need a network.
inline constexpr bool Settings::*kNetworkPreChecks[] = {
    &Settings::AlwaysPing,           &Settings::CheckForAdminPrivilege, &Settings::CheckForRRSRunning,
    &Settings::StartRegistryService, &Settings::UseAltCredentials,      &Settings::EnableWorkDomainCheck,
};

struct SettingOverrides {
  std::optional<int> multiThreads{};  // held within kMinMultiThreads..kMaxMultiThreads
  std::optional<int> startDelayMin{};
  std::optional<int> startDelayMax{};
  std::vector<std::pair<bool Settings::*, bool>> checks{};  // a pre-check switched on or off
  // Every network pre-check off, whatever `checks` say.
  bool withoutNetwork = false;
};

struct SettingsInForce {
  Settings settings;
  ResultTabs tabs;

  // `values` as they are, with the result tabs they give (tests and benchmarks).
  static SettingsInForce Of(Settings values) {
    const ResultTabs tabs = ResultTabsOf(values);
    return {std::move(values), tabs};
  }
};

SettingsInForce InForce(const SettingsEditor& setting, const SettingOverrides& overrides = {});

}  // namespace app
