#pragma once
// The five list commands of a working table — Delete Selected, Clear All, Load List, Save
// List, Merge List — the same for the detailed results (.sif), the failed computers
// (.fcl) and the machine queue (.mqd). They ask and choose files through Dialogs.
//
// Load List reads and checks the whole file before the current rows are replaced, so a
// file that cannot be read leaves the list as it was. File errors are shown in the
// program's general error box (ShowError with the application title).
#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "base/Dialogs.h"
#include "tables/DataTable.h"
#include "tables/TableFile.h"

namespace tables {

inline constexpr std::string_view kDeleteRecordsMessage = "Continue deleting the selected items?";
inline constexpr std::string_view kDeleteRecordsTitle = "Delete Records";
inline constexpr std::string_view kClearRecordsMessage = "Continue clearing all items?";
inline constexpr std::string_view kClearRecordsTitle = "Clear Records";

// The files a list is kept in, as its file dialogs offer them.
struct ListFileKind {
  std::string_view filter;         // "Status Information|*.sif"
  std::string_view ext;            // "sif": given to a name typed without extension
  bool confirmOverwrite = false;   // the save dialog asks before replacing a file
  bool confirmCreate = false;      // ... and before creating a new one
  bool menuAlwaysEnabled = false;  // every menu item enabled, whatever the list holds
};

inline constexpr ListFileKind kStatusInformationFiles{"Status Information|*.sif", "sif", false, false, true};
inline constexpr ListFileKind kFailedComputersFiles{"Failed Computers List|*.fcl", "fcl", true, true, false};

// Which items of the list's menu are enabled when it opens.
struct ListMenuState {
  bool deleteSelected = true;
  bool clearAll = true;
  bool loadList = true;
  bool saveList = true;
  bool mergeList = true;
  friend bool operator==(const ListMenuState&, const ListMenuState&) = default;
};

class ListCommands {
 public:
  ListCommands(DataTable& table, base::Dialogs& dialogs, ListFileKind files);

  // Called when Delete Selected has left the list empty or Clear All has emptied it.
  void SetOnEmptiedByUser(std::function<void()> handler) { onEmptiedByUser_ = std::move(handler); }

  ListMenuState MenuState(size_t selectedRows) const;
  // The same for a list of these files, from whether it has rows and how many are selected.
  static ListMenuState MenuStateFor(const ListFileKind& files, bool hasRows, size_t selectedRows);

  // Each returns whether it was carried out (false: declined, cancelled or failed).
  bool DeleteSelected(std::span<const Bookmark> selected);
  bool ClearAll();
  bool LoadList();
  bool SaveList();
  bool MergeList();

  const ListFileKind& Files() const { return files_; }
  DataTable& Table() { return table_; }

  // The parts of Load, Save and Merge List for a caller that reads or writes the file
  // elsewhere (on a worker): the file from the open or save dialog, with the list's
  // extension given to a name typed without one (nullopt: cancelled)...
  std::optional<std::filesystem::path> ChooseFile(bool save);
  // ... and a whole file's rows, read from `file` for this table's fields, in place of the
  // rows (Load List) or after them (Merge List). Throws TableFileError naming the file.
  void TakeLoaded(TableFileContents contents, bool merge, const std::filesystem::path& file);

 private:
  base::FileDialogOptions DialogOptions(bool save) const;
  void ShowFileError(const std::exception& error);

  DataTable& table_;
  base::Dialogs& dialogs_;
  ListFileKind files_;
  std::function<void()> onEmptiedByUser_;
};

// The "Re-Apply" button of the failed computers list: enabled when a row is started or
// loaded into the list, disabled when the user empties the list (ListCommands tells it).
class ReApplyState final : public TableObserver {
 public:
  explicit ReApplyState(DataTable& failedComputers);
  ~ReApplyState() override;
  ReApplyState(const ReApplyState&) = delete;
  ReApplyState& operator=(const ReApplyState&) = delete;

  bool Enabled() const { return enabled_; }
  void Disable() { enabled_ = false; }

  void NewRecord() override { enabled_ = true; }
  void RowLoaded(const Row&) override { enabled_ = true; }

 private:
  DataTable& table_;
  std::atomic<bool> enabled_{false};
};

}  // namespace tables
