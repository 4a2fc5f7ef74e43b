#include "base/ForcedLogging.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"

namespace base {

namespace {

constexpr std::string_view kForceLogSwitch = "FORCELOG";
constexpr char kForceLogTrace[] = "FORCELOG=%s";

enum State : int { kUndecided, kOff, kOn };

struct Decision {
  std::mutex mutex;  // one thread decides; the others wait for its trace line
  std::atomic<int> state{kUndecided};
  std::vector<std::string> arguments;
};

Decision& TheDecision() {
  static Decision decision;
  return decision;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  Decision& decision = TheDecision();
  std::lock_guard lock(decision.mutex);
  decision.arguments.assign(argv + std::min(argc, 1), argv + std::max(argc, 0));
}

bool IsForceLogSwitch(std::string_view argument) {
  return argument.size() > 1 && (argument[0] == '-' || argument[0] == '/') &&
         EqualsIgnoringCase(argument.substr(1), kForceLogSwitch);
}

bool ForcedLogging() {
  Decision& decision = TheDecision();
  if (const int state = decision.state.load(std::memory_order_acquire); state != kUndecided) return state == kOn;
  std::lock_guard lock(decision.mutex);
  if (const int state = decision.state.load(std::memory_order_acquire); state != kUndecided) return state == kOn;
  const bool on = std::ranges::any_of(decision.arguments, IsForceLogSwitch);
  if (on) {
    try {
      TVozLog::Instance().Write(LogLevel::kTrace, Format(kForceLogTrace, "True"));
    } catch (...) {
      decision.state.store(kOn, std::memory_order_release);  // decided even when the line was lost
      throw;
    }
  }
  decision.state.store(on ? kOn : kOff, std::memory_order_release);
  return on;
}

void ResetForcedLogging() {
  Decision& decision = TheDecision();
  std::lock_guard lock(decision.mutex);
  decision.state.store(kUndecided, std::memory_order_release);
}

void LogTrace(std::string_view text, std::string_view context1, std::string_view context2) {
  if (ForcedLogging()) TVozLog::Instance().Write(LogLevel::kTrace, text, context1, context2);
}

void LogTraceFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  LogTrace(text);
}

}  // namespace base
