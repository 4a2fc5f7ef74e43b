#include "app/BackgroundJob.h"

#include <algorithm>
#include <exception>

namespace app {

void JobControl::Progress(size_t done, size_t total) {
  if (total == 0 || !post_) return;
  const int percent = static_cast<int>(std::min(done, total) * 100 / total);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  post_(percent);
}

BackgroundJob::~BackgroundJob() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::Start(std::function<void(JobControl&)> work, Events events) {
  if (running_) return false;
  running_ = true;
  // Taken here, on the user-interface thread: the worker never reads `alive_` itself.
  std::weak_ptr<bool> alive = alive_;
  // Assigning over the previous thread joins it; it has nothing left to do but end.
  thread_ = std::jthread([this, alive, work = std::move(work), events = std::move(events)](std::stop_token stop) {
    base::UiQueue& ui = ui_;
    JobControl control(stop, [&ui, alive, progress = events.progress](int percent) {
      if (!progress) return;
      ui.post([alive, progress, percent] {
        if (alive.lock()) progress(percent);
      });
    });
    JobEnd end;
    try {
      work(control);
    } catch (const std::exception& error) {
      end.kind = JobEnd::Kind::Failed;
      end.error = error.what();
    }
    if (stop.stop_requested()) end = {JobEnd::Kind::Stopped, {}};
    // The thread's last act: once this is posted it touches nothing of the runner.
    ui.post([this, alive, ended = events.ended, end = std::move(end)] {
      if (!alive.lock()) return;
      running_ = false;
      if (ended) ended(end);
    });
  });
  return true;
}

}  // namespace app
