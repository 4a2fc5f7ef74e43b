#include "queue/MachineQueue.h"

#include <vector>

#include "base/Format.h"
#include "discovery/IpRangeWalk.h"
#include "platform/Ipv4Address.h"
#include "platform/RegName.h"
#include "tables/ResultTables.h"

namespace queue {

namespace {

constexpr std::string_view kFillRequiredFields = "Please fill required fiels!\r";
constexpr std::string_view kFillRequiredFieldsTitle = "Required Fields Missing";
constexpr std::string_view kNotAValidRange = "Not a valid Range!\r";
constexpr std::string_view kRangeInvalidTitle = "IP-Range Invalid";
constexpr const char* kRangeTooLarge = "The range holds %u addresses; at most %u can be added at once.\r";

bool IsBlank(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// The memo's lines, whichever line break it uses.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

MachineQueue::MachineQueue(tables::DataTable& serviceInstall, base::Dialogs& dialogs)
    : table_(serviceInstall), dialogs_(dialogs), list_(serviceInstall, dialogs, kMachineQueueFiles) {}

std::string MachineQueue::QueuedText() const { return base::Format("Queued: %d", static_cast<int>(table_.RowCount())); }

QueueMenuState MachineQueue::MenuState(size_t selectedRows) const {
  return MenuStateFor(!table_.IsEmpty(), selectedRows);
}

QueueMenuState MachineQueue::MenuStateFor(bool hasRows, size_t selectedRows) {
  QueueMenuState state;
  state.checkConnectionStatus = hasRows;
  state.list = tables::ListCommands::MenuStateFor(kMachineQueueFiles, hasRows, selectedRows);
  return state;
}

void MachineQueue::Append(std::string_view provider, std::string_view domain, std::string_view machine,
                          std::optional<int32_t> image) {
  using namespace service_install;
  if (image) {
    table_.Append({{"ImageIndex", *image}, {"ProviderName", provider}, {"DomainName", domain},
                   {"MachineName", machine}});
  } else {
    table_.Append({{"ProviderName", provider}, {"DomainName", domain}, {"MachineName", machine}});
  }
}

bool MachineQueue::AddComputers(const AddComputersRequest& request) {
  if (request.provider.empty() || request.domain.empty() || request.names.empty()) {
    dialogs_.ShowCustomMessage(kFillRequiredFields, kFillRequiredFieldsTitle, base::CustomIcon::Error, 2, false);
    return false;
  }
  tables::DataTable::UpdateGuard updates(table_);
  if (request.emptyQueueFirst) table_.Empty();
  for (std::string_view line : Lines(request.names)) {
    if (IsBlank(line)) continue;
    // Upper-cased as typed: leading blanks stay.
    Append(request.provider, request.domain, platform::RegNameFold(line), static_cast<int32_t>(QueueStatus::Online));
  }
  return true;
}

bool MachineQueue::AddIpRange(const AddIpRangeRequest& request) {
  const std::string_view fromText = Trim(request.ipFrom);
  const std::string_view toText = Trim(request.ipTo);
  const auto from = platform::ParseIpv4(fromText);
  const auto to = platform::ParseIpv4(toText);
  // An address that is incomplete or the "no address" value is no range either.
  if (!from || !to || *from == platform::kInaddrNone || *to == platform::kInaddrNone) {
    dialogs_.ShowCustomMessage(kNotAValidRange, kRangeInvalidTitle, base::CustomIcon::Error, 2, false);
    return false;
  }
  if (*from <= *to && to->value - from->value >= kMaxRangeAddresses) {
    dialogs_.ShowCustomMessage(base::Format(kRangeTooLarge, to->value - from->value + 1, kMaxRangeAddresses),
                               kRangeInvalidTitle, base::CustomIcon::Error, 2, false);
    return false;
  }
  tables::DataTable::UpdateGuard updates(table_);
  if (request.emptyQueueFirst) table_.Empty();
  const std::string_view domain = request.domain.empty() ? kEmptyRangeDomain : std::string_view(request.domain);
  discovery::IpRangeCursor cursor;
  for (bool more = discovery::IpRangeFirst(fromText, toText, cursor); more; more = discovery::IpRangeNext(cursor))
    Append(platform::kMicrosoftWindowsNetwork, domain, cursor.currentText, static_cast<int32_t>(QueueStatus::Online));
  return true;
}

bool MachineQueue::IsQueued(std::string_view domainName, std::string_view machineName) const {
  return static_cast<bool>(table_.Locate({{"DomainName", domainName}, {"MachineName", machineName}}));
}

size_t MachineQueue::DropMachines(std::span<const QueueCandidate> machines) {
  if (Walked()) return 0;
  tables::DataTable::UpdateGuard updates(table_);
  size_t added = 0;
  for (const QueueCandidate& m : machines) {
    if (m.unreachable || IsQueued(m.domainName, m.machineName)) continue;
    Append(m.providerName, m.domainName, m.machineName, static_cast<int32_t>(QueueStatus::Unknown));
    ++added;
  }
  return added;
}

size_t MachineQueue::AddActiveMachines(std::span<const QueueCandidate> machines) {
  if (Walked()) return 0;
  tables::DataTable::UpdateGuard updates(table_);
  size_t added = 0;
  for (const QueueCandidate& m : machines) {
    if (IsQueued(m.domainName, m.machineName)) continue;
    Append(m.providerName, m.domainName, m.machineName, std::nullopt);
    ++added;
  }
  return added;
}

void MachineQueue::RefillFromFailedComputers(const tables::DataTable& failedComputers) {
  using namespace tables::failed_computers;
  const std::vector<tables::Row> failed = failedComputers.Rows();
  tables::DataTable::UpdateGuard updates(table_);
  table_.Empty();
  for (const tables::Row& row : failed)
    Append(row.Text(ProviderName), row.Text(DomainName), row.Text(MachineName),
           static_cast<int32_t>(QueueStatus::Unknown));
}

size_t MachineQueue::RemoveByStatus(QueueStatus status) {
  if (Walked()) return 0;
  std::vector<tables::Bookmark> doomed;
  for (const tables::Row& row : table_.Rows())
    if (StatusImageOf(row) == static_cast<int32_t>(status)) doomed.push_back(row.GetBookmark());
  tables::DataTable::UpdateGuard updates(table_);
  return table_.Delete(doomed);
}

}  // namespace queue
