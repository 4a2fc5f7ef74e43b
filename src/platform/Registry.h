#pragma once
// The registry of the local and of remote machines, as the RegXxxA calls offer it.
// Every call returns a Win32 code (0 on success). Strings are UTF-8; value data is
// bytes as the ANSI calls return them: REG_SZ and REG_EXPAND_SZ are UTF-8 text with a
// terminating NUL, REG_MULTI_SZ is NUL-terminated UTF-8 strings followed by one more NUL,
// REG_DWORD and REG_QWORD are little-endian. Implementations are safe to call from any
// number of threads at once.
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CallTimeout.h"
#include "platform/WinError.h"

namespace platform {

// A key handle: one of the predefined roots or a handle the backend issued.
struct HKey {
  uint64_t value = 0;
  friend auto operator<=>(HKey, HKey) = default;
  explicit operator bool() const { return value != 0; }
};

inline constexpr HKey kHkeyClassesRoot{0x80000000};
inline constexpr HKey kHkeyCurrentUser{0x80000001};
inline constexpr HKey kHkeyLocalMachine{0x80000002};
inline constexpr HKey kHkeyUsers{0x80000003};
inline constexpr HKey kHkeyPerformanceData{0x80000004};
inline constexpr HKey kHkeyCurrentConfig{0x80000005};

bool IsPredefinedKey(HKey key);
// "HKEY_LOCAL_MACHINE" for kHkeyLocalMachine and so on; empty for any other handle.
std::string_view PredefinedKeyName(HKey key);
// The root for a full name ("HKEY_USERS") or its short form ("HKU"), ignoring case;
// a zero handle when the name is none of them.
HKey PredefinedKeyFromName(std::string_view name);

// Access rights (REGSAM).
using RegSam = uint32_t;
inline constexpr RegSam kKeyQueryValue = 0x0001;
inline constexpr RegSam kKeySetValue = 0x0002;
inline constexpr RegSam kKeyCreateSubKey = 0x0004;
inline constexpr RegSam kKeyEnumerateSubKeys = 0x0008;
inline constexpr RegSam kKeyNotify = 0x0010;
inline constexpr RegSam kKeyCreateLink = 0x0020;
inline constexpr RegSam kKeyWow64_64Key = 0x0100;
inline constexpr RegSam kKeyWow64_32Key = 0x0200;
inline constexpr RegSam kDelete = 0x00010000;
inline constexpr RegSam kReadControl = 0x00020000;
inline constexpr RegSam kKeyRead = 0x00020019;
inline constexpr RegSam kKeyWrite = 0x00020006;
inline constexpr RegSam kKeyAllAccess = 0x000F003F;

// Value types.
using RegType = uint32_t;
inline constexpr RegType kRegNone = 0;
inline constexpr RegType kRegSz = 1;
inline constexpr RegType kRegExpandSz = 2;
inline constexpr RegType kRegBinary = 3;
inline constexpr RegType kRegDword = 4;
inline constexpr RegType kRegDwordBigEndian = 5;
inline constexpr RegType kRegLink = 6;
inline constexpr RegType kRegMultiSz = 7;
inline constexpr RegType kRegResourceList = 8;
inline constexpr RegType kRegFullResourceDescriptor = 9;
inline constexpr RegType kRegResourceRequirementsList = 10;
inline constexpr RegType kRegQword = 11;

struct RegData {
  RegType type = kRegNone;
  std::vector<uint8_t> bytes;
};

struct RegValue {
  std::string name;  // empty for the default value
  RegData data;
};

// RegQueryInfoKey's counts and lengths (lengths in bytes of the UTF-8 names, without NUL).
struct RegKeyInfo {
  uint32_t subKeys = 0;
  uint32_t maxSubKeyLen = 0;
  uint32_t values = 0;
  uint32_t maxValueNameLen = 0;
  uint32_t maxValueLen = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;

  // RegConnectRegistry: `root` of `machine` (plain or \\UNC; empty for the local
  // computer). Only kHkeyLocalMachine and kHkeyUsers can be connected on another machine.
  // Calls on the returned handle and on keys opened below it keep `timeout`.
  virtual WinError ConnectRegistry(std::string_view machine, HKey root, HKey& result,
                                   CallTimeout timeout = kDefaultCallTimeout) = 0;
  // RegOpenKeyEx: `subKey` below `parent` (a root, a connected root or an open key);
  // an empty subKey opens `parent` again. 2 when the key does not exist.
  virtual WinError OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) = 0;
  // RegCreateKeyEx (non-volatile): opens or creates every missing key along `subKey`.
  // `securityDescriptor` is a self-relative descriptor for the new key, or empty.
  virtual WinError CreateKey(HKey parent, std::string_view subKey, RegSam access,
                             std::span<const uint8_t> securityDescriptor, HKey& result,
                             bool* created = nullptr) = 0;
  // RegDeleteKey: deletes a key without subkeys.
  virtual WinError DeleteKey(HKey parent, std::string_view subKey) = 0;
  // RegCloseKey: releases an open key or a connected root; predefined roots are left alone.
  virtual WinError CloseKey(HKey key) = 0;
  // RegEnumKeyEx: the subkey at `index`; 259 past the last.
  virtual WinError EnumKey(HKey key, uint32_t index, std::string& name) = 0;
  // RegEnumValue: the value at `index`; 259 past the last.
  virtual WinError EnumValue(HKey key, uint32_t index, RegValue& value) = 0;
  // RegEnumValue without a data buffer: only the name of the value at `index`, which a
  // walk matching names reads for every value. By default through EnumValue.
  virtual WinError EnumValueName(HKey key, uint32_t index, std::string& name);
  virtual WinError QueryInfoKey(HKey key, RegKeyInfo& info) = 0;
  // RegQueryValueEx: type and data of a named value (empty name: the default value);
  // 2 when it does not exist. The size is data.bytes.size().
  virtual WinError QueryValue(HKey key, std::string_view valueName, RegData& data) = 0;
  // RegSetValueEx.
  virtual WinError SetValue(HKey key, std::string_view valueName, const RegData& data) = 0;

  // GetComputerName: the local computer's plain name.
  virtual std::string ComputerName() const = 0;
};

}  // namespace platform
