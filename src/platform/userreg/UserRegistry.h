#pragma once
// The current user's own registry (HKEY_CURRENT_USER: settings, remembered dialog
// answers, preferences), kept in a "Windows Registry Editor Version 5.00" file in the
// user's config folder.
//
// The file is readable by its owner only (0600, its folder 0700) and always replaced
// whole: a change is written to a temporary file that is renamed over it, so a crash
// leaves the old or the new file, never half of one. Two running copies may share it:
// every change takes an exclusive lock (a lock file beside it), reads the file afresh,
// applies itself and writes the file before letting go, so neither copy drops the
// other's changes. Reads follow the file when another copy has replaced it.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/StoreRegistry.h"

namespace platform {

// The program's folder of per-user files: $XDG_CONFIG_HOME/Quorvane, or ~/.config/Quorvane
// without it.
std::filesystem::path UserConfigFolder();

class UserRegistry final : public StoreRegistry {
 public:
  // $XDG_CONFIG_HOME/Quorvane/HKCU.reg, or ~/.config/Quorvane/HKCU.reg without it.
  static std::filesystem::path DefaultFile();

  UserRegistry(std::filesystem::path file, std::string computerName);

  const std::filesystem::path& file() const;
  // Why the file could not be read the last time it was looked at (empty when it could).
  // An unreadable file is never overwritten: changes fail with kErrorBadDb until it is
  // mended or removed, and reads see an empty HKEY_CURRENT_USER.
  std::string LoadError() const;

 private:
  class RegFile;  // the store: the file as last read, and the changes written to it

  UserRegistry(std::shared_ptr<RegFile> store, std::string computerName);

  std::shared_ptr<RegFile> store_;
};

}  // namespace platform
