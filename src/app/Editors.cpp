#include "app/Editors.h"

#include <utility>

namespace app {

Editors::Editors(platform::Registry& userStore, base::Dialogs& dialogs, base::SecretProtector* protector,
                 std::filesystem::path libraryFolder)
    : settings(userStore, dialogs, protector),
      liveUpdate(userStore, dialogs, protector),
      libraryEditor(library, dialogs, std::move(libraryFolder)),
      prefs(userStore) {}

void Editors::Load() {
  settings.Load();
  liveUpdate.Load();
  libraryEditor.Load();
}

}  // namespace app
