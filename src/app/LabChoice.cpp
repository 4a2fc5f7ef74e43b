#include "app/LabChoice.h"

namespace app {

namespace {

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

std::filesystem::path BundledDemoLab(const char* environmentFolder, const std::filesystem::path& executableFolder,
                                     const std::filesystem::path& installedCopy) {
  if (environmentFolder && *environmentFolder) return environmentFolder;
  const std::filesystem::path built = executableFolder / kDemoLabFolderName;
  std::error_code error;
  if (std::filesystem::is_directory(built, error)) return built;
  return (executableFolder / installedCopy).lexically_normal();
}

LabChoice ChooseLab(const std::optional<std::filesystem::path>& argument, std::string_view setting,
                    const std::filesystem::path& demoLab) {
  std::filesystem::path folder = demoLab;
  if (argument) folder = *argument;
  else if (!setting.empty()) folder = std::filesystem::path(setting);
  return {folder, SameFolder(folder, demoLab)};
}

std::string NetworkStatusText(const LabChoice& choice, std::string_view labName) {
  const std::string name = labName.empty() ? choice.folder.filename().string() : std::string(labName);
  if (choice.demo) return "Demo network (simulated): " + name;
  return "Simulated network: " + name + " (" + choice.folder.string() + ")";
}

}  // namespace app
