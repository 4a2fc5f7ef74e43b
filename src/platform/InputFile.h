#pragma once
// How the program reads a file it is given: a regular file only (a folder, a device, a
// pipe or a symbolic link loop is refused with what it is), no more bytes than its format
// can hold (a link to /dev/zero or a huge file cannot exhaust memory), and the system's
// own reason when it cannot be read.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// What is wrong with a file, without its name (the caller says which file).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr uint64_t kMiB = uint64_t{1} << 20;

// What a reader allows: at most `maxBytes`, said as "larger than <what> can be".
struct InputLimit {
  uint64_t maxBytes;
  const char* what;  // "a table file"
};

// The whole file. Throws FileError.
std::string ReadInputFile(const std::filesystem::path& path, const InputLimit& limit);

// A file read a piece at a time, under the same rule, for readers that keep only what they
// are working on. Throws FileError.
class InputFile {
 public:
  InputFile(const std::filesystem::path& path, const InputLimit& limit);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size when it was opened.
  uint64_t Size() const { return size_; }
  // Up to `count` more bytes into `buffer`; 0 at the end of the file.
  size_t Read(char* buffer, size_t count);

 private:
  int fd_;
  uint64_t size_ = 0;
  uint64_t read_ = 0;
  InputLimit limit_;
};

// The same checks without reading, for a library that opens the file itself. Throws FileError.
void CheckInputFile(const std::filesystem::path& path, const InputLimit& limit);

// Text from outside shown in a message: at most `maxChars` characters, then how much was cut.
std::string ClippedText(std::string_view text, size_t maxChars = 60);

// The system's text for an errno value; never "unknown error" for 0.
std::string SystemReason(int error);

}  // namespace platform
