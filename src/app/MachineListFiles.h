#pragma once
// The machine list file at start-up and shutdown, and the data-collection options kept in
// the user's preferences.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/Settings.h"
#include "app/UserPrefs.h"
#include "base/Dialogs.h"
#include "discovery/MachineTreeFrame.h"

namespace app {

// The options word of the machine tree's loaders, as the user chose it last.
inline constexpr std::string_view kDataCollectionOptionsPref = "Data Collection Options";

// The setting "EnumFileToLoad", else "Machines.nml" in the application folder; it becomes
// the tree's current file.
std::filesystem::path StartupMachineList(const Settings& settings, const std::filesystem::path& appFolder);
// Loads the current file when it exists; a file that cannot be read is shown as an error
// and the tree stays empty.
void LoadMachineListAtStart(discovery::MachineTreeFrame& frame, const Settings& settings,
                            const std::filesystem::path& appFolder, base::Dialogs& dialogs);
// Without a configured start-up file, a table with records is saved to "Machines.nml" in
// the application folder; a failure is ignored.
void SaveMachineListAtClose(discovery::MachineTreeFrame& frame, const Settings& settings,
                            const std::filesystem::path& appFolder);

// The stored options word (bit 0 always set; only option bits kept).
uint32_t ReadDataCollectionOptions(UserPrefs& prefs);
void WriteDataCollectionOptions(UserPrefs& prefs, uint32_t options);

}  // namespace app
