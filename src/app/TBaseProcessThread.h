#pragma once
// The worker of a result window (the tool windows "Add Machines via IP-Range", "Fetched
// Machines", the administrator rights and the disconnected machines windows). The derived
// worker does its work in Execute; on every way out of it the base pauses (200 ms unless a
// test sets less), posts MsgWorkerDone to its window, then runs its end event on the
// user-interface thread and waits for it, as the thread ends.
//
// It never touches a widget: it reaches its window only through what it posts (MsgProgress,
// MsgMachineActivity, MsgWorkerDone) and the end event. The window frees it on MsgWorkerDone;
// freeing waits for the thread. A window that must wait for it while it runs (a confirmed
// close) calls WaitFor with a function that serves the user-interface thread's tasks, so the
// end event the thread waits for still runs and neither waits for the other.
//
// Once the window is gone (Abandon, or the worker freed) nothing more reaches it: posted
// messages arrive as nothing and the end event is skipped.
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "base/UiQueue.h"

namespace app {

inline constexpr std::chrono::milliseconds kWorkerEndPause{200};

// What a result window hears from its worker, on the user-interface thread.
struct ProcessWindowMessages {
  std::function<void(int percent)> MsgProgress;
  std::function<void(const std::string& text)> MsgMachineActivity;
  std::function<void()> MsgWorkerDone;
};

class TBaseProcessThread {
 public:
  // `ui` must outlive the worker.
  TBaseProcessThread(base::UiQueue& ui, ProcessWindowMessages window,
                     std::chrono::milliseconds endPause = kWorkerEndPause);
  // Asks the thread to stop and joins it (its end event is skipped: the window is going).
  virtual ~TBaseProcessThread();
  TBaseProcessThread(const TBaseProcessThread&) = delete;
  TBaseProcessThread& operator=(const TBaseProcessThread&) = delete;

  // The end event: runs on the user-interface thread as the thread ends, which waits for it.
  // Set it before Start.
  void SetOnTerminate(std::function<void()> onTerminate);
  void Start();
  // The stop request; the worker checks it between items.
  void Terminate();
  bool Terminated() const;
  // True once the thread has done everything, its end event included.
  bool Finished() const;
  // Waits until the thread has finished, calling `serve` meanwhile to run the tasks posted to
  // the user-interface thread (it should wait a short while for one, then return).
  void WaitFor(const std::function<void()>& serve);
  // The window is going: nothing more is delivered to it, the end event is not waited for.
  void Abandon();

 protected:
  // The derived worker's run, on the thread.
  virtual void Execute() = 0;
  const std::stop_token& StopToken() const { return stop_; }
  // MsgProgress with the percent.
  void PostProgress(int percent);
  // MsgMachineActivity with an owned copy of the text.
  void PostActivity(std::string text);

 private:
  struct Shared;
  void Run();

  base::UiQueue& ui_;
  ProcessWindowMessages window_;
  std::chrono::milliseconds endPause_;
  std::function<void()> onTerminate_;
  std::stop_source stopSource_;
  std::stop_token stop_ = stopSource_.get_token();
  // Shared with what the thread posts, which may arrive after the worker is gone.
  std::shared_ptr<Shared> shared_;
  std::atomic<bool> finished_{false};
  std::jthread thread_;  // last: joined before the rest goes
};

}  // namespace app
