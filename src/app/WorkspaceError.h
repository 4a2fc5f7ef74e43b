#pragma once
// Why a network cannot be opened: one text for each failure, the same for the command
// line and the desktop program (which puts its own first line above it).
#include <stdexcept>
#include <string>

namespace app {

// + what is wrong with the lab, which names its file.
inline constexpr char kCannotUseLab[] = "cannot use the lab: ";
inline constexpr char kNoSmbBackend[] =
    "this build has no smb backend (install Samba's client libraries with scripts/install-deps.sh and build again)";
// Where the smb machine list comes from when the settings hold it; a file names itself.
inline constexpr char kSettingsMachineList[] = "the machine list of the Network settings";

class WorkspaceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
