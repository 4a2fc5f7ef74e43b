#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Utf.h"
#include "platform/posix/FileDescriptor.h"

namespace platform {

namespace {

// What a file that is not a regular file is, as a message; empty for a regular file.
std::string NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "this is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "this is a device, not a file";
  if (S_ISFIFO(mode)) return "this is a pipe, not a file";
  if (S_ISSOCK(mode)) return "this is a socket, not a file";
  return "this is not a regular file";
}

std::string SizeText(uint64_t bytes) {
  if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

[[noreturn]] void TooLarge(const InputLimit& limit) {
  throw FileError(std::string("the file is larger than ") + limit.what + " can be (at most " +
                  SizeText(limit.maxBytes) + ")");
}

// Why `path` cannot be opened, from the errno of the failed stat or open.
[[noreturn]] void CannotOpen(const std::filesystem::path& path, int error) {
  if (error == ENOENT) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      throw FileError("this is a symbolic link to a file that does not exist");
    throw FileError("the file does not exist");
  }
  if (error == ELOOP) throw FileError("the symbolic links loop (" + SystemReason(error) + ")");
  throw FileError("cannot open the file: " + SystemReason(error));
}

void CheckStatus(const struct stat& info, const InputLimit& limit) {
  if (const std::string problem = NotARegularFile(info.st_mode); !problem.empty()) throw FileError(problem);
  if (static_cast<uint64_t>(info.st_size) > limit.maxBytes) TooLarge(limit);
}

}  // namespace

std::string SystemReason(int error) {
  return error ? std::strerror(error) : "the system gave no reason";
}

void CheckInputFile(const std::filesystem::path& path, const InputLimit& limit) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) CannotOpen(path, errno);
  CheckStatus(info, limit);
}

InputFile::InputFile(const std::filesystem::path& path, const InputLimit& limit) : fd_(-1), limit_(limit) {
  // Checked before opening, so that no device or pipe is ever opened.
  CheckInputFile(path, limit);
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) CannotOpen(path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw FileError("cannot read the file: " + SystemReason(errno));
  CheckStatus(info, limit);  // it may have been replaced in between
  size_ = static_cast<uint64_t>(info.st_size);
  fd_ = fd.release();
}

InputFile::~InputFile() { FileDescriptor closed(fd_); }

size_t InputFile::Read(char* buffer, size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError("cannot read the file: " + SystemReason(errno));
    read_ += static_cast<uint64_t>(got);
    if (read_ > limit_.maxBytes) TooLarge(limit_);  // it grew while read
    return static_cast<size_t>(got);
  }
}

std::string ReadInputFile(const std::filesystem::path& path, const InputLimit& limit) {
  InputFile file(path, limit);
  std::string data;
  data.reserve(static_cast<size_t>(file.Size()));
  char chunk[1 << 16];
  while (const size_t got = file.Read(chunk, sizeof chunk)) data.append(chunk, got);
  return data;
}

std::string ClippedText(std::string_view text, size_t maxChars) {
  size_t pos = 0;
  for (size_t chars = 0; pos < text.size() && chars < maxChars; ++chars) {
    char32_t c = 0;
    if (!DecodeUtf8(text, pos, c)) ++pos;
  }
  if (pos >= text.size()) return std::string(text);
  return std::string(text.substr(0, pos)) + "... (" + std::to_string(text.size() - pos) + " more bytes)";
}

}  // namespace platform
