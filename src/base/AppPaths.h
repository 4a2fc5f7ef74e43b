#pragma once
// Where the program keeps its working files: the application folder and its
// "Databases" subfolder.
//
// The application folder is, first to last:
//   - the folder given to SetApplicationFolder (the CLI's --data-dir, tests);
//   - $QUORVANE_HOME when set and not empty;
//   - the executable's folder when this user may write to it, unless the program is an
//     installed copy (its data folder, ../share/quorvane, beside it): an installed program,
//     even run by root, never writes into /usr/bin;
//   - $XDG_DATA_HOME/Quorvane (default ~/.local/share/Quorvane).
// Safe to call from any thread.
#include <filesystem>

namespace base {

class AppPaths {
 public:
  AppPaths() = delete;

  // The running executable's full path (/proc/self/exe); empty when it cannot be learned.
  static std::filesystem::path ExecutablePath();

  static std::filesystem::path ApplicationFolder();
  // Replaces the application folder for the rest of the run; an empty path undoes it.
  static void SetApplicationFolder(const std::filesystem::path& folder);

  // ApplicationFolder()/Databases, created (with the application folder) when missing.
  // Throws std::runtime_error when it cannot be created.
  static std::filesystem::path DatabasesFolder();

  // The default choice between the executable's folder and the per-user data folder;
  // `installedData` is where an installed copy's data folder lies, relative to the
  // executable's folder. xdgDataHome and home may be null (unset).
  static std::filesystem::path DefaultFolder(const std::filesystem::path& executableFolder,
                                             const std::filesystem::path& installedData, const char* xdgDataHome,
                                             const char* home);
};

}  // namespace base
