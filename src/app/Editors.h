#pragma once
// What the settings, live update and library windows edit and the preferences the windows
// share, over the user's store: one object for each, made together as the program starts.
#include <filesystem>

#include "app/LiveUpdateSettings.h"
#include "app/ProductKeysLibraryEditor.h"
#include "app/SettingsEditor.h"
#include "app/UserPrefs.h"
#include "scan/ProductKeysLibrary.h"

namespace base {
class Dialogs;
class SecretProtector;
}  // namespace base

namespace app {

struct Editors {
  // `protector` seals the stored passwords; the library's files are in `libraryFolder`.
  Editors(platform::Registry& userStore, base::Dialogs& dialogs, base::SecretProtector* protector,
          std::filesystem::path libraryFolder);
  Editors(const Editors&) = delete;
  Editors& operator=(const Editors&) = delete;

  // Reads every one of them, each reporting its own failure.
  void Load();

  SettingsEditor settings;
  LiveUpdateSettingsEditor liveUpdate;
  scan::ProductKeysLibrary library;
  ProductKeysLibraryEditor libraryEditor;
  UserPrefs prefs;
};

}  // namespace app
