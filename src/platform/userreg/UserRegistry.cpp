#include "platform/userreg/UserRegistry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/MemoryRegistry.h"
#include "platform/OutputFile.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/reg/RegFileReader.h"
#include "platform/reg/RegFileWriter.h"

namespace platform {

namespace {

constexpr const char* kFolder = "Quorvane";
constexpr const char* kFileName = "HKCU.reg";
constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";

// A fresh top key holding an empty HKEY_CURRENT_USER.
RegKey EmptyTop() {
  MemoryRegistry store;
  RegKey user;
  CreateKey(store.Root(), kCurrentUser, user);
  return store.Root();
}

}  // namespace

class UserRegistry::RegFile final : public RegistryMachine {
 public:
  explicit RegFile(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& file() const { return file_; }
  std::string LoadError() const;

  // The file as it is now: read again when another copy has replaced it.
  RegKey Top(uint64_t& generation) override;
  // Under the file's lock: reads the file afresh, applies the change and writes it.
  WinError Change(const std::function<WinError(const RegKey& top)>& change, uint64_t& generation) override;

 private:
  struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& other) const;
  };

  FileStamp Stamp() const;
  // Reads the file into a new top (called with mutex_ held).
  void Load(const FileStamp& stamp);
  WinError Save(const RegKey& top);

  const std::filesystem::path file_;
  mutable std::mutex mutex_;  // guards everything below
  RegKey top_;
  uint64_t generation_ = 0;
  FileStamp loaded_;
  bool everLoaded_ = false;
  std::string loadError_;
};

bool UserRegistry::RegFile::FileStamp::operator==(const FileStamp& other) const {
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::filesystem::path UserConfigFolder() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* entry = ::getpwuid(::getuid());
      home = entry != nullptr ? entry->pw_dir : "/";
    }
    config = std::filesystem::path(home) / ".config";
  }
  return config / kFolder;
}

std::filesystem::path UserRegistry::DefaultFile() { return UserConfigFolder() / kFileName; }

UserRegistry::UserRegistry(std::filesystem::path file, std::string computerName)
    : UserRegistry(std::make_shared<RegFile>(std::move(file)), std::move(computerName)) {}

UserRegistry::UserRegistry(std::shared_ptr<RegFile> store, std::string computerName)
    : StoreRegistry(store, std::move(computerName)), store_(std::move(store)) {}

const std::filesystem::path& UserRegistry::file() const { return store_->file(); }

std::string UserRegistry::LoadError() const { return store_->LoadError(); }

std::string UserRegistry::RegFile::LoadError() const {
  std::lock_guard guard(mutex_);
  return loadError_;
}

UserRegistry::RegFile::FileStamp UserRegistry::RegFile::Stamp() const {
  struct stat info {};
  FileStamp stamp;
  if (::stat(file_.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  return stamp;
}

void UserRegistry::RegFile::Load(const FileStamp& stamp) {
  RegKey top = EmptyTop();
  loadError_.clear();
  if (stamp.exists) {
    try {
      LoadRegFile(file_, top);
    } catch (const RegFileError& error) {
      loadError_ = error.what();
      top = EmptyTop();
    }
  }
  top_ = std::move(top);
  loaded_ = stamp;
  everLoaded_ = true;
  ++generation_;
}

RegKey UserRegistry::RegFile::Top(uint64_t& generation) {
  std::lock_guard guard(mutex_);
  const FileStamp stamp = Stamp();
  if (!everLoaded_ || !(stamp == loaded_)) Load(stamp);
  generation = generation_;
  return top_;
}

WinError UserRegistry::RegFile::Change(const std::function<WinError(const RegKey& top)>& change, uint64_t& generation) {
  std::lock_guard guard(mutex_);
  const auto folder = file_.parent_path();
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) return kErrorRegistryIoFailed;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  }

  // The lock lives in a file of its own: the registry file is replaced by every write,
  // and a lock on it would be on a file that is already gone.
  auto lockPath = file_;
  lockPath += ".lock";
  const FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return kErrorRegistryIoFailed;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return kErrorRegistryIoFailed;
  }
  // Another copy may have written since we last looked (within the same second, even):
  // always start from what the file holds now.
  Load(Stamp());
  generation = generation_;
  if (!loadError_.empty()) return kErrorBadDb;
  if (const WinError failed = change(top_)) return failed;
  return Save(top_);
}

WinError UserRegistry::RegFile::Save(const RegKey& top) {
  RegFileWriter writer;
  std::string root;
  for (uint32_t i = 0; top->EnumSubKey(i, root) == kErrorSuccess; ++i) {
    RegKey key;
    if (const WinError error = top->OpenSubKey(root, key)) return error;
    if (const WinError error = writer.AddKeyTree(key, root)) return error;
  }
  const auto bytes = writer.Bytes();

  static std::atomic<unsigned> counter{0};
  auto temporary = file_;
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const TempFileGuard removedOnSignal(temporary);
  {
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) return kErrorRegistryIoFailed;
    const bool written = ::fchmod(out.get(), 0600) == 0 && WriteAll(out.get(), bytes) && ::fsync(out.get()) == 0;
    if (!written || ::close(out.release()) != 0) {
      ::unlink(temporary.c_str());
      return kErrorRegistryIoFailed;
    }
  }
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return kErrorRegistryIoFailed;
  }
  // Make the rename itself durable.
  if (const FileDescriptor folder(::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder.get() >= 0) {
    ::fsync(folder.get());
  }
  loaded_ = Stamp();
  return kErrorSuccess;
}

}  // namespace platform
