#pragma once
// Real Windows machines over the smb backend (SMB and DCE/RPC): the account and the
// machine list. The desktop program takes them from the settings (Settings::Network "smb"
// makes it work on them instead of a lab from its next start), the command line from its
// switches; app::Workspace opens them.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/Settings.h"
#include "platform/NetworkList.h"
#include "platform/Registry.h"

namespace base {
class SecretProtector;
}  // namespace base

namespace app {

inline constexpr char kNetworkLab[] = "lab";
inline constexpr char kNetworkSmb[] = "smb";
inline constexpr char kSmbPasswordValue[] = "SmbPassword";

// Settings::Network is "smb" (letter case ignored).
bool ChoosesSmbNetwork(const Settings& settings);

struct SmbChoice {
  std::string domain;  // of the account; empty: the machine's own
  std::string user;    // empty: an anonymous session
  std::string password;
  // The machine list (platform/NetworkList.h) as the settings store it (entries separated
  // by "; "), or the file it is read from when the network opens (the command line's
  // --machines).
  std::string machines;
  std::optional<std::filesystem::path> machinesFile;
  // Machine names to the addresses they are reached at (names not listed are resolved).
  std::map<std::string, std::string> addresses;
};

// "[DOMAIN\\]NAME" without the blanks around it: the domain (empty without one) and the name.
std::pair<std::string, std::string> SplitAccount(std::string_view account);

// The account and the machine list of `settings`.
SmbChoice ChooseSmb(const Settings& settings);

// What the status bar says, so a real network is never taken for a simulated one:
// "Real Windows network (SMB) as CORP\admin: 3 machines, 1 address range".
std::string SmbNetworkStatusText(const SmbChoice& choice, const platform::NetworkList& list);

// The stored password of the smb account ("SmbPassword" in section "Settings"). Only a
// sealed value is taken; one that does not open (the user's key is gone) reads as empty
// and is typed again. False when the store could not be read.
bool ReadSmbPassword(platform::Registry& registry, base::SecretProtector* protector, std::string& password);
// Stores the password sealed (an empty one as empty). False when it cannot be sealed (it
// is then not written at all) or the write failed.
bool WriteSmbPassword(platform::Registry& registry, base::SecretProtector* protector, std::string_view password);

// The machine list as stored (entries separated by "; ", comments and blank lines dropped)
// and as the settings window shows it (one entry a line).
std::string StoredMachineList(std::string_view lines);
std::string MachineListLines(std::string_view stored);
// Why the list as the window shows it cannot be used ("line 3: ..."), or empty.
std::string MachineListProblem(std::string_view lines);

}  // namespace app
