#pragma once
// TRemoteConnectionCheckThread: the connection check's worker. It walks the machine queue
// (tbServiceInstall) from its first row to its last by a position of its own, never the
// grid's current row, checks each row's machine (MachineConnectionCheck) and writes the
// outcome into the row in one post. A stop request ends the walk before the next row;
// rows it did not come to keep what they held.
//
// Nothing of the window is touched here: after each row and once at the end a task is
// posted to the user-interface queue, and none arrives once the worker is gone.
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "base/UiQueue.h"
#include "queue/MachineConnectionCheck.h"
#include "tables/DataTable.h"

namespace queue {

class TRemoteConnectionCheckThread {
 public:
  struct Events {
    std::function<void()> rowWritten;  // a row's outcome is in the queue
    std::function<void()> terminated;  // the walk has ended, for whatever reason
  };

  // Starts at once. `queue` must outlive the worker; `ui` too.
  TRemoteConnectionCheckThread(tables::DataTable& queue, MachineConnectionCheck check, base::UiQueue& ui,
                               Events events);
  // Stops the walk and waits for the thread: the row at work is still finished.
  ~TRemoteConnectionCheckThread();
  TRemoteConnectionCheckThread(const TRemoteConnectionCheckThread&) = delete;
  TRemoteConnectionCheckThread& operator=(const TRemoteConnectionCheckThread&) = delete;

  // The stop flag: the walk ends once the row at work is written.
  void Terminate() { thread_.request_stop(); }
  bool Terminated() const { return thread_.get_stop_token().stop_requested(); }
  // Waits until the walk has ended.
  void WaitFor();

 private:
  static void Execute(std::stop_token stop, tables::DataTable& queue, const MachineConnectionCheck& check,
                      base::UiQueue& ui, const Events& events, std::weak_ptr<const bool> alive);

  MachineConnectionCheck check_;
  Events events_;
  // Posted tasks hold it weakly: once the worker is gone they do nothing.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  std::jthread thread_;  // last: it runs over the members above
};

}  // namespace queue
