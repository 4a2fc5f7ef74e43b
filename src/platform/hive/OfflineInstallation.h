#pragma once
// A Windows installation that is not running: a mounted disk or a backup, whose folder
// holds "Windows". Its registry comes from its own hive files, read-only:
//
//   HKEY_LOCAL_MACHINE\SOFTWARE, \SYSTEM   Windows\System32\config\SOFTWARE, SYSTEM
//   HKEY_USERS\.DEFAULT                    Windows\System32\config\DEFAULT (when present)
//   HKEY_USERS\<SID>                       each ProfileList profile's NTUSER.DAT
//   HKEY_USERS\<SID>_Classes               and its UsrClass.dat
//
// An offline SYSTEM hive has no CurrentControlSet: it answers as the control set that
// Select\Current names. File and folder names are matched without regard to case, as
// Windows matches them.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"

namespace platform {

// Why a folder is not a Windows installation that can be read.
class OfflineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OfflineProfile {
  std::string sid;
  std::string folderName;  // the profile folder's name, which is its user's name
};

struct OfflineInstallation {
  std::filesystem::path folder;
  std::string computerName;  // ComputerName of the current control set
  std::string domain;        // the TCP/IP domain, or "WORKGROUP"
  RegKey registry;           // holds HKEY_LOCAL_MACHINE and HKEY_USERS
  std::vector<std::pair<std::string, RegKey>> mounts;  // hive roots by the key path they serve
  std::vector<OfflineProfile> profiles;                // those whose NTUSER.DAT was found
};

// Throws OfflineError naming the folder and what is missing, including for a hive that
// cannot be read.
OfflineInstallation OpenOfflineInstallation(const std::filesystem::path& folder);

// The path below `folder` whose components match `relative`'s without regard to case
// (an exact match wins); nullopt when some component is missing.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                      const std::filesystem::path& relative);

}  // namespace platform
