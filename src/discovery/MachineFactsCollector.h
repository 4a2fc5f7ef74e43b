#pragma once
// Collecting what the options word asks for about one machine: each fact has its own
// collector reading one source (the machine's registry, the network management calls,
// name resolution or WMI). Failures become empty values (WMI facts: the failure's text)
// and are left in the last-error record; nothing is shown.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "discovery/MachineData.h"
#include "discovery/NetworkTexts.h"
#include "platform/Network.h"
#include "platform/Wmi.h"
#include "registry/RegistryContext.h"
#include "registry/TVozRegistry.h"

namespace discovery {

// Accounts never reported as current users.
inline constexpr char kServiceAccounts[] = "TSMADMIN,SMSLOGONSVC,ITSADM,MANAGEX";
inline constexpr char kLanmanServerParametersKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters";
inline constexpr char kServerCommentValue[] = "srvcomment";
inline constexpr char kCentralProcessorKey[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor";
inline constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr char kProcessorDescription[] = "~MHz: %d %s (%s), %s";
inline constexpr char kWmiNamespace[] = "root\\cimv2";
inline constexpr char kWmiNotAvailable[] = "<WMI not available>";
inline constexpr char kWmiItemNotAvailable[] = "<Item not available>";
inline constexpr char kWmiBiosQuery[] = "Select * from Win32_BIOS where PrimaryBIOS = true";
inline constexpr char kWmiMonitorQuery[] = "Select * from Win32_DesktopMonitor";
inline constexpr char kWmiComputerSystemQuery[] = "Select * from Win32_ComputerSystem";
inline constexpr char kWmiNetworkAdapterQuery[] = "SELECT * FROM Win32_NetworkAdapter WHERE AdapterType = 'Ethernet 802.3' ";
inline constexpr char kWmiProductQuery[] = "Select * from Win32_ComputerSystemProduct";
// The quality of service of the transport whose address is the machine's MAC address.
inline constexpr uint32_t kMacTransportQos = 0xFFFF;

// Stages a machine goes through, as the main window words them.
enum MachineStage : int {
  kStageStarting = 0,
  kStageExtraInformation = 1,
  kStageWmi = 2,
  kStageInstalledApps = 3,
  kStageIpRange = 9,
};

// What the collectors run on.
struct CollectorServices {
  registry::RegistryContext registry;
  std::shared_ptr<platform::Resolver> resolver{};
  std::shared_ptr<platform::NetManagement> netApi{};  // null: the library did not load
  std::shared_ptr<platform::Wmi> wmi{};               // null: WMI cannot be reached
  std::shared_ptr<const NetMessageLibrary> netMessages{};
  std::shared_ptr<platform::Icmp> icmp{};  // for the ping of machines offered to the queue
  // Told each stage with the machine's name; may be empty.
  std::function<void(int stage, const std::string& text)> stage{};
};

// The services of a network, with the network message library loaded.
CollectorServices MakeCollectorServices(const platform::Network& network);

// What the loader hands over for one machine.
struct CollectionContext {
  uint32_t options = dc::kName;  // with the unreachable mark already decided
  std::string uncName;
  platform::HKey localMachine{};           // the connected HKEY_LOCAL_MACHINE, or zero
  registry::TVozRegistry* reader = nullptr;  // on the Windows NT CurrentVersion key, or none
};

// Runs the collectors the options ask for, in their order, and returns the values with
// today's date as the scan date.
MachineFacts CollectMachineFacts(const CollectorServices& services, const CollectionContext& context,
                                 base::DateTime today);

// The helpers, each usable alone.
std::optional<base::DateTime> RemoteTimeOfDay(const CollectorServices& services, std::string_view machine);
std::optional<std::string> MacAddressOf(const CollectorServices& services, std::string_view machine, bool formatted);
std::vector<std::string> ProcessorInfo(const CollectorServices& services, std::string_view machine);
std::vector<std::string> CurrentUserNames(const CollectorServices& services, std::string_view machine,
                                          bool withDomain, std::string_view excluded);
// The first object of a WMI query on the machine; on failure the recorded text.
struct WmiAnswer {
  std::optional<platform::WmiObject> object;
  std::string failure;
};
WmiAnswer WmiFirstObject(const CollectorServices& services, std::string_view machine, std::string_view query);

// The megahertz rounded to the nearest quarter hundred.
int RoundMegahertz(int mhz);
// TotalPhysicalMemory in bytes as kilobytes, rounded up to whole megabytes.
int32_t PhysicalMemoryKilobytes(uint64_t bytes);
// Names joined with commas; a name with a blank, a comma or a quote is put in quotes.
std::string CommaText(const std::vector<std::string>& names);

}  // namespace discovery
