#include "app/HostNameSearchThread.h"

#include <exception>
#include <thread>
#include <utility>

namespace app {

HostNameSearchThread::HostNameSearchThread(base::UiQueue& ui, ProcessWindowMessages window,
                                           platform::Resolver& resolver, discovery::HostNameSearch search,
                                           tables::DataTable& found, std::chrono::milliseconds endPause)
    : TBaseProcessThread(ui, std::move(window), endPause),
      resolver_(resolver),
      search_(std::move(search)),
      found_(found) {}

// The thread reads the members above, so it is waited for here, before they go. The window
// is going: its end event is skipped, so the wait needs nothing served.
HostNameSearchThread::~HostNameSearchThread() {
  Terminate();
  Abandon();
  WaitFor([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

std::string HostNameSearchThread::FatalError() const {
  std::lock_guard lock(errorLock_);
  return fatalError_;
}

void HostNameSearchThread::Execute() {
  try {
    discovery::SearchHostNames(
        resolver_, search_, found_, [this] { return Terminated(); },
        [this](const std::string& status) { PostActivity(status); });
  } catch (const std::exception& error) {
    std::lock_guard lock(errorLock_);
    fatalError_ = error.what();
  }
}

}  // namespace app
