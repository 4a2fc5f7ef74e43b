#include "cli/ExportInput.h"

#include <string>

#include "app/GridLayouts.h"
#include "base/FileIo.h"
#include "cli/ArgList.h"
#include "platform/InputFile.h"
#include "tables/TableFile.h"
#include "tables/TableFileReader.h"
#include "tables/TableFileTypes.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// The tables `export` writes, by the extension of their file type, with their grid's layout.
struct ExportedTable {
  const char* extension;
  tables::GridLayout (*layout)();
};
constexpr ExportedTable kExportedTables[] = {
    {".sif", &app::StatusQueueGridLayout},
    {".fcl", &app::FailedComputersGridLayout},
    {".mqd", &app::MachineQueueGridLayout},
    {".nml", &app::MachineDataGridLayout},
};
constexpr char kExportedFiles[] =
    "export reads detailed results (.sif), failed computers (.fcl), machine queues (.mqd), machine lists (.nml) and "
    "result lists (.dat)";

const ExportedTable* ExportedTableOf(const tables::TableFileType* type) {
  if (!type) return nullptr;
  for (const ExportedTable& table : kExportedTables)
    if (type->extension == table.extension) return &table;
  return nullptr;
}

// The first bytes of the file, enough to tell what it is.
std::string FileStart(const fs::path& path) {
  try {
    platform::InputFile file(path, tables::kStreamedTableFileLimit);
    std::string start(tables::kTableFileSignature.size(), '\0');
    size_t have = 0;
    while (have < start.size()) {
      const size_t got = file.Read(start.data() + have, start.size() - have);
      if (got == 0) break;  // a shorter file
      have += got;
    }
    start.resize(have);
    return start;
  } catch (const base::FileIoError& e) {
    throw UsageError(path.string() + ": " + e.what());
  }
}

}  // namespace

ExportInput::ExportInput(const fs::path& path) : path_(path) {
  const std::string start = FileStart(path);
  if (start.starts_with(tables::kTableFileSignature))
    OpenTableFile();
  else if (start.starts_with(tables::kListViewSignature))
    OpenListViewFile();
  else
    throw UsageError(path.string() + ": neither a table file nor a list view file");
}

ExportInput::~ExportInput() = default;

void ExportInput::OpenTableFile() {
  try {
    // Which table the file holds, by the fields it defines (a file named for one table may
    // hold another's rows), else by its name (a file of fewer fields, from an older version).
    const tables::TableFileType* type = tables::FindTableFileTypeByFields(tables::TableFileReader(path_).FileFields());
    if (!type) type = tables::FindTableFileType(path_);
    const ExportedTable* exported = ExportedTableOf(type);
    if (!exported)
      throw UsageError(path_.string() + ": " + (type ? "holds " + type->description + "; " : "holds no table it knows; ") +
                       kExportedFiles);
    fields_ = type->layout().fields;
    layout_ = exported->layout();
    table_ = std::make_unique<tables::TableFileReader>(path_, &fields_);
  } catch (const tables::TableFileError& e) {
    throw UsageError(e.what());
  }
}

void ExportInput::OpenListViewFile() {
  try {
    lines_ = tables::LoadListViewFile(path_);
  } catch (const tables::ListViewFileError& e) {
    throw UsageError(path_.string() + ": " + e.what());
  }
  for (const app::ListColumn& column : app::MultiTaskingListColumns()) {
    layout_.columns.push_back({.field = fields_.size(), .caption = column.caption, .width = column.width});
    // Text fields as the list's own exports write them; no line holds more than its file's
    // two-byte lengths allow, so nothing is cut.
    fields_.push_back({column.caption, tables::FieldType::String, 65535, column.caption});
  }
}

std::optional<tables::Row> ExportInput::Next() {
  if (table_) {
    try {
      return table_->Next();
    } catch (const tables::TableFileError& e) {
      throw UsageError(e.what());
    }
  }
  if (nextLine_ == lines_.size()) return std::nullopt;
  // The caption (the domain), then the sub-items (the machine, the text), as the list shows them.
  const tables::ListViewLine& line = lines_[nextLine_++];
  std::vector<tables::ValueRef> cells{line.caption};
  for (size_t i = 0; i < line.subItems.size() && cells.size() < fields_.size(); ++i) cells.emplace_back(line.subItems[i]);
  return tables::Row::Build(fields_, cells);
}

}  // namespace cli
