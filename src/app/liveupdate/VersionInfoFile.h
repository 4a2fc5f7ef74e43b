#pragma once
// The version information file the live update reads from the address in its settings:
// UTF-8 text, one "name=value" a line, blank lines and lines starting with "#" skipped,
// spaces around names and values ignored:
//
//   product=Quorvane
//   version=1.23.100.0
//   address=https://downloads.example.org/quorvane/
//
// "product" names this program, "version" is the offered version ("a.b.c.d") and
// "address" the http or https page it is got from, which the program only shows. Other
// names are allowed and ignored (notes for whoever keeps the file).
#include <optional>
#include <string>
#include <string_view>

#include "app/liveupdate/ProgramVersion.h"

namespace app {

inline constexpr std::string_view kVersionInfoProduct = "Quorvane";
// Longest "address" taken: it is shown in a dialog line.
inline constexpr size_t kVersionInfoMaxAddress = 200;

struct VersionInfo {
  VersionNumber version;
  std::string address;
};

// Nullopt when the file is not one (a line without "=", a name given twice, a missing or
// invalid product, version or address, control characters, text that is not UTF-8).
std::optional<VersionInfo> ParseVersionInfo(std::string_view text);

// An http:// or https:// address (scheme in any case) with a host and no spaces or control
// characters: what the update reads from and what it may offer to open.
bool IsWebAddress(std::string_view address);

}  // namespace app
