#include "discovery/MachineTreeBuild.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "discovery/MachineData.h"

namespace discovery {
namespace {

// The detail rows in the order they show, each with the content bit that asks for it.
struct DetailField {
  MachineField field;
  uint32_t bit;
};
constexpr DetailField kDetailFields[] = {
    {mfIPAddress, dc::kIPAddress},
    {mfTimeOfDay, dc::kTimeOfDay},
    {mfProductID, dc::kProductID},
    {mfOSVersion, dc::kOSVersion},
    {mfServicePack, dc::kServicePack},
    {mfInstallDate, dc::kInstallDate},
    {mfBuildNumber, dc::kBuildNumber},
    {mfOSType, dc::kOSType},
    {mfBIOSSerialNumber, dc::kBIOSSerialNumber},
    {mfMonitorType, dc::kMonitorType},
    {mfPhysicalMemory, dc::kPhysicalMemory},
    {mfMACAddress, dc::kMACAddress},
    {mfComputerSystemProductName, dc::kComputerSystemProductName},
    {mfProcessor, dc::kProcessor},
    {mfCurrentUsers, dc::kCurrentUsers},
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string FieldText(const tables::DataTable& table, const tables::Row& record, MachineField field) {
  return tables::ValueText(record.Ref(field), table.Fields()[field].type);
}

// Adds the machine node below `domainNode` and points the record at it.
NodeKey AddMachineBelow(tables::DataTable& table, MachineTree& tree, NodeKey domainNode, const tables::Row& record) {
  const uint32_t flags = ContentFlags(record);
  const int32_t id = record.Id();
  const std::string value = (flags & dc::kDescription) != 0 ? std::string(record.Text(mfDescription)) : std::string();
  const bool unreachable = (flags & dc::kUnreachable) != 0;
  const NodeKey node = tree.Add(domainNode, std::string(record.Text(mfMachineName)), value, id,
                                unreachable ? kImageUnreachable : kImageMachine);
  table.Update(record.GetBookmark(), {{"Node", node}});
  if (unreachable) return node;
  const MachineDetails details = DetailsOf(table, record);
  for (const auto& [caption, text] : details.rows) tree.Add(node, caption, text, id, kImageDetail);
  if (!details.installedApps.empty()) {
    const NodeKey folder = tree.Add(node, kInstalledAppsCaption, {}, id, kImageAppsFolder);
    for (const std::string& app : details.installedApps) tree.Add(folder, app, {}, id, kImageDetail);
  }
  return node;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

MachineDetails DetailsOf(const tables::DataTable& table, const tables::Row& record) {
  MachineDetails details;
  const uint32_t flags = ContentFlags(record);
  for (const DetailField& d : kDetailFields)
    if ((flags & d.bit) != 0) details.rows.emplace_back(table.Fields()[d.field].Caption(), FieldText(table, record, d.field));
  if ((flags & dc::kFactsWithScanDate) != 0)
    details.rows.emplace_back(table.Fields()[mfScanDate].Caption(), FieldText(table, record, mfScanDate));
  if ((flags & dc::kInstalledApps) != 0) details.installedApps = SplitLines(record.Text(mfInstalledApps));
  return details;
}

NodeKey AddMachineNode(tables::DataTable& table, MachineTree& tree, const tables::Row& record) {
  NodeKey provider = tree.FindRoot(record.Text(mfProviderName));
  if (provider == kNoNode)
    provider = tree.Add(kNoNode, std::string(record.Text(mfProviderName)), {}, record.Id(), kImageProvider);
  NodeKey domain = tree.FindChild(provider, record.Text(mfDomainName));
  if (domain == kNoNode)
    domain = tree.Add(provider, std::string(record.Text(mfDomainName)), {}, record.Id(), kImageDomain);
  return AddMachineBelow(table, tree, domain, record);
}

void BuildTree(tables::DataTable& table, MachineTree& tree) {
  tree.BeginUpdate();
  tree.Clear();
  {
    tables::DataTable::UpdateGuard suspended(table);
    std::unordered_map<std::string, NodeKey> providers;
    std::unordered_map<std::string, NodeKey> domains;  // by name alone, across providers
    for (const tables::Row& record : table.Rows()) {
      const std::string providerName = Upper(record.Text(mfProviderName));
      auto [p, newProvider] = providers.try_emplace(providerName, kNoNode);
      if (newProvider)
        p->second = tree.Add(kNoNode, std::string(record.Text(mfProviderName)), {}, record.Id(), kImageProvider);
      auto [d, newDomain] = domains.try_emplace(Upper(record.Text(mfDomainName)), kNoNode);
      if (newDomain)
        d->second = tree.Add(p->second, std::string(record.Text(mfDomainName)), {}, record.Id(), kImageDomain);
      AddMachineBelow(table, tree, d->second, record);
    }
  }
  tree.EndUpdate();
}

}  // namespace discovery
