#pragma once
// A clock for a lab whose calls a test holds: every wait of more than nothing (a latency,
// an echo's round trip, a time-out) first passes the gate, then moves the time on as a
// ManualClock does. Close the gate, start the work, WaitHeld: the worker stands in a call
// to a machine. HoldFromWait lets the first waits through, to hold the worker further on.
#include <atomic>
#include <chrono>

#include "platform/Clock.h"
#include "support/Gate.h"

namespace testsupport {

class GatedClock : public platform::ManualClock {
 public:
  void SleepFor(std::chrono::milliseconds duration) override {
    if (duration > std::chrono::milliseconds::zero() && ++waits_ >= holdFrom_) gate.Pass();
    ManualClock::SleepFor(duration);
  }
  // The gate holds the `n`th wait and those after it (1: every wait, the default).
  void HoldFromWait(int n) { holdFrom_ = n; }

  Gate gate;

 private:
  std::atomic<int> waits_{0};
  std::atomic<int> holdFrom_{1};
};

}  // namespace testsupport
