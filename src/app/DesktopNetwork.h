#pragma once
// Which network the desktop program opens as it starts. Real Windows machines when the
// settings choose them (Settings::Network "smb") and no --lab is given; else a lab: the
// one given with --lab, the one the settings name, or the bundled demo lab. An smb network
// that cannot be used is shown as an error and the lab opened instead, so that the
// settings can be put right; a lab that cannot be used is shown and ends the start.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Workspace.h"

namespace base {
class Dialogs;
class SecretProtector;
}  // namespace base

namespace app {

// The first line of the error shown, above the failure's own text.
inline constexpr char kNetworkCannotBeUsed[] = "The network cannot be used:";
// After the failure of the smb network.
inline constexpr char kWorkingOnTheLab[] = "The program works on the lab; the Network settings can put it right.";

struct DesktopStart {
  std::optional<std::filesystem::path> labArgument;  // --lab DIR
  std::filesystem::path demoLab;                     // the bundled demo lab (BundledDemoLab)
};

// The settings are read from `options.userStore` (null: the user's own file); `protector`
// opens the smb account's stored password. Null when no network could be opened, after
// the error has been shown through `dialogs`.
std::unique_ptr<Workspace> OpenDesktopWorkspace(const DesktopStart& start, base::Dialogs& dialogs,
                                                base::SecretProtector* protector, WorkspaceOptions options = {});

}  // namespace app
