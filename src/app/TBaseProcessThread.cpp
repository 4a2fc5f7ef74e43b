#include "app/TBaseProcessThread.h"

#include <exception>
#include <mutex>

namespace app {

struct TBaseProcessThread::Shared {
  std::mutex mutex;
  std::condition_variable_any changed;
  bool windowThere = true;  // false once abandoned: nothing more is delivered
  bool endEventRan = false;
};

TBaseProcessThread::TBaseProcessThread(base::UiQueue& ui, ProcessWindowMessages window,
                                       std::chrono::milliseconds endPause)
    : ui_(ui), window_(std::move(window)), endPause_(endPause), shared_(std::make_shared<Shared>()) {}

TBaseProcessThread::~TBaseProcessThread() {
  Abandon();
  stopSource_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void TBaseProcessThread::SetOnTerminate(std::function<void()> onTerminate) { onTerminate_ = std::move(onTerminate); }

void TBaseProcessThread::Start() {
  thread_ = std::jthread([this] { Run(); });
}

void TBaseProcessThread::Terminate() { stopSource_.request_stop(); }

bool TBaseProcessThread::Terminated() const { return stopSource_.stop_requested(); }

bool TBaseProcessThread::Finished() const { return finished_.load(); }

void TBaseProcessThread::WaitFor(const std::function<void()>& serve) {
  while (thread_.joinable() && !finished_.load()) serve();
  if (thread_.joinable()) thread_.join();
}

void TBaseProcessThread::Abandon() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->windowThere = false;
  }
  shared_->changed.notify_all();
}

void TBaseProcessThread::PostProgress(int percent) {
  ui_.post([shared = shared_, show = window_.MsgProgress, percent] {
    if (!show) return;
    {
      std::lock_guard lock(shared->mutex);
      if (!shared->windowThere) return;
    }
    show(percent);
  });
}

void TBaseProcessThread::PostActivity(std::string text) {
  ui_.post([shared = shared_, show = window_.MsgMachineActivity, text = std::move(text)] {
    if (!show) return;
    {
      std::lock_guard lock(shared->mutex);
      if (!shared->windowThere) return;
    }
    show(text);
  });
}

void TBaseProcessThread::Run() {
  try {
    Execute();
  } catch (const std::exception&) {
    // The error stays in the worker: the window returns to idle through its end.
  }
  {
    // The pause before the end is reported; a stop request (the window going) cuts it short.
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, stop_, endPause_, [] { return false; });
  }
  ui_.post([shared = shared_, done = window_.MsgWorkerDone] {
    if (!done) return;
    {
      std::lock_guard lock(shared->mutex);
      if (!shared->windowThere) return;
    }
    done();
  });
  if (onTerminate_) {
    ui_.post([shared = shared_, onTerminate = onTerminate_] {
      {
        std::lock_guard lock(shared->mutex);
        if (!shared->windowThere) return;
      }
      onTerminate();
      {
        std::lock_guard lock(shared->mutex);
        shared->endEventRan = true;
      }
      shared->changed.notify_all();
    });
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return shared_->endEventRan || !shared_->windowThere; });
  }
  finished_.store(true);
  // Wakes a window thread that waits for this thread while serving its tasks.
  ui_.post([] {});
}

}  // namespace app
