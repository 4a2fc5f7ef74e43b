#include "app/SettingsInForce.h"

#include <algorithm>

namespace app {

SettingsInForce InForce(const SettingsEditor& setting, const SettingOverrides& overrides) {
  SettingsInForce inForce{setting.Values(), setting.Tabs()};
  Settings& settings = inForce.settings;
  settings.MultiThreads =
      std::clamp(overrides.multiThreads.value_or(setting.ScanWorkerLimit()), kMinMultiThreads, kMaxMultiThreads);
  settings.ScanStartDelayMin = overrides.startDelayMin.value_or(settings.ScanStartDelayMin);
  settings.ScanStartDelayMax =
      std::max(overrides.startDelayMax.value_or(settings.ScanStartDelayMax), settings.ScanStartDelayMin);
  for (const auto& [check, on] : overrides.checks) settings.*check = on;
  if (overrides.withoutNetwork)
    for (bool Settings::*check : kNetworkPreChecks) settings.*check = false;
  return inForce;
}

}  // namespace app
