#include "discovery/BackgroundWalk.h"

namespace discovery {

BackgroundWalk::~BackgroundWalk() {
  stop_ = true;
  *alive_ = false;
  if (thread_.joinable()) thread_.join();
}

bool BackgroundWalk::Start(std::function<void(const std::function<bool()>&)> work, std::function<void()> ended) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  stop_ = false;
  running_ = true;
  std::weak_ptr<bool> alive = alive_;
  thread_ = std::thread([this, work = std::move(work), ended = std::move(ended), alive] {
    work([this] { return stop_.load(); });
    clock_.SleepFor(endPause_);
    ui_.post([this, ended, alive] {
      const std::shared_ptr<bool> still = alive.lock();
      if (!still || !*still) return;
      running_ = false;
      if (ended) ended();
    });
  });
  return true;
}

}  // namespace discovery
