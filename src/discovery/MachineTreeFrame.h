#pragma once
// The machine tree frame without a window: the machine table, the tree over it, the tree
// commands (rename, delete, clear, red marks, descriptions, adding machines by hand), the
// machine list files, and the loaders that fill the table from the network on a worker
// thread, one at a time.
//
// Every command runs on the user-interface thread. A loader reports through the UI queue
// (the events below run there) and holds the frame's table lock for its whole run; the
// commands that change the table refuse to run meanwhile (IsBusy).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/DateTime.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "discovery/MachineData.h"
#include "discovery/MachineFactsCollector.h"
#include "discovery/MachineTree.h"
#include "platform/Clock.h"
#include "platform/NetEnum.h"
#include "tables/DataTable.h"
#include "tables/TableFile.h"

namespace discovery {

inline constexpr char kDeleteSelectedQuestion[] = "Delete selected items?";
inline constexpr char kDeleteSelectedTitle[] = "Delete itmes";
inline constexpr char kClearAllQuestion[] = "Continue clearing all data?";
inline constexpr char kClearAllTitle[] = "Clearing Data";
inline constexpr char kRenameTitle[] = "Rename";
inline constexpr char kRenamePrompt[] = "Enter a new name";
inline constexpr char kDescriptionTitle[] = "Description";
inline constexpr char kDescriptionPrompt[] = "Enter a new description";
inline constexpr char kDuplicateMachine[] = "Machine %s/%s already exists.";
inline constexpr char kDuplicateMachineTitle[] = "Duplicate Machine Name";
inline constexpr char kMachineListFilter[] = "Network Machine List|*.nml";
inline constexpr char kMachineListExt[] = "nml";
inline constexpr char kMachinesFileName[] = "Machines.nml";
inline constexpr char kFetchDateTitle[] = "Fetch with Scan Dates";
// The counter under the tree, with the number of machine records.
inline constexpr char kMachinesCount[] = "Machines: %2d";
// A second loader start while one runs is refused with this message.
inline constexpr char kLoaderAlreadyRunning[] =
    "The machine tree is being refreshed.\rWait for the refresh to finish, or stop it, before starting another.";
inline constexpr char kLoaderAlreadyRunningTitle[] = "Refresh Running";
// The pause at the end of each loader's work.
inline constexpr std::chrono::milliseconds kLoaderEndPause{200};
// The default scan age of the fetch commands.
inline constexpr int kDefaultFetchAgeDays = 30;

enum class LoaderKind { Network, Domain, IpRange, Fetch };

// What the main window hears of a loader; each runs on the user-interface thread.
struct LoaderEvents {
  std::function<void()> threadStart;
  std::function<void(LoaderKind)> threadTerminate;
  std::function<void(int percent)> progress;
  std::function<void(const std::string& name)> buildingNetwork;  // empty name: clear
  std::function<void(int stage, const std::string& text)> machineActivity;
  std::function<void(base::DateTime startTime)> showFetchedMachines;
};

class MachineTreeFrame {
 public:
  MachineTreeFrame(base::UiQueue& ui, base::Dialogs& dialogs, CollectorServices services,
                   std::shared_ptr<platform::NetEnum> netEnum, platform::Clock& clock);
  ~MachineTreeFrame();
  MachineTreeFrame(const MachineTreeFrame&) = delete;
  MachineTreeFrame& operator=(const MachineTreeFrame&) = delete;

  tables::DataTable& Table() { return table_; }
  const tables::DataTable& Table() const { return table_; }
  MachineTree& Tree() { return tree_; }
  const MachineTree& Tree() const { return tree_; }
  LoaderEvents& Events() { return events_; }
  const CollectorServices& Services() const { return services_; }
  // The LAN Manager provider's name, asked once when the frame was made.
  const std::string& DefaultProviderName() const { return defaultProvider_; }
  // The current machine list file.
  const std::filesystem::path& FileName() const { return fileName_; }
  void SetFileName(std::filesystem::path path) { fileName_ = std::move(path); }
  // Where the file dialogs start.
  void SetApplicationFolder(std::filesystem::path folder) { appFolder_ = std::move(folder); }
  base::DateTime Now() const;

  // --- The tree ---
  void BuildTree();
  NodeKey AddMachineNode(const tables::Row& record);
  // The IDs of the machines a selection stands for (its first node's kind decides); true
  // when there are any. Without `includeUnreachable` only machines shown with image 1.
  bool SelectedMachineIDs(std::span<const NodeKey> selected, bool includeUnreachable, std::vector<int32_t>& ids) const;
  // After its record was edited: a new node for the machine in place of `node`.
  NodeKey ReplaceMachineNode(NodeKey node);
  // The record a node's data word names.
  tables::Row RecordOf(NodeKey node) const;

  // --- Commands (user-interface thread) ---
  // Renames with the input box's answer (none or empty: nothing changes).
  void RenameNode(NodeKey node, const std::optional<std::string>& answer);
  // Asks first; false when nothing was deleted.
  bool DeleteSelected(std::span<const NodeKey> selected);
  bool ClearAll();
  void RemoveUnreachableMarks(std::span<const NodeKey> selected);
  void AddDescription(std::span<const NodeKey> selected, const std::string& description);
  // "OK" of "Add Computer(s)": false (after the duplicate message) when a line names a
  // machine the table holds; else every non-blank line becomes an uncontacted machine.
  bool AddComputers(std::string_view provider, std::string_view domain, std::string_view lines);
  // "OK" of "Add Machines via IP-Range": the rows of `found` (discovery::FoundMachinesLayout)
  // that name no record become uncontacted machines, then the tree is rebuilt (also after an
  // error, which is thrown on). Refused (with kLoaderAlreadyRunning shown) while a loader runs.
  bool AddFoundMachines(const tables::DataTable& found);
  // The distinct non-empty providers and domains of the table, in table order.
  std::vector<std::string> ProviderNames() const;
  std::vector<std::string> DomainNames() const;
  // The machine names of the IDs, in order.
  std::vector<std::string> MachineNames(std::span<const int32_t> ids) const;

  // --- Machine list files ---
  // Without an existing `path` the open dialog asks; false when cancelled. Throws
  // tables::TableFileError for a file that cannot be read (the table stays as it was).
  bool LoadFromFile(bool merge, const std::optional<std::filesystem::path>& path);
  // Without an existing `path` the save dialog asks; false when cancelled.
  bool SaveToFile(const std::optional<std::filesystem::path>& path);
  // The steps of the two, for a caller that reads or writes the file on a worker. The file
  // to use: an existing `path`, else the dialog's answer (nullopt when cancelled).
  std::optional<std::filesystem::path> ListFileToLoad(const std::optional<std::filesystem::path>& path) const;
  std::optional<std::filesystem::path> ListFileToSave(const std::optional<std::filesystem::path>& path) const;
  // What tables::ReadTableFile gave for `file` replaces the table (merging: is appended,
  // with IDs of its own), the tree is rebuilt and `file` becomes FileName. Refused (with
  // kLoaderAlreadyRunning shown) while a loader runs.
  bool TakeLoadedList(bool merge, tables::TableFileContents contents, const std::filesystem::path& file);

  // --- Loaders ---
  bool IsBusy() const { return loader_ != nullptr; }
  std::optional<LoaderKind> RunningLoader() const;
  // Each refuses (with kLoaderAlreadyRunning shown) while a loader runs.
  bool LoadNetwork(uint32_t options);
  bool LoadDomain(const std::string& provider, const std::string& domain, uint32_t options);
  // Empties the table first.
  bool LoadIPRange(const std::string& provider, const std::string& domain, const std::string& first,
                   const std::string& last, std::vector<std::string> ignore, uint32_t options);
  // For one provider or domain node: new machines (no age) or machines scanned more than
  // `ageDays` days ago as well.
  bool FetchMachines(NodeKey node, std::optional<int> ageDays, uint32_t options);
  // Normal: the loader ends after the machine in hand. Hard: the loader is abandoned at
  // once (it writes nothing more) and the end handling runs without a rebuild.
  void CancelLoader(bool hard);
  // Contacts one machine again, updates its record and replaces its node. True when the
  // machine is reachable now. Callable from any thread while no loader runs.
  bool RefreshMachine(int32_t id, uint32_t options);

 private:
  struct Loader;
  bool RefusedWhileBusy();
  bool StartLoader(LoaderKind kind, std::function<void(Loader&)> work);
  void FetchOne(Loader& loader, const std::string& provider, const std::string& domain, int32_t id,
                const std::string& machine);
  void EndLoader(const std::shared_ptr<Loader>& loader, bool hard);
  void LoadMachine(Loader& loader, const std::string& provider, const std::string& machine, const std::string& domain);
  void FetchDomain(Loader& loader, const std::string& provider, const std::string& domain, class TVozEnumNet& net);
  void Post(Loader& loader, std::function<void()> task);
  void Send(Loader& loader, std::function<void()> task);
  void Progress(Loader& loader);
  base::DateTime Today() const;

  base::UiQueue& ui_;
  base::Dialogs& dialogs_;
  CollectorServices services_;
  std::shared_ptr<platform::NetEnum> netEnum_;
  platform::Clock& clock_;
  std::string defaultProvider_;
  tables::DataTable table_;
  MachineTree tree_;
  LoaderEvents events_;
  std::filesystem::path fileName_;
  std::filesystem::path appFolder_;
  std::mutex tableLock_;  // held by a loader for its whole run
  std::shared_ptr<Loader> loader_;
  std::vector<std::shared_ptr<Loader>> abandoned_;  // joined when the frame goes
};

// The percentage of done of total, rounded to the nearest integer, halves to even.
int LoaderPercent(size_t done, size_t total);

}  // namespace discovery
