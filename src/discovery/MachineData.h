#pragma once
// The machine record (`tbMachineData`): one row per computer the program knows of, with
// the facts collected about it, and the content flags (`DataContentFlag`) that say which
// facts a record holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "tables/DataTable.h"

namespace discovery {

inline constexpr char kMachineDataTable[] = "tbMachineData";

// The fields, in table order.
enum MachineField : size_t {
  mfID,
  mfNode,
  mfDataContentFlag,
  mfProviderName,
  mfDomainName,
  mfMachineName,
  mfDescription,
  mfIPAddress,
  mfTimeOfDay,
  mfProductID,
  mfOSVersion,
  mfServicePack,
  mfInstallDate,
  mfBuildNumber,
  mfOSType,
  mfBIOSSerialNumber,
  mfMonitorType,
  mfPhysicalMemory,
  mfMACAddress,
  mfComputerSystemProductName,
  mfProcessor,
  mfCurrentUsers,
  mfScanDate,
  mfInstalledApps,
  mfLastUpdateDateTime,
  kMachineFieldCount
};

// DataContentFlag bits: bit 0 always, bits 1..18 the collected facts (the data-collection
// options), bit 19 the unreachable mark.
namespace dc {
inline constexpr uint32_t kName = 0x1;
inline constexpr uint32_t kDescription = 0x2;
inline constexpr uint32_t kIPAddress = 0x4;
inline constexpr uint32_t kTimeOfDay = 0x8;
inline constexpr uint32_t kProductID = 0x10;
inline constexpr uint32_t kOSVersion = 0x20;
inline constexpr uint32_t kServicePack = 0x40;
inline constexpr uint32_t kInstallDate = 0x80;
inline constexpr uint32_t kBuildNumber = 0x100;
inline constexpr uint32_t kMACAddress = 0x200;
inline constexpr uint32_t kOSType = 0x400;
inline constexpr uint32_t kBIOSSerialNumber = 0x800;
inline constexpr uint32_t kMonitorType = 0x1000;
inline constexpr uint32_t kPhysicalMemory = 0x2000;
inline constexpr uint32_t kComputerSystemProductName = 0x4000;
inline constexpr uint32_t kProcessor = 0x8000;
inline constexpr uint32_t kCurrentUsers = 0x10000;
inline constexpr uint32_t kInstalledApps = 0x20000;
inline constexpr uint32_t kUseWMI = 0x40000;
inline constexpr uint32_t kUnreachable = 0x80000;
// Bits 1..16: a record with any of them shows its scan date.
inline constexpr uint32_t kFactsWithScanDate = 0x1FFFE;
// Every option bit (1..18).
inline constexpr uint32_t kAllOptions = 0x7FFFE;
}  // namespace dc

// A machine added without being contacted: its name and the unreachable mark.
inline constexpr uint32_t kUncontactedMachineFlags = dc::kName | dc::kUnreachable;

tables::TableLayout MachineDataLayout();

// The collected values of a record. A fact that was not collected is empty.
struct MachineFacts {
  std::optional<std::string> Description;  // written by UpdateMachineRecord only when given
  std::string IPAddress;
  std::optional<base::DateTime> TimeOfDay;
  std::string ProductID;
  std::string OSVersion;
  std::string ServicePack;
  std::optional<base::DateTime> InstallDate;
  std::optional<int32_t> BuildNumber;
  std::string OSType;
  std::string BIOSSerialNumber;
  std::string MonitorType;
  std::optional<int32_t> PhysicalMemory;
  std::string MACAddress;
  std::string ComputerSystemProductName;
  std::string Processor;
  std::string CurrentUsers;
  std::optional<base::DateTime> ScanDate;
  std::string InstalledApps;
};

struct MachineName {
  std::string provider;
  std::string domain;
  std::string machine;
};

// Appends a record (LastUpdateDateTime = now, Node empty) and returns its ID.
int32_t AddMachineRecord(tables::DataTable& table, uint32_t flags, const MachineName& name, const MachineFacts& facts,
                         base::DateTime now);
// Rewrites the collected fields of the record with this ID: the flags, every fact from
// IPAddress on (empty ones too), the description only when given, the scan date and
// LastUpdateDateTime. False when there is no such record.
bool UpdateMachineRecord(tables::DataTable& table, int32_t id, uint32_t flags, const MachineFacts& facts,
                         base::DateTime now);

// The record's content flags.
inline uint32_t ContentFlags(const tables::Row& row) { return static_cast<uint32_t>(row.Int(mfDataContentFlag)); }

// The first record naming this machine (provider, domain and machine compared exactly).
tables::Row FindMachine(const tables::DataTable& table, const MachineName& name);

// The local day `moment` falls on (time of day cut off).
base::DateTime DayOf(base::DateTime moment);

}  // namespace discovery
