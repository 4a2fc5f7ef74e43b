#pragma once
// The core's texts are UTF-8; these convert them for and from the widgets.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace gui {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStdString(const QString& text) { return text.toUtf8().toStdString(); }

// A path as a widget shows it, and a path typed or chosen in one.
inline QString PathText(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }
inline std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(text.toStdU16String()); }

// A message as the core writes it, a carriage return (or CR LF) starting a new line, as a
// label shows it; trailing line breaks are dropped.
inline QString MessageLines(std::string_view message) {
  QString text = ToQString(message);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

}  // namespace gui
