#pragma once
// Forced logging: with the switch -FORCELOG or /FORCELOG (any letter case) on the
// command line, every recorded failure and every trace line goes to the log too.
// Decided once, at first use; when on, the line "Trace,FORCELOG=True" is written then.
#include <string_view>

namespace base {

// Keeps the command line to decide from; both programs' main() call it first.
void SetCommandLine(int argc, const char* const* argv);

// Whether an argument is the forced-logging switch.
bool IsForceLogSwitch(std::string_view argument);

// Decides at the first call, then only reads.
bool ForcedLogging();

// Back to "not yet decided", so the next ForcedLogging() decides again from the kept
// command line. For tests.
void ResetForcedLogging();

// A "Trace" line, written only when forced logging is on.
void LogTrace(std::string_view text, std::string_view context1 = {}, std::string_view context2 = {});
void LogTraceFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace base
