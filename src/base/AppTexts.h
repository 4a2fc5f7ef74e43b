#pragma once
// Texts of the application shell that more than one place shows.
#include <string_view>

namespace base {

inline constexpr std::string_view kMainCaption =
    "Quorvane - Scan Digital Product ID and Other License Codes in Networks";
// The application title: caption of the general error box and of message boxes.
inline constexpr std::string_view kApplicationTitle = "Tessivar";
// Root of every setting and preference below HKEY_CURRENT_USER.
inline constexpr std::string_view kRegIniPath = "Software\\Quorvane";

}  // namespace base
