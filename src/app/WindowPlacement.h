#pragma once
// Where the main window stands, kept per screen resolution in "Settings.ini" of the
// application folder, section "MainForm_Positions": value names "MainForm" + width + "x" +
// height + "Left" / "Top" / "Width" / "Height" / "State" (MainForm1024x768Left, ...), so
// each resolution has its own placement. Position and size are those of the window's
// normal (restored) rectangle; the state is 0 normal, 1 minimised, 2 maximised. "Splitter"
// keeps the width of the machine tree's pane beside the queue and the results.
#include <filesystem>
#include <optional>

namespace app {

inline constexpr char kPlacementFile[] = "Settings.ini";  // in the application folder
inline constexpr char kPlacementSection[] = "MainForm_Positions";

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

struct WindowPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  WindowState state = WindowState::Normal;
  std::optional<int> splitter;  // the left pane's width; none stored: the window's own
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The placement stored for this screen size; nullopt when the file or any of the four
// rectangle values is missing or not a number. A missing or unknown state reads as normal, a
// missing splitter as none.
std::optional<WindowPlacement> ReadWindowPlacement(const std::filesystem::path& iniFile, ScreenSize screen);

// Writes the values for this screen size (the splitter when it is set), keeping every other line of the file; the
// file is replaced whole. False when it could not be written.
bool WriteWindowPlacement(const std::filesystem::path& iniFile, ScreenSize screen, const WindowPlacement& placement);

}  // namespace app
