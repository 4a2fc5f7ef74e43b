#pragma once
// How the program writes a file: whole or not at all. The bytes go to a temporary file
// beside the target, which is renamed over it on Commit; the temporary file goes when the
// writer is dropped, and also when SIGINT, SIGTERM or SIGHUP ends the program meanwhile.
// A symbolic link is written through: the file it names is replaced and keeps its mode.
// A device or pipe (a link to /dev/null, /dev/stdout) is written straight into, at Commit.
// Every failure is a FileError with the system's reason.
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>

#include "platform/InputFile.h"

namespace platform {

enum class FileAccess {
  Keep,       // an existing file's permissions carry over; a new file gets the defaults
  OwnerOnly,  // readable and writable by the owner alone, whatever it was (files that hold credentials)
};

// Where a write to `path` lands: the file its symbolic links name (it may not exist yet).
// Throws FileError for a loop.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// True when writing both paths would write one file (through links, also one not there yet).
// Devices and pipes are never the same file: writing /dev/null twice harms nothing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A stream buffer writing to a file descriptor that keeps the errno of its first failed
// write, so that the message says why (a full disk, a closed pipe).
class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd);
  int Error() const { return error_; }  // 0 while every write succeeded

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_;
};

// While it lives, a signal that ends the program removes this file first.
class TempFileGuard {
 public:
  explicit TempFileGuard(const std::filesystem::path& path);
  ~TempFileGuard();
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;

 private:
  int slot_;
};

class AtomicFileWriter {
 public:
  // Throws FileError when the target is a folder or its folder takes no new file.
  explicit AtomicFileWriter(std::filesystem::path target, FileAccess access = FileAccess::Keep);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  std::ostream& Stream();
  void Commit();  // throws FileError; the target is then as it was

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
