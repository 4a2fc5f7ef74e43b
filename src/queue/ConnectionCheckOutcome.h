#pragma once
// What the connection check writes into a queue row: its status image, the operating
// system detected and the connection status text ("Connection Status").
#include <string>
#include <string_view>

#include "queue/ServiceInstallTable.h"
#include "winsec/RemoteWindowsVersion.h"

namespace queue {

inline constexpr char kConnectionOk[] = "OK";
inline constexpr char kFailedToPing[] = "Failed to Ping";
inline constexpr char kFailedToConnectToHklm[] = "Failed to Connect to HKLM Registry Key";
inline constexpr char kFailedToConnectToAdminShare[] = "Failed to Connect to ADMIN$ Share";
inline constexpr char kExceptionOccurs[] = "Exception Occurs";
inline constexpr char kUnknownOperatingSystem[] = "Unknown";

struct ConnectionOutcome {
  QueueStatus status = QueueStatus::Offline;
  std::string operatingSystem = kUnknownOperatingSystem;
  std::string description;
  friend bool operator==(const ConnectionOutcome&, const ConnectionOutcome&) = default;
};

// One of the versions the check tells apart, in the order it tests for them.
struct TestedWindowsVersion {
  int code;
  const char* name;
};
inline constexpr TestedWindowsVersion kTestedWindowsVersions[] = {
    {winsec::kWindowsXP, "Windows XP"},       {winsec::kWindows2000, "Windows 2000"},
    {winsec::kWindowsVista, "Windows Vista"}, {winsec::kWindows2003, "Windows 2003"},
    {winsec::kWindowsNT4, "Windows NT4"},
};

// The name the check writes for a version code: one of the five it tests for, else
// "Unknown" (Windows 3.x, 6.1 and later, an unreadable version).
std::string_view OperatingSystemName(int versionCode);

}  // namespace queue
