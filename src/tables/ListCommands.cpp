#include "tables/ListCommands.h"

#include "base/AppTexts.h"
#include "tables/TableFile.h"

namespace tables {

ListCommands::ListCommands(DataTable& table, base::Dialogs& dialogs, ListFileKind files)
    : table_(table), dialogs_(dialogs), files_(files) {}

ListMenuState ListCommands::MenuState(size_t selectedRows) const {
  return MenuStateFor(files_, !table_.IsEmpty(), selectedRows);
}

ListMenuState ListCommands::MenuStateFor(const ListFileKind& files, bool hasRows, size_t selectedRows) {
  if (files.menuAlwaysEnabled) return {};
  return {hasRows && selectedRows > 0, hasRows, true, hasRows, true};
}

bool ListCommands::DeleteSelected(std::span<const Bookmark> selected) {
  if (!dialogs_.ConfirmYesNo(kDeleteRecordsMessage, kDeleteRecordsTitle)) return false;
  size_t deleted = 0;
  {
    DataTable::UpdateGuard updates(table_);
    deleted = table_.Delete(selected);
  }
  if (table_.IsEmpty() && onEmptiedByUser_) onEmptiedByUser_();
  return deleted > 0;
}

bool ListCommands::ClearAll() {
  if (!dialogs_.ConfirmYesNo(kClearRecordsMessage, kClearRecordsTitle)) return false;
  table_.Empty();
  if (onEmptiedByUser_) onEmptiedByUser_();
  return true;
}

base::FileDialogOptions ListCommands::DialogOptions(bool save) const {
  base::FileDialogOptions options{std::string(files_.filter), std::string(files_.ext)};
  if (save) {
    options.confirmOverwrite = files_.confirmOverwrite;
    options.confirmCreate = files_.confirmCreate;
  }
  return options;
}

std::optional<std::filesystem::path> ListCommands::ChooseFile(bool save) {
  const base::FileDialogOptions options = DialogOptions(save);
  auto path = save ? dialogs_.SaveFile(options) : dialogs_.OpenFile(options);
  if (!path || path->empty()) return std::nullopt;
  return base::WithDefaultExtension(*path, files_.ext);
}

void ListCommands::ShowFileError(const std::exception& error) {
  dialogs_.ShowError(error.what(), base::kApplicationTitle);
}

bool ListCommands::LoadList() {
  const auto path = ChooseFile(false);
  if (!path) return false;
  try {
    TakeLoaded(ReadTableFile(*path, &table_.Fields()), false, *path);
    return true;
  } catch (const std::exception& e) {
    ShowFileError(e);
    return false;
  }
}

void ListCommands::TakeLoaded(TableFileContents contents, bool merge, const std::filesystem::path& file) {
  DataTable::UpdateGuard updates(table_);
  try {
    if (!merge) table_.Empty();
    table_.AppendLoaded(std::move(contents.rows));
  } catch (const TableError& e) {
    throw TableFileError(file, e.what());
  }
}

bool ListCommands::SaveList() {
  const auto path = ChooseFile(true);
  if (!path) return false;
  try {
    SaveTableFile(table_, *path);
    return true;
  } catch (const std::exception& e) {
    ShowFileError(e);
    return false;
  }
}

bool ListCommands::MergeList() {
  const auto path = ChooseFile(false);
  if (!path) return false;
  try {
    LoadTableFile(table_, *path);
    return true;
  } catch (const std::exception& e) {
    ShowFileError(e);
    return false;
  }
}

ReApplyState::ReApplyState(DataTable& failedComputers) : table_(failedComputers) { table_.AddObserver(this); }

ReApplyState::~ReApplyState() { table_.RemoveObserver(this); }

}  // namespace tables
