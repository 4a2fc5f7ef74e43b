#pragma once
// Whole-file reads and atomic writes for the program's data files.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace base {

// What went wrong, without the file name (the caller says which file).
class FileIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole file. Throws FileIoError ("does not exist", "is a folder", the system's reason).
std::string ReadWholeFile(const std::filesystem::path& path);

enum class FileAccess {
  Keep,       // an existing file's permissions carry over; a new file gets the defaults
  OwnerOnly,  // readable and writable by the owner alone (files that hold credentials)
};

// Writes a temporary file beside the target and renames it over the target on Commit, so
// a crash or an error never leaves a half-written file. Without Commit the temporary file
// is removed and the target stays as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target, FileAccess access = FileAccess::Keep);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  std::ostream& Stream() { return out_; }
  void Commit();  // throws FileIoError

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::ofstream out_;
  bool committed_ = false;
};

}  // namespace base
