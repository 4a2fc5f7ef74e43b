// The runner of window work on a worker: the end and the progress arrive through the UI
// queue and only there, a stop request reaches the job, what the job threw is the error's
// text, and a runner destroyed while its job runs waits for the thread and then stays silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/BackgroundJob.h"
#include "base/UiQueue.h"
#include "support/Wait.h"

namespace app {
namespace {

// Blocks the job until its stop is requested; no time passes on its own.
void WaitForStop(const JobControl& job) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  woken.wait(lock, job.StopToken(), [] { return false; });
}

struct Heard {
  std::vector<int> progress;
  std::optional<JobEnd> end;
  BackgroundJob::Events Events() {
    return {[this](int percent) { progress.push_back(percent); }, [this](const JobEnd& e) { end = e; }};
  }
};

TEST(BackgroundJobThreads, TheResultAndTheProgressArriveOnlyThroughTheQueueAndOneJobRunsAtATime) {
  base::PumpedUiQueue ui;
  BackgroundJob runner(ui);
  Heard heard;
  auto result = std::make_shared<std::string>();
  std::latch release(1);
  ASSERT_TRUE(runner.Start(
      [&release, result](JobControl& job) {
        release.wait();
        for (size_t i = 0; i <= 400; ++i) job.Progress(i, 400);
        *result = "PC1\r\nPC2\r\n";
      },
      heard.Events()));
  EXPECT_TRUE(runner.Running());
  EXPECT_FALSE(runner.Start([](JobControl&) {}, {}));  // refused while the first works
  release.count_down();

  ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return heard.end.has_value(); }, "the job's end"));
  EXPECT_EQ(heard.end->kind, JobEnd::Kind::Done);
  EXPECT_EQ(*result, "PC1\r\nPC2\r\n");
  EXPECT_FALSE(runner.Running());
  // Each whole percentage once, in order: 401 steps give 101 reports.
  ASSERT_EQ(heard.progress.size(), 101u);
  EXPECT_EQ(heard.progress.front(), 0);
  EXPECT_EQ(heard.progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(heard.progress.begin(), heard.progress.end()));

  // Once the end is in, the next job starts.
  Heard again;
  ASSERT_TRUE(runner.Start([](JobControl&) {}, again.Events()));
  ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return again.end.has_value(); }, "the second job's end"));
  EXPECT_EQ(again.end->kind, JobEnd::Kind::Done);
}

TEST(BackgroundJobThreads, AStoppedJobEndsAsStoppedHoweverItReturned) {
  struct Case {
    const char* name;
    bool throwsWhenStopped;
  };
  for (const Case c : {Case{"returns", false}, Case{"throws", true}}) {
    SCOPED_TRACE(c.name);
    base::PumpedUiQueue ui;
    BackgroundJob runner(ui);
    Heard heard;
    std::latch started(1);
    ASSERT_TRUE(runner.Start(
        [&started, c](JobControl& job) {
          started.count_down();
          WaitForStop(job);
          if (c.throwsWhenStopped) throw std::runtime_error("the write was abandoned");
        },
        heard.Events()));
    started.wait();
    EXPECT_EQ(ui.PumpPending(), 0u);  // nothing while the job waits
    runner.Stop();
    ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return heard.end.has_value(); }, "the stopped job's end"));
    EXPECT_EQ(heard.end->kind, JobEnd::Kind::Stopped);
    EXPECT_EQ(heard.end->error, "");
    EXPECT_FALSE(runner.Running());
  }
}

TEST(BackgroundJobThreads, WhatTheJobThrewIsTheErrorText) {
  base::PumpedUiQueue ui;
  BackgroundJob runner(ui);
  Heard heard;
  ASSERT_TRUE(runner.Start(
      [](JobControl&) { throw std::runtime_error("Cannot write /x/names.txt: Permission denied"); }, heard.Events()));
  ASSERT_TRUE(testsupport::PumpUntil(ui, [&] { return heard.end.has_value(); }, "the failed job's end"));
  EXPECT_EQ(heard.end->kind, JobEnd::Kind::Failed);
  EXPECT_EQ(heard.end->error, "Cannot write /x/names.txt: Permission denied");
  EXPECT_FALSE(runner.Running());
}

TEST(BackgroundJobThreads, DestroyedWhileItsJobRunsItJoinsTheThreadAndNothingOfItRunsLater) {
  base::PumpedUiQueue ui;
  std::atomic<bool> jobReturned{false};
  int heardEvents = 0;
  {
    BackgroundJob runner(ui);
    std::latch started(1);
    ASSERT_TRUE(runner.Start(
        [&](JobControl& job) {
          job.Progress(1, 2);  // posted before the runner goes
          started.count_down();
          WaitForStop(job);
          jobReturned = true;
        },
        {[&](int) { ++heardEvents; }, [&](const JobEnd&) { ++heardEvents; }}));
    started.wait();
  }
  // The destructor asked the job to stop and waited for its thread.
  EXPECT_TRUE(jobReturned);
  // Its progress and its end are in the queue, and are dropped when they run.
  EXPECT_EQ(ui.PumpPending(), 2u);
  EXPECT_EQ(heardEvents, 0);
}

}  // namespace
}  // namespace app
