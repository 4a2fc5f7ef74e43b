#include "discovery/MachineTreeFrame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "base/Format.h"
#include "discovery/FoundMachines.h"
#include "discovery/MachineTreeBuild.h"
#include "discovery/NetworkTexts.h"
#include "tables/TableFile.h"

namespace discovery {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool SameText(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::vector<std::string> MemoLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!IsBlank(line)) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Distinct(const tables::DataTable& table, MachineField field) {
  std::vector<std::string> names;
  for (const tables::Row& row : table.Rows()) {
    const std::string_view name = row.Text(field);
    if (!name.empty() && std::ranges::find(names, name) == names.end()) names.emplace_back(name);
  }
  return names;
}

}  // namespace

MachineTreeFrame::MachineTreeFrame(base::UiQueue& ui, base::Dialogs& dialogs, CollectorServices services,
                                   std::shared_ptr<platform::NetEnum> netEnum, platform::Clock& clock)
    : ui_(ui),
      dialogs_(dialogs),
      services_(std::move(services)),
      netEnum_(std::move(netEnum)),
      clock_(clock),
      table_(MachineDataLayout()) {
  if (netEnum_) defaultProvider_ = LookUpDefaultProviderName(*netEnum_);
}

base::DateTime MachineTreeFrame::Now() const { return base::FromTimePoint(clock_.Now()); }
base::DateTime MachineTreeFrame::Today() const { return DayOf(Now()); }

void MachineTreeFrame::BuildTree() { discovery::BuildTree(table_, tree_); }

NodeKey MachineTreeFrame::AddMachineNode(const tables::Row& record) {
  return discovery::AddMachineNode(table_, tree_, record);
}

NodeKey MachineTreeFrame::ReplaceMachineNode(NodeKey node) {
  const tables::Row row = RecordOf(node);
  if (!row) return kNoNode;
  const NodeKey replacement = AddMachineNode(row);
  tree_.Free(node);
  return replacement;
}

tables::Row MachineTreeFrame::RecordOf(NodeKey node) const {
  const std::optional<TreeNode> n = tree_.Node(node);
  return n ? table_.RowById(n->data) : tables::Row();
}

bool MachineTreeFrame::SelectedMachineIDs(std::span<const NodeKey> selected, bool includeUnreachable,
                                          std::vector<int32_t>& ids) const {
  ids.clear();
  if (selected.empty()) return false;
  const std::optional<TreeNode> first = tree_.Node(selected.front());
  if (!first) return false;
  std::vector<NodeKey> machines;
  for (const NodeKey key : selected) {
    if (first->image == kImageProvider) {
      for (const NodeKey domain : tree_.Children(key))
        for (const NodeKey machine : tree_.Children(domain)) machines.push_back(machine);
    } else if (first->image == kImageDomain) {
      for (const NodeKey machine : tree_.Children(key)) machines.push_back(machine);
    } else if (IsMachineImage(first->image)) {
      machines.push_back(key);
    }
  }
  // The first record of each domain and machine name, compared exactly.
  std::map<std::pair<std::string, std::string>, int32_t> records;
  for (const tables::Row& row : table_.Rows())
    records.try_emplace({std::string(row.Text(mfDomainName)), std::string(row.Text(mfMachineName))}, row.Id());
  for (const NodeKey key : machines) {
    const std::optional<TreeNode> node = tree_.Node(key);
    const std::optional<TreeNode> parent = node ? tree_.Node(node->parent) : std::nullopt;
    if (!parent) continue;
    const auto it = records.find({parent->caption, node->caption});
    if (it != records.end() && (includeUnreachable || node->image == kImageMachine)) ids.push_back(it->second);
  }
  return !ids.empty();
}

void MachineTreeFrame::RenameNode(NodeKey node, const std::optional<std::string>& answer) {
  if (IsBusy() || !answer || answer->empty()) return;
  const std::optional<TreeNode> n = tree_.Node(node);
  if (!n) return;
  const int level = tree_.Level(node);
  const MachineField field = level == 0 ? mfProviderName : level == 1 ? mfDomainName : mfMachineName;
  if (level > 2) return;
  const std::string name = level == 2 ? Upper(*answer) : *answer;
  const std::string fieldName = table_.Fields()[field].name;
  {
    tables::DataTable::UpdateGuard suspended(table_);
    for (const tables::Row& row : table_.Rows())
      if (SameText(row.Text(field), n->caption)) table_.Update(row.GetBookmark(), {{fieldName, name}});
  }
  tree_.SetCaption(node, name);
}

bool MachineTreeFrame::DeleteSelected(std::span<const NodeKey> selected) {
  if (IsBusy() || selected.empty()) return false;
  if (!dialogs_.ConfirmOkCancel(kDeleteSelectedQuestion, kDeleteSelectedTitle)) return false;
  tree_.BeginUpdate();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    const tables::Row row = RecordOf(*it);
    if (!row) continue;
    NodeKey node = row.Int(mfNode);
    table_.Delete(row.GetBookmark());
    // A domain or provider left without machines goes with its last one.
    for (;;) {
      const std::optional<TreeNode> n = tree_.Node(node);
      if (!n || n->parent == kNoNode || tree_.Children(n->parent).size() != 1) break;
      node = n->parent;
    }
    tree_.Free(node);
  }
  tree_.EndUpdate();
  return true;
}

bool MachineTreeFrame::ClearAll() {
  if (IsBusy() || !dialogs_.ConfirmYesNo(kClearAllQuestion, kClearAllTitle)) return false;
  table_.Empty();
  tree_.Clear();
  return true;
}

void MachineTreeFrame::RemoveUnreachableMarks(std::span<const NodeKey> selected) {
  if (IsBusy()) return;
  tables::DataTable::UpdateGuard suspended(table_);
  for (const NodeKey key : selected) {
    const std::optional<TreeNode> n = tree_.Node(key);
    if (!n || n->image != kImageUnreachable) continue;
    const tables::Row row = table_.RowById(n->data);
    if (!row) continue;
    table_.Update(row.GetBookmark(), {{"DataContentFlag", static_cast<int32_t>(ContentFlags(row) & ~dc::kUnreachable)}});
    tree_.SetImage(key, kImageMachine);
  }
}

void MachineTreeFrame::AddDescription(std::span<const NodeKey> selected, const std::string& description) {
  if (IsBusy()) return;
  for (const NodeKey key : selected) {
    const tables::Row row = RecordOf(key);
    if (!row) continue;
    table_.Update(row.GetBookmark(),
                  {{"Description", description.empty() ? tables::ValueRef(std::nullopt) : tables::ValueRef(description)}});
    tree_.SetValue(key, description);
  }
}

bool MachineTreeFrame::AddComputers(std::string_view provider, std::string_view domain, std::string_view text) {
  if (IsBusy()) return false;
  const std::vector<std::string> lines = MemoLines(text);
  for (const std::string& line : lines) {
    if (FindMachine(table_, {std::string(provider), std::string(domain), line})) {
      dialogs_.ShowInformation(base::Format(kDuplicateMachine, std::string(domain).c_str(), line.c_str()),
                               kDuplicateMachineTitle);
      return false;
    }
  }
  tree_.BeginUpdate();
  for (const std::string& line : lines) {
    const int32_t id =
        AddMachineRecord(table_, kUncontactedMachineFlags, {std::string(provider), std::string(domain), line}, {}, Now());
    AddMachineNode(table_.RowById(id));
  }
  tree_.EndUpdate();
  return true;
}

bool MachineTreeFrame::AddFoundMachines(const tables::DataTable& found) {
  if (RefusedWhileBusy()) return false;
  try {
    discovery::AddFoundMachines(found, table_, Now());
  } catch (...) {
    BuildTree();  // the records added before the error show
    throw;
  }
  BuildTree();
  return true;
}

std::vector<std::string> MachineTreeFrame::ProviderNames() const { return Distinct(table_, mfProviderName); }
std::vector<std::string> MachineTreeFrame::DomainNames() const { return Distinct(table_, mfDomainName); }

std::vector<std::string> MachineTreeFrame::MachineNames(std::span<const int32_t> ids) const {
  std::vector<std::string> names;
  for (const int32_t id : ids)
    if (const tables::Row row = table_.RowById(id)) names.emplace_back(row.Text(mfMachineName));
  return names;
}

bool MachineTreeFrame::LoadFromFile(bool merge, const std::optional<std::filesystem::path>& path) {
  if (IsBusy()) return false;
  const std::optional<std::filesystem::path> file = ListFileToLoad(path);
  if (!file) return false;
  // Read whole before the table changes, so a bad file leaves it as it was.
  return TakeLoadedList(merge, tables::ReadTableFile(*file, &table_.Fields()), *file);
}

bool MachineTreeFrame::SaveToFile(const std::optional<std::filesystem::path>& path) {
  const std::optional<std::filesystem::path> file = ListFileToSave(path);
  if (!file) return false;
  tables::DataTable::UpdateGuard suspended(table_);
  tables::SaveTableFile(table_, *file);
  return true;
}

std::optional<std::filesystem::path> MachineTreeFrame::ListFileToLoad(
    const std::optional<std::filesystem::path>& path) const {
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec)) return *path;
  base::FileDialogOptions options(kMachineListFilter, kMachineListExt);
  options.initialDir = appFolder_;
  options.mustExist = true;
  return dialogs_.OpenFile(options);
}

std::optional<std::filesystem::path> MachineTreeFrame::ListFileToSave(
    const std::optional<std::filesystem::path>& path) const {
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec)) return *path;
  base::FileDialogOptions options(kMachineListFilter, kMachineListExt);
  options.initialDir = appFolder_;
  options.confirmOverwrite = true;
  const std::optional<std::filesystem::path> chosen = dialogs_.SaveFile(options);
  if (!chosen) return std::nullopt;
  return base::WithDefaultExtension(*chosen, kMachineListExt);
}

bool MachineTreeFrame::TakeLoadedList(bool merge, tables::TableFileContents contents,
                                      const std::filesystem::path& file) {
  if (RefusedWhileBusy()) return false;
  if (merge) {
    // Merged rows get IDs of their own: the tree and the commands find records by ID.
    for (tables::Row& row : contents.rows) {
      std::vector<tables::ValueRef> values;
      for (size_t f = 0; f < row.FieldCount(); ++f) values.push_back(f == mfID ? tables::ValueRef() : row.Ref(f));
      row = tables::Row::Build(table_.Fields(), values);
    }
  }
  {
    tables::DataTable::UpdateGuard suspended(table_);
    if (!merge) table_.Empty();
    table_.AppendLoaded(std::move(contents.rows));
  }
  BuildTree();
  fileName_ = file;
  return true;
}

int LoaderPercent(size_t done, size_t total) {
  if (total == 0) return 0;
  // Halves to even: 37.5 gives 38, 12.5 gives 12.
  const double exact = 100.0 * static_cast<double>(done) / static_cast<double>(total);
  const double floor = std::floor(exact);
  const double diff = exact - floor;
  if (diff > 0.5) return static_cast<int>(floor) + 1;
  if (diff < 0.5) return static_cast<int>(floor);
  return static_cast<int>(floor) % 2 == 0 ? static_cast<int>(floor) : static_cast<int>(floor) + 1;
}

}  // namespace discovery
