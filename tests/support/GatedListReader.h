#pragma once
// A list file reader for app::ListFileTools that waits at a gate before it reads, so that
// a test holds a Load or Merge List in the middle of its read without any time passing.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/ListFileTools.h"
#include "support/Wait.h"

namespace testsupport {

class GatedListReader {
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
  // Until a read waits at the closed gate.
  bool WaitHeld() {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kWaitDeadline, [this] { return state_->held > 0; });
  }
  // The reader to give the tools; it keeps the gate's state alive as long as it runs.
  app::ListFileReader Reader() const {
    return [state = state_](const std::filesystem::path& file, const std::vector<tables::Field>& fields,
                            const tables::ProgressFunction& progress) {
      {
        std::unique_lock lock(state->mutex);
        ++state->held;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->open; });
        --state->held;
      }
      return tables::ReadTableFile(file, &fields, progress);
    };
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int held = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testsupport
