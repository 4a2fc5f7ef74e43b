#pragma once
// The desktop program on real Windows machines: Settings::Network "smb" makes it work over
// the smb backend (SMB and DCE/RPC) instead of a lab, as the settings' account and with the
// settings' machine list as its network. The choice takes effect when the program starts.
#include <optional>
#include <string>
#include <string_view>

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
  platform::NetworkList list;
};

// The account and the machine list of `settings`; nullopt with why in `problem` when the
// list holds a wrong entry.
std::optional<SmbChoice> ChooseSmb(const Settings& settings, std::string& problem);

// What the status bar says, so a real network is never taken for a simulated one:
// "Real Windows network (SMB) as CORP\admin: 3 machines, 1 address range".
std::string SmbNetworkStatusText(const SmbChoice& choice);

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
