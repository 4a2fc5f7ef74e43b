#include "base/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace base {

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) { return error ? std::strerror(error) : "an unknown error"; }

std::string TempSuffix() {
  static std::atomic<uint64_t> counter{std::random_device{}()};
  std::ostringstream s;
  s << std::hex << counter.fetch_add(0x9E3779B97F4A7C15ULL);
  return s.str();
}

}  // namespace

std::string ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) throw FileIoError("the file does not exist");
  if (fs::is_directory(status)) throw FileIoError("this is a folder, not a file");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileIoError("cannot open the file: " + SystemReason(errno));
  std::string data;
  const auto size = fs::file_size(path, ec);
  if (!ec) data.reserve(static_cast<size_t>(size));
  std::vector<char> chunk(1 << 16);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
    data.append(chunk.data(), static_cast<size_t>(in.gcount()));
  if (in.bad()) throw FileIoError("cannot read the file: " + SystemReason(errno));
  return data;
}

AtomicFileWriter::AtomicFileWriter(fs::path target, FileAccess access) : target_(std::move(target)) {
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::string name = ".";
  name.append(target_.filename().string()).append(".").append(TempSuffix()).append(".tmp");
  temp_ = folder / name;
  errno = 0;
  if (access == FileAccess::OwnerOnly) {
    // Made owner-only from the start: a file opened by someone else in the moment before
    // a later chmod would stay readable to them.
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw FileIoError("cannot create a file in " + folder.string() + ": " + SystemReason(errno));
    ::close(fd);
  }
  out_.open(temp_, std::ios::binary | std::ios::trunc);
  if (!out_) throw FileIoError("cannot create a file in " + folder.string() + ": " + SystemReason(errno));
  std::error_code ec;
  if (access == FileAccess::Keep) {
    if (const auto existing = fs::status(target_, ec); fs::exists(existing)) {
      fs::permissions(temp_, existing.permissions(), fs::perm_options::replace, ec);
    }
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (committed_) return;
  out_.close();
  std::error_code ec;
  fs::remove(temp_, ec);
}

void AtomicFileWriter::Commit() {
  errno = 0;
  out_.flush();
  out_.close();
  if (out_.fail()) throw FileIoError("cannot write the file: " + SystemReason(errno));
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) throw FileIoError("cannot replace the file: " + ec.message());
  committed_ = true;
}

}  // namespace base
