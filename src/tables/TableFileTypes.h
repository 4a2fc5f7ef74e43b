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

#include "base/FileIo.h"
#include "tables/FieldValue.h"

namespace tables {

struct TableFileType {
  std::string extension;    // with the dot, lower case: ".sif"
  std::string description;  // as the file dialogs name it: "Status Information"
  TableLayout (*layout)() = nullptr;
  base::FileAccess access = base::FileAccess::Keep;  // OwnerOnly for files that hold secrets, and what is made of them
};

void RegisterTableFileType(TableFileType type);
// Every known type, the built-in ones first.
std::vector<TableFileType> TableFileTypes();
// The type of this file by its extension (any letter case); nullptr when none.
const TableFileType* FindTableFileType(const std::filesystem::path& path);
// The type whose layout has these fields, by name in order (any letter case): what a table
// file holds, whatever its name says; nullptr when none.
const TableFileType* FindTableFileTypeByFields(const std::vector<Field>& fields);

struct TableFileTypeRegistration {
  explicit TableFileTypeRegistration(TableFileType type) { RegisterTableFileType(std::move(type)); }
};

}  // namespace tables
