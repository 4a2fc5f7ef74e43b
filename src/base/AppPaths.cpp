#include "base/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "QuorvaneInstallDirs.h"

namespace base {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHomeVariable = "QUORVANE_HOME";
constexpr const char* kDatabasesFolderName = "Databases";
constexpr const char* kDataFolderName = "Quorvane";

struct State {
  std::mutex mutex;
  fs::path override;                 // SetApplicationFolder; empty when none
  std::optional<fs::path> fallback;  // DefaultFolder, decided once
};

State& Paths() {
  static State state;
  return state;
}

const char* HomeOfUser() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* entry = getpwuid(getuid());  // only under the paths' lock
  return entry ? entry->pw_dir : nullptr;
}

}  // namespace

fs::path AppPaths::ExecutablePath() {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : path;
}

fs::path AppPaths::DefaultFolder(const fs::path& executableFolder, const fs::path& installedData,
                                 const char* xdgDataHome, const char* home) {
  std::error_code ec;
  if (!executableFolder.empty() && !fs::is_directory(executableFolder / installedData, ec) &&
      access(executableFolder.c_str(), W_OK) == 0)
    return executableFolder;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / kDataFolderName;
  const fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
  return base / ".local" / "share" / kDataFolderName;
}

fs::path AppPaths::ApplicationFolder() {
  State& state = Paths();
  std::lock_guard lock(state.mutex);
  if (!state.override.empty()) return state.override;
  if (const char* home = std::getenv(kHomeVariable); home && *home) return fs::absolute(home);
  if (!state.fallback)
    state.fallback = DefaultFolder(ExecutablePath().parent_path(), fs::path(quorvane::kInstalledDataFromPrograms),
                                   std::getenv("XDG_DATA_HOME"), HomeOfUser());
  return *state.fallback;
}

void AppPaths::SetApplicationFolder(const fs::path& folder) {
  fs::path absolute = folder.empty() ? fs::path() : fs::absolute(folder);
  State& state = Paths();
  std::lock_guard lock(state.mutex);
  state.override = std::move(absolute);
}

fs::path AppPaths::DatabasesFolder() {
  const fs::path folder = ApplicationFolder() / kDatabasesFolderName;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw std::runtime_error("Cannot create the folder " + folder.string() + ": " + ec.message());
  return folder;
}

}  // namespace base
