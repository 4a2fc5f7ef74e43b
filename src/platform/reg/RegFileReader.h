#pragma once
// Reading the registry files Windows' registry editor writes: "Windows Registry Editor
// Version 5.00" (UTF-16LE with a byte-order mark, or UTF-8 with or without one) and
// "REGEDIT4" (8-bit, Windows-1252). A file is parsed completely before anything is
// applied, so an unreadable file leaves the store as it was.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputFile.h"
#include "platform/RegistryStore.h"

namespace platform {

// A file that cannot be read: what() is "FILE: line N: REASON" (without the line part
// when the file could not be opened).
// A whole exported SOFTWARE hive as .reg text is a few hundred MiB at most.
inline constexpr InputLimit kRegFileLimit{512 * kMiB, "a .reg file"};

class RegFileError : public std::runtime_error {
 public:
  RegFileError(std::string file, int line, std::string reason);
  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 0 when no line is concerned
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// One instruction of a file, in file order.
struct RegFileEntry {
  enum class Kind { Key, DeleteKey, Value, DeleteValue };
  Kind kind = Kind::Key;
  int line = 0;
  std::string keyPath;  // Key and DeleteKey: the full path, its root spelt in full
  RegValue value;       // Value: the value to set; DeleteValue: its name
};

struct RegFileContent {
  std::string fileName;
  std::vector<RegFileEntry> entries;
};

// Parses a file's bytes; `fileName` only names the file in errors. Throws RegFileError.
RegFileContent ParseRegFile(std::string_view bytes, const std::string& fileName);
// Applies parsed entries below `root`, which holds the predefined roots by their full
// names. A "[-KEY]" deletes the key and its subtree; deleting what is missing is no error.
// Throws RegFileError when the store refuses a change.
void ApplyRegFile(const RegFileContent& content, const RegKey& root);
// Reads, parses and applies one file; files given in turn merge in that order.
void LoadRegFile(const std::filesystem::path& path, const RegKey& root);

}  // namespace platform
