#pragma once
// Window work that may block (a file, a remote machine) run on a worker thread, so that
// the window keeps working meanwhile: one job at a time, a stop request, and the job's
// progress and end posted to the user-interface thread. The owner hears nothing once the
// runner is gone: the destructor stops the job and joins its thread, and whatever the
// thread had posted is dropped when it arrives.
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "base/UiQueue.h"

namespace app {

// What a job sees of its runner: whether to stop, and where to say how far it got.
class JobControl {
 public:
  JobControl(std::stop_token stop, std::function<void(int percent)> post)
      : stop_(std::move(stop)), post_(std::move(post)) {}

  bool StopRequested() const { return stop_.stop_requested(); }
  const std::stop_token& StopToken() const { return stop_; }
  // Posted only when the whole percentage changed, so a long loop may call it every step.
  void Progress(size_t done, size_t total);

 private:
  std::stop_token stop_;
  std::function<void(int percent)> post_;
  int lastPercent_ = -1;
};

// How a job ended.
struct JobEnd {
  enum class Kind { Done, Failed, Stopped };
  Kind kind = Kind::Done;
  std::string error;  // Failed: the text of what the job threw
};

class BackgroundJob {
 public:
  // Both run on the user-interface thread.
  struct Events {
    std::function<void(int percent)> progress;
    std::function<void(const JobEnd& end)> ended;
  };

  // `ui` must outlive the runner.
  explicit BackgroundJob(base::UiQueue& ui) : ui_(ui) {}
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Runs `work` on a thread of its own. A std::exception out of it ends the job as Failed
  // with its text; a job asked to stop ends as Stopped however it returned. False, and
  // nothing started, while a job runs.
  bool Start(std::function<void(JobControl& job)> work, Events events);
  // Asks the running job to stop; its end still arrives.
  void Stop() { thread_.request_stop(); }
  // From Start until the job's end has been delivered (user-interface thread).
  bool Running() const { return running_; }

 private:
  base::UiQueue& ui_;
  bool running_ = false;
  // Posted tasks hold it weakly: once the runner is gone they do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::jthread thread_;
};

}  // namespace app
