#pragma once
// A gate a worker passes through, so that a test holds the worker in the middle of its work
// without any time passing: Close, start the work, WaitHeld, look, Open. Copies share one
// gate, so a worker that keeps a copy keeps the gate alive as long as it runs.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

#include "support/Wait.h"

namespace testsupport {

class Gate {
 public:
  void Close() {
    std::lock_guard lock(state_->mutex);
    state_->open = false;
  }
  void Open() {
    {
      std::lock_guard lock(state_->mutex);
      state_->open = true;
    }
    state_->changed.notify_all();
  }
  // Until a worker waits at the closed gate.
  bool WaitHeld() {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kWaitDeadline, [this] { return state_->held > 0; });
  }
  // Whether a worker waits at the gate now.
  bool Held() const {
    std::lock_guard lock(state_->mutex);
    return state_->held > 0;
  }
  // The worker's side: returns once the gate is open.
  void Pass() const {
    std::unique_lock lock(state_->mutex);
    ++state_->held;
    state_->changed.notify_all();
    state_->changed.wait(lock, [this] { return state_->open; });
    --state_->held;
  }
  // As Pass, but a stop request lets the worker go as well: false when it was stopped.
  bool Pass(std::stop_token stop) const {
    std::unique_lock lock(state_->mutex);
    ++state_->held;
    state_->changed.notify_all();
    const bool opened = state_->changed.wait(lock, stop, [this] { return state_->open; });
    --state_->held;
    return opened;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable_any changed;  // _any: a stop request can end a wait
    bool open = true;
    int held = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testsupport
