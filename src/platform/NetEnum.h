#pragma once
// Network resource enumeration as the WNetXxx calls offer it: providers at the top,
// their domains and workgroups below, then machines ("\\NAME"), then their shares.
// Safe to call from any number of threads at once.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CallTimeout.h"
#include "platform/WinError.h"

namespace platform {

// NETRESOURCE's numbers.
inline constexpr uint32_t kResourceConnected = 1;
inline constexpr uint32_t kResourceGlobalNet = 2;
inline constexpr uint32_t kResourceTypeAny = 0;
inline constexpr uint32_t kResourceTypeDisk = 1;
inline constexpr uint32_t kResourceUsageConnectable = 0x00000001;
inline constexpr uint32_t kResourceUsageContainer = 0x00000002;
inline constexpr uint32_t kResourceUsageReserved = 0x80000000;
inline constexpr uint32_t kResourceDisplayTypeGeneric = 0;
inline constexpr uint32_t kResourceDisplayTypeDomain = 1;
inline constexpr uint32_t kResourceDisplayTypeServer = 2;
inline constexpr uint32_t kResourceDisplayTypeShare = 3;
inline constexpr uint32_t kResourceDisplayTypeNetwork = 6;
// WNetGetProviderName's network type of the LAN Manager (Microsoft Windows Network) provider.
inline constexpr uint32_t kWnncNetLanman = 0x00020000;
// That provider's name: the provider of every machine a queue or a failed computer row names.
inline constexpr char kMicrosoftWindowsNetwork[] = "Microsoft Windows Network";

struct NetResource {
  uint32_t scope = kResourceGlobalNet;
  uint32_t type = kResourceTypeAny;
  uint32_t displayType = kResourceDisplayTypeGeneric;
  uint32_t usage = 0;
  std::string localName;
  std::string remoteName;  // domain name, "\\MACHINE", "\\MACHINE\SHARE"; empty for a provider
  std::string comment;
  std::string provider;
};

struct EnumHandle {
  uint64_t value = 0;
  friend auto operator<=>(EnumHandle, EnumHandle) = default;
  explicit operator bool() const { return value != 0; }
};

// What WNetGetLastError reports after a call failed with 1208.
struct ExtendedNetError {
  WinError code = 0;
  std::string text;
  std::string provider;
};

class NetEnum {
 public:
  virtual ~NetEnum() = default;

  // WNetOpenEnum below `parent` (nullptr: the network's root, i.e. the providers).
  // `usage` 0 or kResourceUsageContainer etc. selects which children are listed.
  virtual WinError OpenEnum(uint32_t scope, uint32_t type, uint32_t usage, const NetResource* parent,
                            EnumHandle& handle, CallTimeout timeout = kDefaultCallTimeout) = 0;
  // WNetEnumResource: up to `maxEntries` further children into `entries` (replaced);
  // 0 while entries come, 259 once none are left.
  virtual WinError EnumResource(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries) = 0;
  virtual WinError CloseEnum(EnumHandle handle) = 0;
  // WNetGetLastError: the extended error of this thread's last failed call.
  virtual WinError GetLastError(ExtendedNetError& error) = 0;
  // WNetGetProviderName for a network type such as kWnncNetLanman.
  virtual WinError GetProviderName(uint32_t netType, std::string& name) = 0;
};

}  // namespace platform
