#include "base/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "base/AppPaths.h"
#include "base/Format.h"
#include "base/LastErrorRecord.h"
#include "platform/LastPlatformError.h"

namespace base {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::array<std::string_view, 4> kLevelWords = {"Error", "Info", "Trace", "Alert"};
constexpr std::string_view kLogExtension = ".Log";
constexpr std::string_view kApiErrorText = "API Error";
constexpr std::string_view kLastErrorText = "Error";

constexpr const char* kNoLogFileName = "No log file name specified.";
constexpr char kCreateFileFailed[] = "LogVoz CreateFile, Error: %s";
constexpr char kCreateMutexFailed[] = "LogVoz CreateMutex, Error: %s";
constexpr char kWaitFailed[] = "LogVoz WaitForSingleObject, Error: %s";
constexpr char kSeekFailed[] = "LogVoz SetFilePointer, Error: %s";
constexpr char kWriteFailed[] = "LogVoz WriteFile, Error: %s";
constexpr char kReleaseFailed[] = "LogVoz ReleaseMutex, Error: %s";

// The reason goes into the last-error record (silently: the log is what failed) and
// the message names the step with that reason.
[[noreturn]] void Fail(const char* step, platform::WinError code, const std::string& reason) {
  StoreLastError(code, reason);
  throw std::runtime_error(Format(step, LastErrorText().c_str()));
}

[[noreturn]] void FailErrno(const char* step, int error) {
  Fail(step, kErrorOwnText, std::generic_category().message(error));
}

[[noreturn]] void FailTimeout() {
  Fail(kWaitFailed, platform::kWaitTimeout, platform::SystemMessage(platform::kWaitTimeout));
}

// Tries until tryOnce() succeeds or the deadline passes, pausing a little longer each time.
template <typename TryOnce>
bool TryUntil(Clock::time_point deadline, TryOnce tryOnce) {
  auto pause = std::chrono::microseconds(20);
  while (!tryOnce()) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::microseconds(2000));
  }
  return true;
}

// The lock on the log file shared by every process writing it. Stands in for a named
// mutex: a process that dies holding it releases it, so an abandoned lock is taken over.
class FileLock {
 public:
  FileLock(int fd, Clock::time_point deadline) : fd_(fd) {
    const bool taken = TryUntil(deadline, [this] {
      int result;
      while ((result = flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
      }
      // Any answer but "held by another" means the shared lock is not to be had at all.
      if (result != 0 && errno != EWOULDBLOCK) FailErrno(kCreateMutexFailed, errno);
      return result == 0;
    });
    if (!taken) FailTimeout();
    held_ = true;
  }
  ~FileLock() {
    if (held_) flock(fd_, LOCK_UN);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  void Release() {
    held_ = false;
    if (flock(fd_, LOCK_UN) != 0) FailErrno(kReleaseFailed, errno);
  }

 private:
  int fd_;
  bool held_ = false;
};

}  // namespace

TVozLog& TVozLog::Instance() {
  static TVozLog log;
  return log;
}

TVozLog::~TVozLog() { Close(); }

std::string TVozLog::FormatLine(LogLevel level, std::string_view text, std::string_view context1,
                                std::string_view context2, std::string_view context3) {
  std::string line(kLevelWords[static_cast<size_t>(level)]);
  line += ',';
  line += text;
  for (std::string_view context : {context1, context2, context3}) {
    if (context.empty()) continue;
    line += ',';
    line += context;
  }
  line += "\r\n";
  return line;
}

fs::path TVozLog::DefaultFileName() {
  const fs::path executable = AppPaths::ExecutablePath();
  if (executable.empty()) return {};
  return AppPaths::ApplicationFolder() / executable.filename().replace_extension(kLogExtension);
}

fs::path TVozLog::FileName() const {
  std::lock_guard lock(mutex_);
  return fileName_ ? *fileName_ : DefaultFileName();
}

void TVozLog::SetFileName(const fs::path& fileName) {
  std::lock_guard lock(mutex_);
  Close();
  fileName_ = fileName;
}

void TVozLog::SetLockTimeout(std::chrono::milliseconds timeout) { lockTimeoutMs_ = timeout.count(); }

void TVozLog::Write(LogLevel level, std::string_view text, std::string_view context1, std::string_view context2,
                    std::string_view context3) {
  const std::string line = FormatLine(level, text, context1, context2, context3);
  // Threads of this process queue on the mutex (a blocking wait cannot starve one of
  // them the way polling can); the time-out applies to the lock shared with other copies.
  std::lock_guard lock(mutex_);
  const auto deadline = Clock::now() + std::chrono::milliseconds(lockTimeoutMs_.load());
  if (fd_ < 0) Open();
  FileLock fileLock(fd_, deadline);
  if (emptyPending_) {
    // Emptied under the lock, so another copy's line is never cut short.
    if (ftruncate(fd_, 0) != 0) {
      const int error = errno;
      fileLock.Release();
      Close();
      FailErrno(kCreateFileFailed, error);
    }
    emptyPending_ = false;
  }
  if (lseek(fd_, 0, SEEK_END) < 0) FailErrno(kSeekFailed, errno);
  // One write() per line (the file is opened with O_DSYNC: on the disk when it returns).
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FailErrno(kWriteFailed, n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  fileLock.Release();
}

void TVozLog::Open() {
  if (!fileName_) fileName_ = DefaultFileName();
  if (fileName_->empty()) throw std::runtime_error(kNoLogFileName);
  std::error_code ignored;  // a folder that cannot be made shows as the open's failure
  fs::create_directories(fileName_->parent_path(), ignored);
  const int fd = ::open(fileName_->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_DSYNC, 0644);
  if (fd < 0) FailErrno(kCreateFileFailed, errno);
  fd_ = fd;
  emptyPending_ = true;
}

void TVozLog::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LogError(std::string_view text, std::string_view context1, std::string_view context2) {
  TVozLog::Instance().Write(LogLevel::kError, text, context1, context2);
}

void LogErrorFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  LogError(text);
}

void LogApiError(std::string_view context1, std::string_view context2) {
  TVozLog::Instance().Write(LogLevel::kError, kApiErrorText, context1, context2,
                            platform::SystemMessage(platform::LastPlatformError()));
}

void LogLastError(std::string_view context1, std::string_view context2) {
  TVozLog::Instance().Write(LogLevel::kError, kLastErrorText, context1, context2, LastErrorText());
}

}  // namespace base
