#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/InputFile.h"

namespace platform {

FileLock::FileLock(const std::filesystem::path& file) {
  auto lockPath = file;
  lockPath += ".lock";
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throw FileError("cannot make the lock file " + lockPath.string() + ": " + SystemReason(errno));
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    throw FileError("cannot lock " + lockPath.string() + ": " + SystemReason(error));
  }
}

FileLock::~FileLock() { ::close(fd_); }  // closing releases the lock

}  // namespace platform
