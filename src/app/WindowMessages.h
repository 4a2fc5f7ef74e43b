#pragma once
// The message pane captions of the workers' messages to the main window: MsgBuildingNetwork
// (a tree loader starts on a network) and MsgMachineActivity (what a loader or the machine
// information collection does on a machine). The other messages (MsgProgress,
// MsgWorkerDone, MsgAfterShow) carry no text.
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr char kBuildingNetwork[] = "Building %s Network Information";
inline constexpr char kProcessingMachinePrefix[] = "Processing Machine: <RED>";
inline constexpr char kProcessingMachineSuffix[] = "</RED> ";

// "Building NAME Network Information"; empty without a name.
std::string BuildingNetworkCaption(const std::optional<std::string>& network);

// "Processing Machine: <RED>NAME</RED> " + the activity's text (by its low byte, 0 to 9;
// another number has no text); nullopt without a name: the pane keeps its caption.
std::optional<std::string> MachineActivityCaption(int activity, const std::optional<std::string>& machine);

}  // namespace app
