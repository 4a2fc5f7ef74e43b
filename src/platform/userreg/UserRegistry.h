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
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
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

  const std::filesystem::path& file() const { return file_; }
  // Why the file could not be read the last time it was looked at (empty when it could).
  // An unreadable file is never overwritten: changes fail with kErrorBadDb until it is
  // mended or removed, and reads see an empty HKEY_CURRENT_USER.
  std::string LoadError() const;

 protected:
  RegKey Top(uint64_t& generation) override;
  WinError Change(const std::function<WinError(const RegKey& top)>& change) override;

 private:
  struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& other) const;
  };

  FileStamp Stamp() const;
  // Reads the file into a new top (called with mutex_ held).
  void Load(const FileStamp& stamp);
  WinError Save(const RegKey& top);

  const std::filesystem::path file_;
  mutable std::mutex mutex_;  // guards everything below
  RegKey top_;
  uint64_t generation_ = 0;
  FileStamp loaded_;
  bool everLoaded_ = false;
  std::string loadError_;
};

}  // namespace platform
