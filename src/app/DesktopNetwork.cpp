#include "app/DesktopNetwork.h"

#include <string>

#include "app/SmbChoice.h"
#include "base/AppTexts.h"
#include "base/Dialogs.h"
#include "platform/userreg/UserRegistry.h"

namespace app {

namespace {

void ShowFailure(base::Dialogs& dialogs, const WorkspaceError& error, const char* consequence) {
  std::string message = std::string(kNetworkCannotBeUsed) + "\r" + error.what();
  if (consequence) message += std::string("\r") + consequence;
  dialogs.ShowError(message, base::kApplicationTitle);
}

}  // namespace

std::unique_ptr<Workspace> OpenDesktopWorkspace(const DesktopStart& start, base::Dialogs& dialogs,
                                                base::SecretProtector* protector, WorkspaceOptions options) {
  // Read before any network is open: they say which one.
  Settings stored;
  {
    std::shared_ptr<platform::Registry> store = options.userStore;
    if (!store) store = std::make_shared<platform::UserRegistry>(platform::UserRegistry::DefaultFile(), "");
    ReadSettings(*store, stored);
    ReadSmbPassword(*store, protector, stored.SmbPassword);
  }
  if (!start.labArgument && ChoosesSmbNetwork(stored)) {
    try {
      return std::make_unique<Workspace>(NetworkChoice::Smb(ChooseSmb(stored)), options);
    } catch (const WorkspaceError& error) {
      ShowFailure(dialogs, error, kWorkingOnTheLab);
    }
  }
  try {
    return std::make_unique<Workspace>(
        NetworkChoice::Lab(ChooseLab(start.labArgument, stored.LabFolder, start.demoLab)), std::move(options));
  } catch (const WorkspaceError& error) {
    ShowFailure(dialogs, error, nullptr);
    return nullptr;
  }
}

}  // namespace app
