#pragma once
// How workers hand work to the user-interface thread: post a task, the UI thread runs it
// later, in posting order. The desktop program posts through a queued Qt call; the CLI and
// the tests use PumpedUiQueue and pump it on their main thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace base {

class UiQueue {
 public:
  using Task = std::function<void()>;
  virtual ~UiQueue() = default;
  // Safe from any thread; never waits for the task to run.
  virtual void post(Task task) = 0;
};

class PumpedUiQueue : public UiQueue {
 public:
  void post(Task task) override;
  // Runs every task posted so far (and those they post); returns how many ran.
  size_t PumpPending();
  // Waits up to `timeout` for a task, then runs what is there. False when none came.
  bool PumpOne(std::chrono::milliseconds timeout);

 private:
  bool RunFront(std::unique_lock<std::mutex>& lock);
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Task> tasks_;
};

}  // namespace base
