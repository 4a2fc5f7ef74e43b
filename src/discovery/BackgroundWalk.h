#pragma once
// The worker of a dialog: one thread at a time, a stop request, and an end notice posted
// to the user-interface thread after a short pause (the dialog's busy state ends then).
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "base/UiQueue.h"
#include "platform/Clock.h"

namespace discovery {

class BackgroundWalk {
 public:
  BackgroundWalk(base::UiQueue& ui, platform::Clock& clock, std::chrono::milliseconds endPause)
      : ui_(ui), clock_(clock), endPause_(endPause) {}
  ~BackgroundWalk();
  BackgroundWalk(const BackgroundWalk&) = delete;
  BackgroundWalk& operator=(const BackgroundWalk&) = delete;

  // Runs `work` (given the stop test) on a thread of its own; `ended` runs on the
  // user-interface thread afterwards. False while a walk runs.
  bool Start(std::function<void(const std::function<bool()>& stopRequested)> work, std::function<void()> ended);
  void Stop() { stop_ = true; }
  bool Running() const { return running_; }

 private:
  base::UiQueue& ui_;
  platform::Clock& clock_;
  std::chrono::milliseconds endPause_;
  std::atomic<bool> stop_{false};
  bool running_ = false;  // user-interface thread only
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread thread_;
};

}  // namespace discovery
