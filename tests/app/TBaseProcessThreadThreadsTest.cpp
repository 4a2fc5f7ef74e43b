// The result window's worker: what reaches its window and in which order, the end event run on
// the window thread while the thread waits for it, and a window that waits for the thread
// while it still needs the window thread.
#include "app/TBaseProcessThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/Gate.h"
#include "support/Wait.h"

namespace {

using namespace std::chrono_literals;

class ScriptedWorker : public app::TBaseProcessThread {
 public:
  ScriptedWorker(base::UiQueue& ui, app::ProcessWindowMessages window, std::function<void(ScriptedWorker&)> run)
      : TBaseProcessThread(ui, std::move(window), 0ms), run_(std::move(run)) {}
  using TBaseProcessThread::PostActivity;
  using TBaseProcessThread::PostProgress;

 protected:
  void Execute() override { run_(*this); }

 private:
  std::function<void(ScriptedWorker&)> run_;
};

struct WindowLog {
  std::vector<std::string> heard;
  app::ProcessWindowMessages Messages() {
    return {[this](int percent) { heard.push_back("progress " + std::to_string(percent)); },
            [this](const std::string& text) { heard.push_back("activity " + text); },
            [this] { heard.push_back("done"); }};
  }
};

void ServeOnce(base::PumpedUiQueue& ui) { ui.PumpOne(10ms); }

TEST(ProcessWorkerThreads, TheWindowHearsTheWorkersPostsThenItsEndThenTheEndEventOnItsOwnThread) {
  base::PumpedUiQueue ui;
  WindowLog window;
  ScriptedWorker worker(ui, window.Messages(), [](ScriptedWorker& self) {
    self.PostProgress(40);
    self.PostActivity("Processing: <RED>\\\\10.0.0.7</RED>");
  });
  std::thread::id endEventThread;
  worker.SetOnTerminate([&] {
    window.heard.push_back("end event");
    endEventThread = std::this_thread::get_id();
  });
  worker.Start();
  ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return worker.Finished(); }, "the worker's end"));
  worker.WaitFor([&] { ServeOnce(ui); });
  ui.PumpPending();
  EXPECT_EQ(window.heard, (std::vector<std::string>{"progress 40", "activity Processing: <RED>\\\\10.0.0.7</RED>",
                                                    "done", "end event"}));
  EXPECT_EQ(endEventThread, std::this_thread::get_id());
}

TEST(ProcessWorkerThreads, AnErrorInTheWorkStaysInTheWorkerAndTheEndStillArrives) {
  base::PumpedUiQueue ui;
  WindowLog window;
  ScriptedWorker worker(ui, window.Messages(), [](ScriptedWorker&) { throw std::runtime_error("lookup failed"); });
  worker.Start();
  ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return !window.heard.empty(); }, "MsgWorkerDone"));
  EXPECT_EQ(window.heard, std::vector<std::string>{"done"});
  worker.WaitFor([&] { ServeOnce(ui); });
}

// The window waits for a worker that still has its end event to run on the window thread:
// the wait serves it, so neither waits for the other for ever.
TEST(ProcessWorkerThreads, WaitingForTheWorkerServesTheEndEventItWaitsFor) {
  base::PumpedUiQueue ui;
  WindowLog window;
  testsupport::Gate gate;
  gate.Close();
  ScriptedWorker worker(ui, window.Messages(), [&](ScriptedWorker& self) {
    while (!self.Terminated()) gate.Pass();
  });
  bool endEventRan = false;
  worker.SetOnTerminate([&] { endEventRan = true; });
  worker.Start();
  ASSERT_TRUE(gate.WaitHeld());
  worker.Terminate();
  gate.Open();
  worker.WaitFor([&] { ServeOnce(ui); });
  EXPECT_TRUE(endEventRan);
  EXPECT_TRUE(worker.Finished());
}

// What a window does: MsgWorkerDone frees the worker, and it may arrive while the window is
// already waiting for the worker (a confirmed close); the inner wait serves the end event
// and the outer one finds the worker finished.
TEST(ProcessWorkerThreads, MsgWorkerDoneArrivingDuringAWaitFreesTheWorkerSafely) {
  base::PumpedUiQueue ui;
  std::shared_ptr<ScriptedWorker> current;
  bool endEventRan = false;
  app::ProcessWindowMessages messages;
  messages.MsgWorkerDone = [&] {
    const std::shared_ptr<ScriptedWorker> keep = current;
    keep->WaitFor([&] { ServeOnce(ui); });
    current.reset();
  };
  testsupport::Gate gate;
  gate.Close();
  current = std::make_shared<ScriptedWorker>(ui, messages, [&](ScriptedWorker&) { gate.Pass(); });
  current->SetOnTerminate([&] { endEventRan = true; });
  current->Start();
  ASSERT_TRUE(gate.WaitHeld());
  gate.Open();
  const std::shared_ptr<ScriptedWorker> waiting = current;
  waiting->WaitFor([&] { ServeOnce(ui); });
  ui.PumpPending();
  EXPECT_TRUE(endEventRan);
  EXPECT_EQ(current, nullptr);
}

TEST(ProcessWorkerThreads, AWorkerFreedWhileItRunsSkipsItsEndEventAndReachesNoWindowAfterwards) {
  base::PumpedUiQueue ui;
  WindowLog window;
  testsupport::Gate gate;
  gate.Close();
  bool endEventRan = false;
  {
    ScriptedWorker worker(ui, window.Messages(), [&](ScriptedWorker& self) {
      gate.Pass();
      self.PostProgress(100);
    });
    worker.SetOnTerminate([&] { endEventRan = true; });
    worker.Start();
    ASSERT_TRUE(gate.WaitHeld());
    gate.Open();
    // Freed without serving the window thread: it must not wait for the end event.
  }
  ui.PumpPending();
  EXPECT_TRUE(window.heard.empty());
  EXPECT_FALSE(endEventRan);
}

}  // namespace
