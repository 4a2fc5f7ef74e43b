#pragma once
// Which lab folder the desktop program works on when it works on a lab (see
// app/DesktopNetwork.h): the one given with "--lab DIR", else the one the settings name
// (Settings::LabFolder), else the bundled demo lab ($QUORVANE_DEMO_LAB_DIR, "demo-lab"
// beside the executable, where the build puts it, or the installed copy). The window names
// the choice in its status bar, so a simulated network is never taken for a real one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr char kDemoLabEnvironment[] = "QUORVANE_DEMO_LAB_DIR";
inline constexpr char kDemoLabFolderName[] = "demo-lab";

struct LabChoice {
  std::filesystem::path folder;
  bool demo = false;  // the bundled demo lab
};

// The bundled demo lab: `environmentFolder` when given and not empty, else
// `executableFolder`/demo-lab when that is a folder, else `executableFolder`/`installedCopy`
// (an installed program's copy, e.g. ../share/quorvane/demo-lab).
std::filesystem::path BundledDemoLab(const char* environmentFolder, const std::filesystem::path& executableFolder,
                                     const std::filesystem::path& installedCopy);

// The first of `argument`, `setting` (when not empty) and `demoLab`. A choice that names
// the demo lab's folder counts as the demo.
LabChoice ChooseLab(const std::optional<std::filesystem::path>& argument, std::string_view setting,
                    const std::filesystem::path& demoLab);

// What the status bar says: "Demo network (simulated): NAME" or "Simulated network: NAME
// (FOLDER)".
std::string NetworkStatusText(const LabChoice& choice, std::string_view labName);

}  // namespace app
