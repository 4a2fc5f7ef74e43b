#pragma once
// The program's log: one text file in the application folder, named after the
// executable with the extension ".Log" (quorvane-cli logs to quorvane-cli.Log).
//
// A line is the level word, the text and each non-empty context, joined by commas and
// ended by "\r\n"; texts are written as they are (UTF-8), nothing quoted. The first line
// written in a run empties the file. Every copy of the program writing the same file
// shares one lock on it, so lines of several processes and threads never mix, and each
// line is on the disk before the call returns.
//
// A failure of the log itself throws std::runtime_error naming the step that failed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { kError, kInfo, kTrace, kAlert };

class TVozLog {
 public:
  // The process's log.
  static TVozLog& Instance();

  TVozLog() = default;
  ~TVozLog();
  TVozLog(const TVozLog&) = delete;
  TVozLog& operator=(const TVozLog&) = delete;

  void Write(LogLevel level, std::string_view text, std::string_view context1 = {},
             std::string_view context2 = {}, std::string_view context3 = {});

  // The file this log writes to. Unless set, it is decided at the first write of the run
  // from the application folder and the executable's name, then kept.
  std::filesystem::path FileName() const;
  // Points the log at another file (an empty name makes every write fail). Closes the
  // open file: the next write opens this one and empties it.
  void SetFileName(const std::filesystem::path& fileName);
  // How long a write waits for the lock shared with the other writers.
  void SetLockTimeout(std::chrono::milliseconds timeout);

  static std::string FormatLine(LogLevel level, std::string_view text, std::string_view context1,
                                std::string_view context2, std::string_view context3);
  static std::filesystem::path DefaultFileName();

 private:
  void Open();
  void Close();
  void WriteLocked(const std::string& line);

  // The threads of this process; the lock on the file serves the other processes.
  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> fileName_;
  std::atomic<int64_t> lockTimeoutMs_{1000};
  int fd_ = -1;
  bool emptyPending_ = false;  // the first write of the run empties the file under the lock
};

// Writes an "Error" line.
void LogError(std::string_view text, std::string_view context1 = {}, std::string_view context2 = {});
// LogError with a printf-style text; for contexts use LogError(Format(...), ...).
void LogErrorFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "Error,API Error", the contexts, then the message for the thread's last platform error.
void LogApiError(std::string_view context1 = {}, std::string_view context2 = {});
// "Error,Error", the contexts, then the last-error record's message.
void LogLastError(std::string_view context1 = {}, std::string_view context2 = {});

}  // namespace base
