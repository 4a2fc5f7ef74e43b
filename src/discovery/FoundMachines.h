#pragma once
// The two dialog workers of an address range and of a machine list: the host-name search
// of "Add Machines via IP-Range", which lists the names a range reverse-resolves to
// without contacting the machines, and the ping walk of "Add Active Machines to Queue".
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "base/DateTime.h"
#include "platform/Icmp.h"
#include "platform/Resolver.h"
#include "tables/DataTable.h"

namespace discovery {

inline constexpr char kAddViaIpRangeCaption[] = "Add Machines via IP-Range";
inline constexpr char kAddViaIpRangeHeader[] = "Add Computers via ip-range";
inline constexpr char kAddViaIpRangeSubHeader[] = "Fetch computers from a range of ip addresses.";
inline constexpr char kGetHostNames[] = "Get Host Name(s)";
inline constexpr char kProcessingAddress[] = "Processing: <RED>\\\\%s</RED>";
inline constexpr char kUnableToStartSockets[] = "Unable to perform WSAStartup";
// The dialog threads' pause before they report their end.
inline constexpr std::chrono::milliseconds kDialogThreadEndPause{200};

// The host-name search's own table: ID, ProviderName, DomainName, MachineName.
tables::TableLayout FoundMachinesLayout();

struct HostNameSearch {
  std::string first;  // dotted texts
  std::string last;
  std::string provider;
  std::string domain;
};

// Walks the range's octet box: before each address the stop test, then `status` with
// kProcessingAddress, a reverse lookup, and a row for a name found (cut at its first ".",
// upper-cased). An address that is no address ends it with nothing. Throws
// base::EErrorMessageException (kUnableToStartSockets) when the sockets do not start.
void SearchHostNames(platform::Resolver& resolver, const HostNameSearch& search, tables::DataTable& found,
                     const std::function<bool()>& stopRequested, const std::function<void(const std::string&)>& status);

// "OK": each found row whose provider, domain and machine no machine record has becomes an
// uncontacted machine. Returns how many were added.
size_t AddFoundMachines(const tables::DataTable& found, tables::DataTable& machineData, base::DateTime now);

// The ping dialog's table: ID, Active, MachineName ("Machine Name").
tables::TableLayout ActiveMachinesLayout();

// Pings each row not yet active, from the first, and marks those that answer, until the
// last row or a stop request.
void PingInactiveMachines(platform::Icmp& icmp, platform::Resolver& resolver, tables::DataTable& machines,
                          std::chrono::milliseconds timeout, const std::function<bool()>& stopRequested);

}  // namespace discovery
