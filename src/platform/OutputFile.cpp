#include "platform/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>

#include "platform/posix/FileDescriptor.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

// --- Temporary files removed on a signal ---

// Fixed slots the signal handler can walk without locks or allocation.
struct TempSlot {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 a file to remove
  char path[PATH_MAX] = {};
};
std::array<TempSlot, 64> tempSlots;

void RemoveTempFilesAndDie(int signal) {
  for (TempSlot& slot : tempSlots)
    if (slot.state.load(std::memory_order_acquire) == 2) ::unlink(slot.path);
  ::raise(signal);  // SA_RESETHAND restored the default action: it ends the program as it would have
}

// Only where nobody else handles the signal: a program with its own handler keeps it.
void InstallSignalCleanup() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = RemoveTempFilesAndDie;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESETHAND;
      ::sigaction(signal, &action, nullptr);
    }
  });
}

int ClaimSlot(const fs::path& path) {
  InstallSignalCleanup();
  const std::string text = path.string();
  if (text.size() >= PATH_MAX) return -1;
  for (size_t i = 0; i < tempSlots.size(); ++i) {
    int expected = 0;
    if (!tempSlots[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(tempSlots[i].path, text.c_str(), text.size() + 1);
    tempSlots[i].state.store(2, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;  // all taken: this file is not removed on a signal
}

// --- Writing ---

std::string TempSuffix() {
  static std::atomic<uint64_t> counter{std::random_device{}()};
  std::ostringstream s;
  s << std::hex << counter.fetch_add(0x9E3779B97F4A7C15ULL);
  return s.str();
}

}  // namespace

FdStreamBuf::FdStreamBuf(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int FdStreamBuf::sync() { return Drain() ? 0 : -1; }

bool FdStreamBuf::Drain() {
  if (error_) return false;
  const auto pending = std::span(reinterpret_cast<const uint8_t*>(pbase()), static_cast<size_t>(pptr() - pbase()));
  if (!WriteAll(fd_, pending)) {
    error_ = errno ? errno : EIO;
    return false;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

TempFileGuard::TempFileGuard(const fs::path& path) : slot_(ClaimSlot(path)) {}

TempFileGuard::~TempFileGuard() {
  if (slot_ >= 0) tempSlots[static_cast<size_t>(slot_)].state.store(0, std::memory_order_release);
}

fs::path WriteTarget(const fs::path& path) {
  fs::path current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::error_code error;
    const fs::path link = fs::read_symlink(current, error);
    if (error) throw FileError("cannot read the symbolic link: " + error.message());
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  throw FileError("the symbolic links loop (" + SystemReason(ELOOP) + ")");
}

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  const bool aThere = ::stat(a.c_str(), &first) == 0, bThere = ::stat(b.c_str(), &second) == 0;
  if (aThere && bThere)
    return S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (aThere != bThere) return false;
  try {
    return fs::weakly_canonical(fs::absolute(WriteTarget(a))) == fs::weakly_canonical(fs::absolute(WriteTarget(b)));
  } catch (const std::exception&) {
    return false;  // a loop: each write is refused on its own
  }
}

struct AtomicFileWriter::State {
  fs::path target;
  // Writing into a temporary file:
  fs::path temp;
  std::optional<FileDescriptor> fd;
  std::optional<TempFileGuard> guard;
  std::optional<FdStreamBuf> buffer;
  std::optional<std::ostream> stream;
  mode_t mode = 0;
  bool setMode = false;
  // Writing into a device or pipe at Commit:
  std::optional<std::ostringstream> direct;
  bool committed = false;
};

AtomicFileWriter::AtomicFileWriter(fs::path target, FileAccess access) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.target = WriteTarget(target);
  struct stat existing {};
  const bool exists = ::stat(s.target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) throw FileError("this is a folder, not a file");
  if (exists && !S_ISREG(existing.st_mode)) {
    s.direct.emplace();
    return;
  }
  const fs::path folder = s.target.has_parent_path() ? s.target.parent_path() : fs::path(".");
  s.temp = folder / ("." + s.target.filename().string() + "." + TempSuffix() + ".tmp");
  if (access == FileAccess::OwnerOnly) {
    s.mode = 0600;
    s.setMode = true;
  } else if (exists) {
    s.mode = existing.st_mode & 07777;
    s.setMode = true;
  }
  // Owner-only from the start: a file opened by someone else before a later chmod would
  // stay readable to them. A new file without a mode of its own gets the umask's.
  const mode_t createMode = s.setMode ? 0600 : 0666;
  s.guard.emplace(s.temp);
  s.fd.emplace(::open(s.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
  if (s.fd->get() < 0) {
    const int error = errno;
    s.guard.reset();
    throw FileError("cannot create a file in " + folder.string() + ": " + SystemReason(error));
  }
  s.buffer.emplace(s.fd->get());
  s.stream.emplace(&*s.buffer);
}

AtomicFileWriter::~AtomicFileWriter() {
  State& s = *state_;
  if (s.committed || s.temp.empty()) return;
  s.stream.reset();
  s.fd.reset();
  ::unlink(s.temp.c_str());
}

std::ostream& AtomicFileWriter::Stream() {
  if (state_->direct) return *state_->direct;
  return *state_->stream;
}

void AtomicFileWriter::Commit() {
  State& s = *state_;
  if (s.direct) {
    const FileDescriptor fd(::open(s.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) throw FileError("cannot open it for writing: " + SystemReason(errno));
    const std::string bytes = std::move(*s.direct).str();
    if (!WriteAll(fd.get(), std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
      throw FileError("cannot write to it: " + SystemReason(errno));
    s.committed = true;
    return;
  }
  s.stream->flush();
  if (s.buffer->Error()) throw FileError("cannot write the file: " + SystemReason(s.buffer->Error()));
  if (!*s.stream) throw FileError("cannot write the file: the text could not be formatted");
  if (s.setMode && ::fchmod(s.fd->get(), s.mode) != 0)
    throw FileError("cannot set the file's permissions: " + SystemReason(errno));
  if (::close(s.fd->release()) != 0) throw FileError("cannot write the file: " + SystemReason(errno));
  if (::rename(s.temp.c_str(), s.target.c_str()) != 0)
    throw FileError("cannot replace the file: " + SystemReason(errno));
  s.committed = true;
}

}  // namespace platform
