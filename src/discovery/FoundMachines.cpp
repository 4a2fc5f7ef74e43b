#include "discovery/FoundMachines.h"

#include "base/EErrorMessageException.h"
#include "base/Format.h"
#include "discovery/HostAddress.h"
#include "discovery/IpAddressText.h"
#include "discovery/IpRangeWalk.h"
#include "discovery/MachineData.h"
#include "discovery/PingHost.h"
#include "discovery/SocketsInterface.h"

namespace discovery {

using tables::FieldType;

tables::TableLayout FoundMachinesLayout() {
  return {"tbFoundMachines",
          {{"ID", FieldType::AutoInc, 0, ""},
           {"ProviderName", FieldType::String, 60, "Provider"},
           {"DomainName", FieldType::String, 60, "Domain"},
           {"MachineName", FieldType::String, 60, "Machine"}}};
}

void SearchHostNames(platform::Resolver& resolver, const HostNameSearch& search, tables::DataTable& found,
                     const std::function<bool()>& stopRequested, const std::function<void(const std::string&)>& status) {
  if (!SocketsStartup(resolver)) throw base::EErrorMessageException(kUnableToStartSockets);
  const platform::Ipv4Address first = TextToAddress(search.first);
  const platform::Ipv4Address last = TextToAddress(search.last);
  if (first != platform::kInaddrNone && last != platform::kInaddrNone) {
    WalkOctetBox(first, last, [&](platform::Ipv4Address address) {
      if (stopRequested && stopRequested()) return false;
      const std::string text = platform::InetNtoa(address);
      if (status) status(base::Format(kProcessingAddress, text.c_str()));
      platform::HostEntry entry;
      if (resolver.HostByAddr(address, entry) == platform::kErrorSuccess) {
        const std::string name = MachineNameFromHostName(entry.name);
        if (!name.empty())
          found.Append({{"ProviderName", search.provider}, {"DomainName", search.domain}, {"MachineName", name}});
      }
      return true;
    });
  }
  SocketsCleanup(resolver);
}

size_t AddFoundMachines(const tables::DataTable& found, tables::DataTable& machineData, base::DateTime now) {
  size_t added = 0;
  for (const tables::Row& row : found.Rows()) {
    const MachineName name{std::string(row.Text(1)), std::string(row.Text(2)), std::string(row.Text(3))};
    if (FindMachine(machineData, name)) continue;
    AddMachineRecord(machineData, kUncontactedMachineFlags, name, {}, now);
    ++added;
  }
  return added;
}

tables::TableLayout ActiveMachinesLayout() {
  return {"tbActiveMachines",
          {{"ID", FieldType::Integer, 0, ""},
           {"Active", FieldType::Boolean, 0, ""},
           {"MachineName", FieldType::String, 80, "Machine Name"}}};
}

void PingInactiveMachines(platform::Icmp& icmp, platform::Resolver& resolver, tables::DataTable& machines,
                          std::chrono::milliseconds timeout, const std::function<bool()>& stopRequested) {
  for (const tables::Row& row : machines.Rows()) {
    if (stopRequested && stopRequested()) return;
    if (row.Bool(1)) continue;
    uint32_t roundTrip = 0;
    if (PingHost(icmp, resolver, row.Text(2), timeout, roundTrip)) machines.Update(row.GetBookmark(), {{"Active", true}});
  }
}

}  // namespace discovery
