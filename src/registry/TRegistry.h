#pragma once
// The registry wrapper every registry reader stands on: a root, at most one open key
// with its path, and an access mask, over platform::Registry. Opening a key closes the
// one open before; the destructor closes the open key (never the root: see TVozRegistry).
//
// ReadString, ReadInteger and ReadBinaryData throw ERegistryException when the value's
// data cannot be read or is of another kind; the scanners catch it around every read.
// Every other operation answers with a result and never throws.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "registry/RegDataKind.h"

namespace registry {

class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown (and recorded by TVozRegistry's readers) when a value's data cannot be read.
inline constexpr char kFailedToGetData[] = "Failed to get data for '%s'";
// Thrown when a value's data is not of the kind a reader asked for.
inline constexpr char kInvalidDataType[] = "Invalid data type for '%s'";

struct TRegKeyInfo {
  uint32_t numSubKeys = 0;
  uint32_t maxSubKeyLen = 0;
  uint32_t numValues = 0;
  uint32_t maxValueLen = 0;  // longest value name
  uint32_t maxDataLen = 0;   // longest value data, in bytes
};

struct TRegDataInfo {
  RegDataKind kind = rdUnknown;
  platform::RegType type = platform::kRegNone;
  int64_t size = 0;
};

class TRegistry {
 public:
  explicit TRegistry(platform::Registry& registry, platform::RegSam access = platform::kKeyAllAccess);
  virtual ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  platform::Registry& registry() const { return registry_; }
  platform::HKey RootKey() const { return root_; }
  // Closes the open key; the previous root is not closed.
  virtual void SetRootKey(platform::HKey root);
  platform::HKey CurrentKey() const { return current_; }
  const std::string& CurrentPath() const { return currentPath_; }
  platform::RegSam Access() const { return access_; }
  void SetAccess(platform::RegSam access) { access_ = access; }

  // A path beginning with a backslash starts at the root, any other at the open key
  // (or the root when none is open). Opening makes the key the open key.
  bool OpenKey(std::string_view path, bool canCreate);
  // Tries KEY_READ, then read-control with subkey enumeration and value queries, then
  // value queries alone, and keeps the access that worked (WOW64 view bits are kept).
  // A server that refuses a view bit (Samba knows none) is asked once without it; when
  // that opens, the object leaves the view bits out from then on.
  bool OpenKeyReadOnly(std::string_view path);
  // The same; 0 on success, else the code of the first refusal (KEY_READ's).
  platform::WinError OpenKeyReadOnlyCode(std::string_view path);
  void CloseKey();
  bool KeyExists(std::string_view path);

  // Values of the open key (empty name: the key's default value).
  bool ValueExists(std::string_view name);
  bool GetDataInfo(std::string_view name, TRegDataInfo& info);
  // Size of the value's data in bytes; -1 when it does not exist or no key is open.
  int64_t GetDataSize(std::string_view name);
  RegDataKind GetDataType(std::string_view name);

  // Empty for a missing value; the text up to its first NUL for a string or expandable
  // string; throws for a value of another kind.
  std::string ReadString(std::string_view name);
  // Throws unless the value is a 4-byte DWORD.
  int32_t ReadInteger(std::string_view name);
  // Copies a binary (or unknown-kind) value into `buffer` and returns its size; 0 for a
  // missing value; throws for a string or DWORD or a value larger than the buffer.
  int64_t ReadBinaryData(std::string_view name, std::span<uint8_t> buffer);

  // Subkey names of the open key in enumeration order; empty when none is open.
  std::vector<std::string> GetKeyNames();
  bool HasSubKeys();
  bool GetKeyInfo(TRegKeyInfo& info);

  // The code of the last call of this object that found its machine gone
  // (platform::SaysMachineIsGone); 0 while the machine answered.
  platform::WinError GoneCode() const { return gone_; }

 protected:
  // Opens or creates the key as OpenKey does and returns the platform's code.
  platform::WinError OpenKeyCode(std::string_view path, bool create, std::span<const uint8_t> securityDescriptor);
  // The value's type and data from the open key; 6 when no key is open.
  platform::WinError QueryValue(std::string_view name, platform::RegData& data);
  // Reads the value as GetData does: throws kFailedToGetData when it cannot be read.
  platform::RegData GetData(std::string_view name);
  // Replaces the open key (closing the old one) with `key` at `path`.
  void ChangeKey(platform::HKey key, std::string path);
  // Passes a platform call's code through, keeping it as GoneCode when it says so.
  platform::WinError Noted(platform::WinError code);

 private:
  // The parent and sub path a path is opened with, and the path the key will have.
  struct Target {
    platform::HKey parent;
    std::string_view subKey;
    bool relative;
  };
  Target Resolve(std::string_view path) const;

  platform::Registry& registry_;
  platform::HKey root_ = platform::kHkeyCurrentUser;
  platform::HKey current_{};
  std::string currentPath_;
  platform::RegSam access_;
  platform::WinError gone_ = platform::kErrorSuccess;
};

}  // namespace registry
