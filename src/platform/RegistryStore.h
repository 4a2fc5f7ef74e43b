#pragma once
// The key store behind every registry backend: a tree of keys holding typed values.
//
// A key is reached through a RegKey (a shared pointer to a RegistryKey), which works like
// an open registry handle: it stays usable while other threads read and write the store,
// and once its key is deleted every call on it answers kErrorKeyDeleted. Calls never copy
// a subtree: subkeys and values are enumerated one index at a time.
//
// Names are UTF-8, compared without regard to case (RegNameEquals) and kept in the case
// they were created with. Values are Registry.h's RegValue, but their data is kept as
// Windows keeps it, so that hive files and .reg hex data pass through unchanged: strings
// (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are UTF-16LE. StoredToAnsi/AnsiToStored
// (RegValueData.h) convert to and from the form the Registry interface hands out.
// RegKeyInfo counts name lengths in bytes of UTF-8 and data lengths in stored bytes. Subkeys enumerate in the order Windows uses (case-insensitive
// ascending), values in the order they were first set; both orders are stable while the
// key is unchanged.
//
// Every implementation is safe for many concurrent readers and writers.
//
// Implementations: MemoryRegistry (MemoryRegistry.h, which also mounts keys of other
// stores at a path) and HiveRegistry (hive/HiveRegistry.h, a hive file). Names: RegName.h;
// value data: RegValueData.h; .reg files: reg/RegFileReader.h, reg/RegFileWriter.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/WinError.h"

namespace platform {

// How deep keys may nest below a root, as on Windows (512 levels). Walks and copies go no
// deeper, so no tree, however made, can exhaust them.
inline constexpr size_t kMaxKeyDepth = 512;

class RegistryKey;
using RegKey = std::shared_ptr<RegistryKey>;

// One key of a store. Names passed to these calls are single components (no backslash);
// OpenKey/CreateKey below walk paths.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // kErrorFileNotFound when there is no such subkey.
  virtual WinError OpenSubKey(std::string_view name, RegKey& out) = 0;
  // Opens the subkey, creating it first when missing; `created` tells which happened.
  virtual WinError CreateSubKey(std::string_view name, RegKey& out, bool& created) = 0;
  // Deletes a subkey that has no subkeys of its own (kErrorAccessDenied otherwise, as
  // RegDeleteKey does); its values go with it.
  virtual WinError DeleteSubKey(std::string_view name) = 0;
  // kErrorNoMoreItems past the last subkey.
  virtual WinError EnumSubKey(uint32_t index, std::string& name) = 0;
  // kErrorNoMoreItems past the last value.
  virtual WinError EnumValue(uint32_t index, RegValue& value) = 0;
  // The name of the value at `index` alone; by default through EnumValue.
  virtual WinError EnumValueName(uint32_t index, std::string& name);
  virtual WinError QueryInfo(RegKeyInfo& info) = 0;
  // kErrorFileNotFound when there is no such value.
  virtual WinError QueryValue(std::string_view name, RegValue& value) = 0;
  // Adds the value or replaces the one of that name (its position in the order is kept).
  virtual WinError SetValue(const RegValue& value) = 0;
  virtual WinError DeleteValue(std::string_view name) = 0;
};

// Opens the key at `path` below `base`. The path's components are separated by
// backslashes; an empty path opens `base` again and a trailing backslash is ignored.
// Other empty components (a leading or doubled backslash) are refused with
// kErrorBadPathname, as Windows refuses them.
WinError OpenKey(const RegKey& base, std::string_view path, RegKey& out);
// Opens or creates every component of `path`; `created` tells whether the last one was new.
WinError CreateKey(const RegKey& base, std::string_view path, RegKey& out, bool& created);
WinError CreateKey(const RegKey& base, std::string_view path, RegKey& out);
// Deletes the key at `path` below `base` (which must have no subkeys).
WinError DeleteKey(const RegKey& base, std::string_view path);
// Deletes the key at `path` and everything below it (what a "[-KEY]" line asks for).
WinError DeleteTree(const RegKey& base, std::string_view path);
// The path with its predefined root spelt in full, as stores keep the roots
// ("HKLM\SOFTWARE" -> "HKEY_LOCAL_MACHINE\SOFTWARE"); empty when the path does not start
// with a root's name or short form.
std::string FullKeyPath(std::string_view path);
// Copies the values and subkeys of `from` (all the way down, at most kMaxKeyDepth levels:
// kErrorBadDb for a deeper tree) into `to`, which may belong to another store; what `to`
// held stays unless overwritten.
WinError CopyTree(const RegKey& from, const RegKey& to);

}  // namespace platform
