#pragma once
// The file `export` reads, as a table: a table file of the detailed results, the failed
// computers, a machine queue or a machine list (which one by the fields it defines, else by
// its extension), or a result list's list view file (its columns become text fields named
// by the list's captions). It gives the table's fields, the layout its grid starts with,
// and the rows one at a time in file order, so a file of any length is read with one row
// in memory.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "tables/FieldValue.h"
#include "tables/GridLayout.h"
#include "tables/ListViewFile.h"
#include "tables/Row.h"

namespace tables {
class TableFileReader;
}

namespace cli {

class ExportInput {
 public:
  // Reads the file's header (a list view file: its lines). Throws UsageError naming the
  // file and what is wrong with it.
  explicit ExportInput(const std::filesystem::path& path);
  ~ExportInput();
  ExportInput(const ExportInput&) = delete;
  ExportInput& operator=(const ExportInput&) = delete;

  const std::vector<tables::Field>& Fields() const { return fields_; }
  const tables::GridLayout& Layout() const { return layout_; }
  // The next row; nullopt after the last. Throws UsageError for a damaged file.
  std::optional<tables::Row> Next();

 private:
  void OpenTableFile();
  void OpenListViewFile();

  std::filesystem::path path_;
  std::vector<tables::Field> fields_;
  tables::GridLayout layout_;
  std::unique_ptr<tables::TableFileReader> table_;
  std::vector<tables::ListViewLine> lines_;
  size_t nextLine_ = 0;
};

}  // namespace cli
