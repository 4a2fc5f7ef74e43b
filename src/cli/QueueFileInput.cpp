#include "cli/QueueFileInput.h"

#include <filesystem>

#include "cli/ArgList.h"

namespace cli {

void LoadQueueFile(queue::MachineQueue& machineQueue, base::ScriptedDialogs& dialogs, const std::string& path) {
  dialogs.ClearShown();
  dialogs.QueueFile(std::filesystem::path(path));
  if (machineQueue.List().LoadList()) return;
  const auto shown = dialogs.Shown();
  throw UsageError("cannot read the machine queue " + path +
                   (shown.empty() ? std::string() : ": " + shown.back().message));
}

}  // namespace cli
