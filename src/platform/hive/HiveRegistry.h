#pragma once
// A Windows registry hive file (SOFTWARE, SYSTEM, NTUSER.DAT) as a read-only key store,
// read with libhivex. Opening a hive copies nothing; a key's subkey list is read when the
// key is first enumerated or searched and kept, compactly, while the hive is open, so the
// cost of reaching a key does not grow with its number of siblings. Names are read by
// their length (a NUL inside a name is kept). One lock guards the hivex handle, which is
// not thread-safe.
//
// A damaged hive answers kErrorBadDb for the one item that cannot be read: a subkey whose
// name is unreadable or that is already listed elsewhere in the hive (a list that points
// back at an ancestor would otherwise make the tree endless), a value whose name or data
// is unreadable, or every item of a key whose list is unreadable. The other items answer
// as usual, so a walk goes on past the damage.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/InputFile.h"
#include "platform/RegistryStore.h"

namespace platform {

// Windows keeps a hive below 2 GiB; the ones the program reads are far smaller.
inline constexpr InputLimit kHiveFileLimit{1024 * kMiB, "a hive file"};

class HiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HiveRegistry {
 public:
  // Throws HiveError naming the file when it cannot be opened, is not a hive (no "regf"
  // signature), or is a hive libhivex refuses; each with its own message.
  static HiveRegistry Open(const std::filesystem::path& path);

  // The hive's root key; mount it where the hive belongs. It keeps the hive open. Writes
  // answer kErrorAccessDenied.
  const RegKey& Root() const { return root_; }

  // The name the hive gives its root key ("ROOT", "CMI-CreateHive{...}", or the key path a
  // hive made by BuildHive was made for).
  std::string RootName() const;

  struct State;  // the open hive, shared by its keys

 private:
  explicit HiveRegistry(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  RegKey root_;
};

}  // namespace platform
