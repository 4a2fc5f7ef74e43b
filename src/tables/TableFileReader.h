#pragma once
// Reads a table file one record at a time: the signature, version and field definitions
// when it opens, then a row per call. Only the record being read is held, so a file of any
// length is read in the memory of one record; the whole-file readers (TableFile.h) collect
// its rows.
//
//   tables::TableFileReader reader(path, &table.Fields());
//   while (const auto row = reader.Next()) Use(*row);
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIo.h"
#include "tables/FieldValue.h"
#include "tables/Row.h"

namespace tables {

// A file read record by record may be of any length; a single record may not be larger
// than a whole table file may be (tables::kTableFileLimit).
inline constexpr base::InputLimit kStreamedTableFileLimit{std::numeric_limits<uint64_t>::max(), "a table file"};

class TableFileReader {
 public:
  // Rows are built for `fields` (by position), which must outlive the reader; without
  // `fields`, for the file's own definitions with text kept whole. Reads up to the first
  // record. Throws TableFileError naming the file.
  explicit TableFileReader(const std::filesystem::path& path, const std::vector<Field>* fields = nullptr,
                           const base::InputLimit& limit = kStreamedTableFileLimit);
  // The same over bytes held in memory, which must outlive the reader; errors name no file.
  explicit TableFileReader(std::string_view data, const std::vector<Field>* fields = nullptr);
  ~TableFileReader();
  TableFileReader(const TableFileReader&) = delete;
  TableFileReader& operator=(const TableFileReader&) = delete;

  int32_t Version() const { return version_; }
  // The field definitions the file holds.
  const std::vector<Field>& FileFields() const { return fileFields_; }
  // The fields the rows are built for.
  const std::vector<Field>& RowFields() const { return *rowFields_; }

  // The next record; nullopt after the last one (the file's end checked). Throws
  // TableFileError; after an error the reader gives nothing more.
  std::optional<Row> Next();
  // How much of the file has been read: 0 to 100.
  int Percent() const;

  class Stream;

 private:
  void ReadHeader(const std::vector<Field>* fields);
  // Runs a piece of reading; any error becomes a TableFileError naming the file, and ends
  // the reading.
  template <typename F>
  void Guarded(F&& read);
  [[noreturn]] void Failed(const std::string& problem);

  std::filesystem::path path_;  // empty when reading memory
  std::unique_ptr<Stream> in_;
  int32_t version_ = 0;
  std::vector<Field> fileFields_;
  std::vector<Field> ownFields_;
  const std::vector<Field>* rowFields_ = nullptr;
  std::vector<ValueRef> refs_;
  std::vector<std::string> scratch_;
  size_t record_ = 0;
  bool done_ = false;
};

}  // namespace tables
