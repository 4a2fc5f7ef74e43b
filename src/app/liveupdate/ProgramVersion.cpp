#include "app/liveupdate/ProgramVersion.h"

#include <limits>

namespace app {

std::string VersionNumber::Text() const {
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
         std::to_string(parts[3]);
}

std::optional<VersionNumber> ParseVersionNumber(std::string_view text) {
  VersionNumber version;
  size_t part = 0;
  uint64_t value = 0;
  bool digits = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      if (!digits || part == version.parts.size()) return std::nullopt;
      version.parts[part++] = static_cast<uint32_t>(value);
      value = 0;
      digits = false;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    digits = true;
  }
  if (part != version.parts.size()) return std::nullopt;
  return version;
}

VersionNumber RunningVersion() { return *ParseVersionNumber(kRunningVersion); }

}  // namespace app
