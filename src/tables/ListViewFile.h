#pragma once
// The list view file: the stored form of a result list (".dat", "Result Data").
//   "LVF", 2-byte line count, then per line: 2-byte sub-item count, 4-byte signed image
//   index, 2-byte caption length and caption, then each sub-item as length and text.
// Little-endian; text in Windows-1252 on disk.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIo.h"

namespace tables {

inline constexpr std::string_view kListViewSignature = "LVF";
inline constexpr base::InputLimit kListViewFileLimit{256 * platform::kMiB, "a list view file"};
inline constexpr char kListViewIoErrorTitle[] = "I/O Error";
inline constexpr char kListViewFileMissing[] = "File \"%s\" does not exist!";
inline constexpr char kNotAListViewFile[] = "\"%s\" is not a ListView file!";

struct ListViewLine {
  std::string caption;
  int32_t imageIndex = 0;
  std::vector<std::string> subItems;
  friend bool operator==(const ListViewLine&, const ListViewLine&) = default;
};

class ListViewFileError : public std::runtime_error {
 public:
  enum class Kind {
    Missing,      // show kListViewFileMissing in an error box titled kListViewIoErrorTitle
    NotListView,  // show kNotAListViewFile, same title
    Other,        // unreadable, truncated or unwritable; what() says why
  };
  ListViewFileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind GetKind() const { return kind_; }
  // The box's title for the two errors the user is told about; empty for the others.
  std::string_view Title() const { return kind_ == Kind::Other ? std::string_view() : kListViewIoErrorTitle; }

 private:
  Kind kind_;
};

// The lines of a list view file held in memory. Throws ListViewFileError (NotListView for a
// wrong start, Other for a file that ends early).
std::vector<ListViewLine> ParseListViewFile(std::string_view data);
// Throws ListViewFileError when there are more lines or sub-items than the format counts
// (65535); text longer than 65535 bytes is cut.
std::string SerializeListViewFile(const std::vector<ListViewLine>& lines);

// Reads the whole file before returning, so a caller that replaces its lines with the
// result keeps them on any error. Missing and NotListView errors carry the messages above
// with the file's name without its folder.
std::vector<ListViewLine> LoadListViewFile(const std::filesystem::path& path);
// Writes every line, replacing the file atomically.
void SaveListViewFile(const std::vector<ListViewLine>& lines, const std::filesystem::path& path);

}  // namespace tables
