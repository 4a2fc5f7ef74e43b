#pragma once
// The binary table file: the stream in which tables are saved (".sif", ".fcl", ".mqd",
// ".nml", "AlternateCredentials.acr", "Databases\StatusQueue.dat").
//
// A sequence of tagged values: "TPF0", the version, the list of field definitions, the
// (empty) list of index definitions, and the list of records, each a list of the record
// status and, per field, an "is empty" flag followed by the value when there is one.
// Reading assigns each record's values to the table's own fields by position.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIo.h"
#include "tables/FieldValue.h"
#include "tables/Row.h"

namespace tables {

class DataTable;

inline constexpr std::string_view kTableFileSignature = "TPF0";
inline constexpr int32_t kTableFileVersion = 251;
inline constexpr char kUnknownFieldType[] = "Unknown field type (%s)";
// Far above any list the program keeps, far below what would exhaust memory.
inline constexpr base::InputLimit kTableFileLimit{512 * platform::kMiB, "a table file"};

// The value tags of the stream.
enum class StreamTag : uint8_t {
  EndOfList = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,  // 1-byte length, Windows-1252 text
  False = 8,
  True = 9,
  LString = 12,     // 4-byte length, Windows-1252 text
  Utf8String = 20,  // 4-byte length, UTF-8 text
};

// An unreadable or unwritable table file: what() names the file (when known) and what is
// wrong with it.
class TableFileError : public std::runtime_error {
 public:
  explicit TableFileError(const std::string& problem) : std::runtime_error(problem), problem_(problem) {}
  TableFileError(const std::filesystem::path& file, const std::string& problem)
      : std::runtime_error(file.string() + ": " + problem), problem_(problem) {}
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};

using ProgressFunction = std::function<void(int percent)>;

struct TableFileContents {
  int32_t version = 0;
  std::vector<Field> fileFields;  // the field definitions the file holds
  std::vector<Row> rows;          // built for the fields the reader asked for
};

// Reads a whole table file held in memory. The rows are built for `fields` (by position);
// without `fields`, for the file's own definitions with text kept whole. Throws
// TableFileError (without a file name); never reads past the data.
TableFileContents ParseTableFile(std::string_view data, const std::vector<Field>* fields = nullptr,
                                 const ProgressFunction& progress = {});

// Writes the stream for these rows (in this order) of a table with these fields.
void WriteTableFile(std::ostream& out, const std::vector<Field>& fields, const std::vector<Row>& rows,
                    const ProgressFunction& progress = {});
std::string SerializeTableFile(const std::vector<Field>& fields, const std::vector<Row>& rows);

// The file's contents as ParseTableFile gives them; errors name the file.
TableFileContents ReadTableFile(const std::filesystem::path& path, const std::vector<Field>* fields = nullptr,
                                const ProgressFunction& progress = {});

// Appends the file's rows after the table's rows. The whole file is read and checked
// first: when it cannot be read, the table stays as it was. Throws TableFileError.
void LoadTableFile(DataTable& table, const std::filesystem::path& path);

// Writes every row of the table (a filter does not matter) to a temporary file and puts it
// in place of `path`. Throws TableFileError; the old file is then untouched.
void SaveTableFile(DataTable& table, const std::filesystem::path& path,
                   base::FileAccess access = base::FileAccess::Keep);
// The same for rows taken from a table earlier, so that a worker can write them while the
// table goes on changing. An exception out of `progress` leaves the old file as it was.
void SaveTableFile(const std::vector<Field>& fields, const std::vector<Row>& rows, const std::filesystem::path& path,
                   const ProgressFunction& progress = {}, base::FileAccess access = base::FileAccess::Keep);

}  // namespace tables
