#pragma once
// Which table layout a table file holds, by the file's extension: ".sif" the detailed
// results, ".fcl" the failed computers. The command-line tools use it to read and write
// table files without being told the layout.
//
// A table file type of another folder registers in src/cli/TableFileTypes.cpp (the
// command-line objects are always linked, a static object in the core library might not
// be), one line each:
//   static tables::TableFileTypeRegistration mqd{{".mqd", "Machine Queue Data", &queue::ServiceInstallLayout}};
#include <filesystem>
#include <string>
#include <vector>

#include "tables/FieldValue.h"

namespace tables {

struct TableFileType {
  std::string extension;    // with the dot, lower case: ".sif"
  std::string description;  // as the file dialogs name it: "Status Information"
  TableLayout (*layout)() = nullptr;
};

void RegisterTableFileType(TableFileType type);
// Every known type, the built-in ones first.
std::vector<TableFileType> TableFileTypes();
// The type of this file by its extension (any letter case); nullptr when none.
const TableFileType* FindTableFileType(const std::filesystem::path& path);

struct TableFileTypeRegistration {
  explicit TableFileTypeRegistration(TableFileType type) { RegisterTableFileType(std::move(type)); }
};

}  // namespace tables
