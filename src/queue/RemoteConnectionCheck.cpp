#include "queue/RemoteConnectionCheck.h"

#include <exception>

#include "queue/ServiceInstallTable.h"

namespace queue {
namespace {

// Runs `task` on the user-interface thread unless the worker is gone by then.
void PostWhileAlive(base::UiQueue& ui, const std::function<void()>& task, const std::weak_ptr<const bool>& alive) {
  if (!task) return;
  ui.post([task, alive] {
    if (alive.lock()) task();
  });
}

// The outcome's one post into the row; false when the row has gone or cannot take it.
bool WriteRow(tables::DataTable& queue, tables::Bookmark row, const ConnectionOutcome& outcome) {
  try {
    return queue.Update(row, {{"ImageIndex", static_cast<int32_t>(outcome.status)},
                              {"OperatingSystem", outcome.operatingSystem},
                              {"Descriptions", outcome.description}});
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TRemoteConnectionCheckThread::TRemoteConnectionCheckThread(tables::DataTable& queue, MachineConnectionCheck check,
                                                           base::UiQueue& ui, Events events)
    : check_(std::move(check)), events_(std::move(events)) {
  thread_ = std::jthread(&TRemoteConnectionCheckThread::Execute, std::ref(queue), std::cref(check_), std::ref(ui),
                         std::cref(events_), std::weak_ptr<const bool>(alive_));
}

TRemoteConnectionCheckThread::~TRemoteConnectionCheckThread() {
  Terminate();
  WaitFor();
}

void TRemoteConnectionCheckThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TRemoteConnectionCheckThread::Execute(std::stop_token stop, tables::DataTable& queue,
                                           const MachineConnectionCheck& check, base::UiQueue& ui, const Events& events,
                                           std::weak_ptr<const bool> alive) {
  // The walk's own position: a bookmark, which also leads on past a row deleted meanwhile.
  for (tables::Row row = queue.First(); row && !stop.stop_requested();) {
    const tables::Bookmark at = row.GetBookmark();
    const QueueEntry entry = QueueEntryOf(row);
    // The row is written in any case: each step guards itself.
    ConnectionOutcome outcome{QueueStatus::Offline, kUnknownOperatingSystem, kExceptionOccurs};
    try {
      outcome = check.Check(entry.machineName, entry.domainName);
    } catch (const std::exception&) {
    }
    WriteRow(queue, at, outcome);  // a row that cannot be written leaves the walk going
    PostWhileAlive(ui, events.rowWritten, alive);
    row = queue.Next(at);
  }
  PostWhileAlive(ui, events.terminated, alive);
}

}  // namespace queue
