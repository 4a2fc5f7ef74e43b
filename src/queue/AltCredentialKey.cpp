#include "queue/AltCredentialKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/LastError.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/userreg/UserRegistry.h"

namespace queue {

namespace fs = std::filesystem;

namespace {

constexpr char kKeyUnreadable[] = "The credential key %s cannot be read: %s";
constexpr char kKeyNotPrivate[] =
    "The credential key %s can be read by other users; make it readable by its owner only (chmod 600)";
constexpr char kKeyMalformed[] = "The credential key %s is not a key of this program";
constexpr char kKeyNotCreated[] = "The credential key %s cannot be created: %s";
constexpr const char* kSealNotOpened =
    "The stored password was not sealed with this user's credential key, or it was altered";

constexpr const char* kNoCrypto = "The cryptography library cannot be started: no source of random numbers";

constexpr std::string_view kKeyFileName = "AlternateCredentials.key";

std::string Reason(int error) { return std::strerror(error); }

// Creates the folders along `folder` that are missing, each readable by the owner only.
bool MakePrivateFolders(const fs::path& folder) {
  if (folder.empty() || fs::is_directory(folder)) return true;
  if (!MakePrivateFolders(folder.parent_path())) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool IsSealedAltPassword(std::string_view stored) { return stored.starts_with(kSealedPasswordMark); }

fs::path AltCredentialKey::DefaultPath() { return platform::UserConfigFolder() / kKeyFileName; }

// sodium_init is thread-safe and may be called again; it fails only without a source of
// random numbers.
AltCredentialKey::AltCredentialKey(fs::path path) : path_(std::move(path)), sodiumReady_(sodium_init() >= 0) {}

AltCredentialKey::~AltCredentialKey() {
  if (key_) sodium_memzero(key_->data(), key_->size());
}

const AltCredentialKey::Key* AltCredentialKey::Get(bool create) {
  if (key_) return &*key_;
  if (!sodiumReady_) {
    base::RecordErrorText(kNoCrypto);
    return nullptr;
  }
  const std::string name = path_.string();
  for (int attempt = 0; attempt < 2; ++attempt) {
    const platform::FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() >= 0) {
      struct stat info {};
      if (::fstat(fd.get(), &info) != 0) {
        base::RecordErrorFmt(kKeyUnreadable, name.c_str(), Reason(errno).c_str());
        return nullptr;
      }
      if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(Key{}.size())) {
        base::RecordErrorFmt(kKeyMalformed, name.c_str());
        return nullptr;
      }
      if ((info.st_mode & 077) != 0 || info.st_uid != ::geteuid()) {
        base::RecordErrorFmt(kKeyNotPrivate, name.c_str());
        return nullptr;
      }
      Key key{};
      if (::read(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        base::RecordErrorFmt(kKeyUnreadable, name.c_str(), Reason(errno).c_str());
        return nullptr;
      }
      key_ = key;
      sodium_memzero(key.data(), key.size());
      return &*key_;
    }
    if (errno != ENOENT) {
      base::RecordErrorFmt(kKeyUnreadable, name.c_str(), Reason(errno).c_str());
      return nullptr;
    }
    if (!create) {
      base::RecordErrorFmt(kKeyUnreadable, name.c_str(), Reason(ENOENT).c_str());
      return nullptr;
    }
    // A new key goes into a private temporary file that is then linked into place, so a
    // crash never leaves half a key, and of two programs making one at once the second
    // takes the first one's key.
    if (!MakePrivateFolders(path_.parent_path())) {
      base::RecordErrorFmt(kKeyNotCreated, name.c_str(), Reason(errno).c_str());
      return nullptr;
    }
    std::string temp = name + ".XXXXXX";
    const platform::FileDescriptor out(::mkstemp(temp.data()));  // 0600
    if (out.get() < 0) {
      base::RecordErrorFmt(kKeyNotCreated, name.c_str(), Reason(errno).c_str());
      return nullptr;
    }
    Key key{};
    randombytes_buf(key.data(), key.size());
    int error = 0;
    if (!platform::WriteAll(out.get(), key) || ::fsync(out.get()) != 0) {
      error = errno;
    } else if (::link(temp.c_str(), path_.c_str()) != 0 && errno != EEXIST) {
      error = errno;
    }
    sodium_memzero(key.data(), key.size());
    ::unlink(temp.c_str());
    if (error != 0) {
      base::RecordErrorFmt(kKeyNotCreated, name.c_str(), Reason(error).c_str());
      return nullptr;
    }
  }
  return nullptr;
}

std::optional<std::string> AltCredentialKey::Seal(std::string_view clear, size_t maxChars) {
  const size_t boxSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size();
  const size_t textSize = 1 + sodium_base64_encoded_len(boxSize, sodium_base64_VARIANT_ORIGINAL) - 1;
  if (textSize > maxChars) return std::nullopt;
  std::lock_guard lock(mutex_);
  const Key* key = Get(true);
  if (key == nullptr) return std::nullopt;
  std::vector<uint8_t> box(boxSize);
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const uint8_t*>(clear.data()),
                        clear.size(), box.data(), key->data());
  std::string sealed(textSize + 1, '\0');
  sealed[0] = kSealedPasswordMark;
  sodium_bin2base64(sealed.data() + 1, sealed.size() - 1, box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  sealed.resize(textSize);
  return sealed;
}

std::optional<std::string> AltCredentialKey::Open(std::string_view sealed) {
  if (!IsSealedAltPassword(sealed)) {
    base::RecordErrorText(kSealNotOpened);
    return std::nullopt;
  }
  sealed.remove_prefix(1);
  std::vector<uint8_t> box(sealed.size());
  size_t boxSize = 0;
  const bool decoded = !sealed.empty() && sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), "\r\n", &boxSize,
                                         nullptr, sodium_base64_VARIANT_ORIGINAL) == 0;
  if (!decoded || boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    base::RecordErrorText(kSealNotOpened);
    return std::nullopt;
  }
  std::lock_guard lock(mutex_);
  const Key* key = Get(false);
  if (key == nullptr) return std::nullopt;
  std::string clear(boxSize - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<uint8_t*>(clear.data()), box.data() + crypto_secretbox_NONCEBYTES,
                                 boxSize - crypto_secretbox_NONCEBYTES, box.data(), key->data()) != 0) {
    base::RecordErrorText(kSealNotOpened);
    return std::nullopt;
  }
  return clear;
}

}  // namespace queue
