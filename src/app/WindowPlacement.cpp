#include "app/WindowPlacement.h"

#include <array>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/RegIniStore.h"
#include "base/FileIo.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 6> kValueNames = {"Left", "Top", "Width", "Height", "State", "Splitter"};

std::string Prefix(ScreenSize screen) {
  return "MainForm" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return lines;
  std::istringstream in(base::ReadWholeFile(file, {platform::kMiB, "a window placement file"}));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

bool IsSection(std::string_view line, std::string_view* name = nullptr) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  if (name) *name = line.substr(1, line.size() - 2);
  return true;
}

// "name=value" inside the placement section.
bool SplitValue(std::string_view line, std::string_view& name, std::string_view& value) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  name = Trim(line.substr(0, equals));
  value = Trim(line.substr(equals + 1));
  return true;
}

// Which of the values `name` is for this resolution's prefix.
std::optional<size_t> ValueIndex(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  for (size_t i = 0; i < kValueNames.size(); ++i)
    if (name.substr(prefix.size()) == kValueNames[i]) return i;
  return std::nullopt;
}

}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const std::filesystem::path& iniFile, ScreenSize screen) {
  std::vector<std::string> lines;
  try {
    lines = ReadLines(iniFile);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const std::string prefix = Prefix(screen);
  std::array<std::optional<int32_t>, kValueNames.size()> values;
  bool inSection = false;
  for (const std::string& line : lines) {
    std::string_view section;
    if (IsSection(line, &section)) {
      inSection = section == kPlacementSection;
      continue;
    }
    std::string_view name, text;
    if (!inSection || !SplitValue(line, name, text)) continue;
    int32_t number = 0;
    if (const auto index = ValueIndex(name, prefix); index && ParseDecimalInt(text, number)) values[*index] = number;
  }
  if (!values[0] || !values[1] || !values[2] || !values[3]) return std::nullopt;
  WindowPlacement placement{*values[0], *values[1], *values[2], *values[3], WindowState::Normal, std::nullopt};
  if (values[4] == 1) placement.state = WindowState::Minimised;
  if (values[4] == 2) placement.state = WindowState::Maximised;
  if (values[5] && *values[5] > 0) placement.splitter = *values[5];
  return placement;
}

bool WriteWindowPlacement(const std::filesystem::path& iniFile, ScreenSize screen, const WindowPlacement& placement) {
  const std::string prefix = Prefix(screen);
  const std::array<std::optional<int>, kValueNames.size()> numbers = {
      placement.left, placement.top, placement.width, placement.height, static_cast<int>(placement.state),
      placement.splitter};
  std::vector<std::string> fresh;
  for (size_t i = 0; i < kValueNames.size(); ++i)
    if (numbers[i]) fresh.push_back(prefix + std::string(kValueNames[i]) + "=" + std::to_string(*numbers[i]));
  try {
    std::vector<std::string> lines = ReadLines(iniFile);
    std::vector<std::string> out;
    bool inSection = false, written = false;
    for (const std::string& line : lines) {
      std::string_view section;
      if (IsSection(line, &section)) {
        if (inSection && !written) {
          out.insert(out.end(), fresh.begin(), fresh.end());
          written = true;
        }
        inSection = section == kPlacementSection;
      } else if (std::string_view name, value; inSection && SplitValue(line, name, value) && ValueIndex(name, prefix)) {
        continue;  // this resolution's old values: replaced below
      }
      out.push_back(line);
    }
    if (!written) {
      if (!inSection) out.push_back("[" + std::string(kPlacementSection) + "]");
      out.insert(out.end(), fresh.begin(), fresh.end());
    }
    base::AtomicFileWriter writer(iniFile);
    for (const std::string& line : out) writer.Stream() << line << "\r\n";
    writer.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace app
