#pragma once
// What a lab folder describes, once read: the network's providers, domains and machines.
// Everything here is fixed after loading; what changes while the lab runs (service states,
// network connections, handles) lives in LabWorld.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Ipv4Address.h"
#include "platform/NetManagement.h"
#include "platform/Security.h"
#include "platform/WinError.h"
#include "platform/Wmi.h"

namespace platform::lab {

// The calls a machine's `faults` can make fail.
enum class LabCall : uint8_t {
  kPing,
  kResolve,
  kRegistryConnect,
  kRegistryOpen,
  kRegistryEnum,
  kRegistryQuery,
  kRegistryWrite,
  kServiceQuery,
  kServiceStart,
  kLsa,
  kShare,
  kNetConnect,
  kTod,
  kTransports,
  kGroups,
  kWmi,
  kCount
};
inline constexpr size_t kLabCallCount = static_cast<size_t>(LabCall::kCount);
// The lab.json names of the calls, in LabCall order.
const std::array<const char*, kLabCallCount>& LabCallNames();
// The key of `faults` that holds them back until the machine has answered that many calls.
inline constexpr char kFaultsAfterCallsKey[] = "after_calls";
// The value of a call in `faults` that makes it raise an error (LabCallRaised) instead of
// answering with a code.
inline constexpr char kFaultRaise[] = "raise";

using FaultTable = std::array<WinError, kLabCallCount>;  // 0: the call works
using RaiseTable = std::array<bool, kLabCallCount>;      // true: the call raises

enum class RegistryAccess { kOk, kDenied, kUnreachable };
enum class ServiceState { kRunning, kStopped, kStoppedFails, kDenied };

const char* RegistryAccessName(RegistryAccess access);
const char* ServiceStateName(ServiceState state);

struct PingAnswer {
  bool reply = false;
  uint32_t rttMs = 0;
  uint32_t status = 11010;  // the IP status when there is no reply
};

struct Credential {
  std::string user;  // "DOMAIN\name" or "name"
  std::string password;
};

struct MachineTime {
  std::chrono::system_clock::time_point utc;  // the machine's clock when the lab was loaded
  int32_t biasMinutes = 0;                    // minutes west of UTC
};

// Where a machine's registry comes from: .reg files merged in order, then hives mounted.
struct RegistrySource {
  std::vector<std::string> files;                          // paths relative to the lab folder
  std::vector<std::pair<std::string, std::string>> hives;  // key path -> hive file
  bool operator==(const RegistrySource&) const = default;
  bool operator<(const RegistrySource& other) const {
    return std::tie(files, hives) < std::tie(other.files, other.hives);
  }
};

using WmiClasses = std::map<std::string, WmiObject, WmiNameLess>;

// Everything about a machine except its name and address; generated machines share one.
struct MachineTraits {
  std::string key;  // where lab.json describes it ("machines[3]"), for messages
  std::string domain;
  std::string provider;  // empty: the domain's provider
  std::string description;
  bool hidden = false;
  PingAnswer ping;
  RegistrySource registry;
  RegistryAccess access = RegistryAccess::kOk;
  std::vector<std::pair<std::string, ServiceState>> services;
  std::vector<std::string> shares;
  std::optional<Credential> credential;
  std::optional<bool> domainMember;  // unset: a member when the domain has a SID
  std::optional<MachineTime> time;   // unset: the host's clock
  std::vector<WkstaTransport> transports;
  std::optional<WmiClasses> wmi;    // unset: WMI not available
  std::optional<uint32_t> latencyMs;  // unset: the lab's
  FaultTable faults{};
  RaiseTable raises{};
  // faults.after_calls: the faults hold only once the machine has answered this many
  // calls, so that a machine can stop answering part-way through a scan.
  std::optional<uint32_t> faultsAfterCalls;
};

struct MachineDef {
  std::string name;
  std::optional<Ipv4Address> ip;
  std::shared_ptr<const MachineTraits> traits;
};

enum class AccountKind { kUser, kGroup, kAlias, kWellKnown, kDeleted, kInvalid, kUnknown, kComputer };
SidNameUse AccountKindUse(AccountKind kind);
const char* AccountKindName(AccountKind kind);

struct AccountDef {
  std::string name;
  uint32_t rid = 0;
  AccountKind kind = AccountKind::kUser;
  std::vector<std::string> groups;
};

struct DomainDef {
  std::string name;
  std::string provider;  // resolved: never empty
  std::optional<Sid> sid;
  std::string dc;
  std::vector<AccountDef> accounts;
};

struct ProviderDef {
  std::string name;
  WinError error = 0;
  std::string errorText;  // extended error text when error is 1208
};

struct LocalDef {
  std::string computer = "ADMIN-WS";
  std::string domain;
  std::string user = "auditor";
};

struct LabModel {
  std::string name;
  LocalDef local;
  uint32_t latencyMs = 0;
  std::vector<ProviderDef> providers;
  std::vector<DomainDef> domains;  // declared ones first, then the ones machines name
  std::vector<MachineDef> machines;
  std::vector<std::string> warnings;  // keys that were ignored
};

// Computer, domain and account names compare without regard to (ASCII) letter case.
std::string UpperName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// "S-1-5-21-1-2-3" -> SID; nullopt when the text is not one.
std::optional<Sid> ParseSidText(std::string_view text);
std::string SidText(const Sid& sid);

}  // namespace platform::lab
