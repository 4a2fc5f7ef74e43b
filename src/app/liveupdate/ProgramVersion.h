#pragma once
// Program versions of the form "a.b.c.d", compared by number part by part (1.23.86.163
// comes before 1.23.100.0), and the version of this program.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The version this program reports and compares against what the update server offers.
inline constexpr std::string_view kRunningVersion = "1.23.86.163";

struct VersionNumber {
  std::array<uint32_t, 4> parts{};

  friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
  std::string Text() const;
};

// Four parts of decimal digits separated by dots, each within 32 bits; nothing else (no
// spaces, signs or missing parts).
std::optional<VersionNumber> ParseVersionNumber(std::string_view text);

VersionNumber RunningVersion();

}  // namespace app
