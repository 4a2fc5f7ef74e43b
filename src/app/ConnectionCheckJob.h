#pragma once
// The main window's connection check: its one worker (TRemoteConnectionCheckThread) over
// the machine queue, the options its dialog keeps while the program runs, and the end of
// the walk handed back on the user-interface thread. Everything here runs on that thread.
#include <functional>
#include <memory>

#include "base/UiQueue.h"
#include "queue/MachineConnectionCheck.h"
#include "queue/RemoteConnectionCheck.h"
#include "tables/DataTable.h"

namespace app {

inline constexpr char kMachineQueueIsEmpty[] =
    "Machine Queue is Empty!\r\rBefore you can process this action you\rneed to add one or more computers to queue.\r";
inline constexpr char kMachineQueueIsEmptyTitle[] = "Machine Queue is Empty";
inline constexpr int kMachineQueueIsEmptyLines = 4;
inline constexpr char kDisableMachineQueueWarning[] =
    "Enable/Disable Machine Queue\r\rBy unchecking and enable machine queue grid to be active\rwhile executing the "
    "connection status check, please avoid to\rclick any line while the scan is in progress. You are only\rallowed "
    "to scroll up/down with the computer mouse.\r\rThank you.\r";
inline constexpr char kDisableMachineQueueTitle[] = "Disable Machine Queue";
inline constexpr int kDisableMachineQueueLines = 8;
// The message pane when a check starts and when it has ended.
inline constexpr char kAnalyzingStarted[] = "Analyzing Remote Connection Status - Started!";
inline constexpr char kAnalyzingFinished[] = "Analyzing Remote Connection Status - Finished!";

// The options of a check, as the dialog "Remote Host - Connection Status" last confirmed them.
struct ConnectionCheckOptions {
  int pingResponseSeconds = queue::kDefaultPingResponseSeconds;  // sePingResponseTime
  bool disableMachineQueue = true;                               // cbDisableMachineQueue
  // Not in the dialog: how long each call to a machine may take (the command line sets it).
  platform::CallTimeout callTimeout = platform::kDefaultCallTimeout;
  friend bool operator==(const ConnectionCheckOptions&, const ConnectionCheckOptions&) = default;
};

class ConnectionCheckJob {
 public:
  struct Events {
    std::function<void()> rowWritten;  // a row's outcome is in the queue
    std::function<void()> ended;       // the worker has ended and is gone
  };

  // `ui` and `queue` must outlive the job.
  ConnectionCheckJob(base::UiQueue& ui, tables::DataTable& queue) : ui_(ui), queue_(queue) {}
  // Stops a running check and waits for its worker; its end event does not run.
  ~ConnectionCheckJob();
  ConnectionCheckJob(const ConnectionCheckJob&) = delete;
  ConnectionCheckJob& operator=(const ConnectionCheckJob&) = delete;

  // Starts the worker over the queue with `check`; false, starting nothing, while one runs.
  bool Start(queue::MachineConnectionCheck check, bool queueLeftActive, Events events);
  // From Start until the worker's end has been handled.
  bool Running() const { return worker_ != nullptr; }
  // The queue grid stays active during this check.
  bool QueueLeftActive() const { return Running() && queueLeftActive_; }
  // "Stop": the worker ends once the row at work is written; its end arrives as usual.
  void Stop();
  // Closing: stops the worker and waits for it, then ends the check at once (its end
  // event runs now; the worker's own notice, still on its way, is dropped).
  void StopAndWait();

 private:
  void WorkerEnded();

  base::UiQueue& ui_;
  tables::DataTable& queue_;
  bool queueLeftActive_ = false;
  Events events_;
  std::unique_ptr<queue::TRemoteConnectionCheckThread> worker_;
};

}  // namespace app
