#pragma once
// "--queue FILE.mqd" of the commands that walk a machine queue: the file read into the
// queue as its "&Load List" reads it.
#include <string>

#include "base/ScriptedDialogs.h"
#include "queue/MachineQueue.h"

namespace cli {

// The queue's "Load List" with the file as the dialog's answer; UsageError, with the
// message the load showed, when the file cannot be read.
void LoadQueueFile(queue::MachineQueue& machineQueue, base::ScriptedDialogs& dialogs, const std::string& path);

}  // namespace cli
