#include "app/MachineListFiles.h"

#include "discovery/MachineData.h"
#include "tables/TableFile.h"

namespace app {

std::filesystem::path StartupMachineList(const Settings& settings, const std::filesystem::path& appFolder) {
  if (!settings.EnumFileToLoad.empty()) return settings.EnumFileToLoad;
  return appFolder / discovery::kMachinesFileName;
}

void LoadMachineListAtStart(discovery::MachineTreeFrame& frame, const Settings& settings,
                            const std::filesystem::path& appFolder, base::Dialogs& dialogs) {
  const std::filesystem::path file = StartupMachineList(settings, appFolder);
  frame.SetFileName(file);
  frame.SetApplicationFolder(appFolder);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  try {
    frame.LoadFromFile(false, file);
  } catch (const tables::TableFileError& e) {
    dialogs.ShowError(e.what(), {});
  }
}

void SaveMachineListAtClose(discovery::MachineTreeFrame& frame, const Settings& settings,
                            const std::filesystem::path& appFolder) {
  if (!settings.EnumFileToLoad.empty() || frame.Table().IsEmpty()) return;
  try {
    tables::SaveTableFile(frame.Table(), appFolder / discovery::kMachinesFileName);
  } catch (const tables::TableFileError&) {
    // The program closes all the same.
  }
}

uint32_t ReadDataCollectionOptions(UserPrefs& prefs) {
  const auto stored = static_cast<uint32_t>(prefs.ReadInteger(kDataCollectionOptionsPref, 1));
  return discovery::dc::kName | (stored & discovery::dc::kAllOptions);
}

void WriteDataCollectionOptions(UserPrefs& prefs, uint32_t options) {
  prefs.WriteInteger(kDataCollectionOptionsPref,
                     static_cast<int32_t>(discovery::dc::kName | (options & discovery::dc::kAllOptions)));
}

}  // namespace app
