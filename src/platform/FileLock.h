#pragma once
// An exclusive lock between programs (and threads) on a file that is read, changed and
// written back whole, such as the credential file or the product keys library. It is held
// on "<file>.lock" beside the file, since every write replaces the file itself and a lock
// on it would stay with the replaced copy. Whoever holds it re-reads the file before
// changing it, so that no program's change is lost to another's older copy.
#include <filesystem>

namespace platform {

class FileLock {
 public:
  // Waits for the lock. Throws FileError when the lock file cannot be made.
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace platform
