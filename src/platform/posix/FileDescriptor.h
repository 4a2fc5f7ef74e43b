#pragma once
// A POSIX file descriptor closed when it goes out of scope, and a write that does not
// stop at a partial write or an interrupted call.
#include <cstdint>
#include <span>
#include <utility>

namespace platform {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Hands the descriptor over (to close it and see the result, for instance).
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// False (with errno set) when a write failed.
bool WriteAll(int fd, std::span<const uint8_t> bytes);

}  // namespace platform
