#pragma once
// Waiting in tests for something other threads bring about, always with a deadline: a
// wait that runs out fails its test with what it was waiting for instead of hanging it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string_view>
#include <thread>

#include "base/UiQueue.h"

namespace testsupport {

// Long enough for a loaded machine under ThreadSanitizer, short of ctest's time-out for a case.
inline constexpr std::chrono::seconds kWaitDeadline{60};

struct NoStep {
  void operator()() const {}
};

// Pumps `ui` until `done()` holds, calling `afterTask()` after each task that ran. `done` is
// asked after every step, so it may also watch what the step changed.
template <typename Done, typename AfterTask = NoStep>
::testing::AssertionResult PumpUntil(base::PumpedUiQueue& ui, Done&& done, std::string_view what,
                                     AfterTask&& afterTask = {}) {
  const auto giveUp = std::chrono::steady_clock::now() + kWaitDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp)
      return ::testing::AssertionFailure() << "gave up after " << kWaitDeadline.count() << " s waiting for " << what;
    if (ui.PumpOne(std::chrono::milliseconds(5))) afterTask();
  }
  return ::testing::AssertionSuccess();
}

// Polls `done()`, for what other threads change without posting to a queue.
template <typename Done>
::testing::AssertionResult WaitUntil(Done&& done, std::string_view what) {
  const auto giveUp = std::chrono::steady_clock::now() + kWaitDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp)
      return ::testing::AssertionFailure() << "gave up after " << kWaitDeadline.count() << " s waiting for " << what;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ::testing::AssertionSuccess();
}

// The answer of a pending call that a stop request must end. The request is made again
// until the call returns: one made before the call began is not seen by it.
template <typename T, typename Stop>
T AnswerOnceStopped(std::future<T> pending, Stop&& stop) {
  EXPECT_TRUE(WaitUntil(
      [&] {
        stop();
        return pending.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
      },
      "the stopped call to return"));
  return pending.get();
}

}  // namespace testsupport
