#include "app/WindowMessages.h"

#include <array>

#include "base/Format.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 10> kActivityTexts = {
    "starting...",
    "fetching extra information...",
    "fetching WMI information...",
    "collecting Installed Applications...",
    "checking/fetching from database...",
    "collecting Printers...",
    "collecting Shares...",
    "collecting Disk Information...",
    "collection Drive Mappings...",
    "refreshing via IP Range...",
};

}  // namespace

std::string BuildingNetworkCaption(const std::optional<std::string>& network) {
  return network ? base::Format(kBuildingNetwork, network->c_str()) : std::string();
}

std::optional<std::string> MachineActivityCaption(int activity, const std::optional<std::string>& machine) {
  if (!machine) return std::nullopt;
  const size_t index = static_cast<size_t>(activity & 0xFF);
  const std::string_view text = index < kActivityTexts.size() ? kActivityTexts[index] : std::string_view();
  return kProcessingMachinePrefix + *machine + kProcessingMachineSuffix + std::string(text);
}

}  // namespace app
