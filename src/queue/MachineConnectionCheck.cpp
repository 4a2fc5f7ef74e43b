#include "queue/MachineConnectionCheck.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "base/LastError.h"
#include "base/Log.h"
#include "discovery/PingHost.h"
#include "platform/NetConnections.h"
#include "queue/AltCredentialConnect.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryVOZ.h"
#include "winsec/RemoteServices.h"
#include "winsec/RemoteWindowsVersion.h"

namespace queue {
namespace {

constexpr char kAdminShareName[] = "\\ADMIN$";
constexpr char kUnknownError[] = "unknown error";

// The steps, as the log names the one that raised an error.
constexpr char kPingStep[] = "Connection check: ping";
constexpr char kCredentialStep[] = "Connection check: alternate credential";
constexpr char kServiceStep[] = "Connection check: Remote Registry service";
constexpr char kRegistryStep[] = "Connection check: registry";
constexpr char kShareStep[] = "Connection check: ADMIN$ share";
constexpr char kVersionStep[] = "Connection check: Windows version";

// Records and logs the error being handled. No step is given a password, so none can be
// in the text; a log that cannot be written costs only the line.
void RecordCurrentError(std::string_view step, std::string_view machine) noexcept {
  try {
    std::string what = kUnknownError;
    try {
      throw;
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    base::RecordErrorText(what);
    base::LogError(step, machine, what);
  } catch (...) {
  }
}

// Runs one step; false when it raised an error (recorded and logged).
template <typename Step>
bool Guarded(std::string_view name, std::string_view machine, Step&& step) {
  try {
    step();
    return true;
  } catch (...) {
    RecordCurrentError(name, machine);
    return false;
  }
}

}  // namespace

std::chrono::milliseconds PingTimeoutOf(int seconds) {
  return std::chrono::seconds(std::clamp(seconds, kMinPingResponseSeconds, kMaxPingResponseSeconds));
}

MachineConnectionCheck::MachineConnectionCheck(platform::Network network,
                                               std::shared_ptr<AltCredentialStore> credentials,
                                               ConnectionCheckSettings settings, std::chrono::milliseconds pingTimeout,
                                               platform::CallTimeout callTimeout)
    : network_(std::move(network)),
      context_(network_, callTimeout),
      credentials_(std::move(credentials)),
      settings_(settings),
      pingTimeout_(std::max(pingTimeout, std::chrono::milliseconds::zero())),
      callTimeout_(callTimeout) {}

ConnectionOutcome MachineConnectionCheck::Check(std::string_view machine, std::string_view domain) const {
  std::string operatingSystem = kUnknownOperatingSystem;
  const auto failed = [&](const char* description) {
    return ConnectionOutcome{QueueStatus::Offline, operatingSystem, description};
  };
  bool passed = false;
  if (!Guarded(kPingStep, machine, [&] { passed = Ping(machine); })) return failed(kExceptionOccurs);
  if (!passed) return failed(kFailedToPing);
  // Whether the credential could be applied does not decide the machine's outcome.
  if (settings_.useAltCredentials && !Guarded(kCredentialStep, machine, [&] { ApplyCredential(machine, domain); }))
    return failed(kExceptionOccurs);
  if (settings_.startRegistryService && !Guarded(kServiceStep, machine, [&] { StartRegistryService(machine); }))
    return failed(kExceptionOccurs);
  if (!Guarded(kRegistryStep, machine, [&] { passed = registry::CanConnectRegistry(context_, machine); }))
    return failed(kExceptionOccurs);
  if (!passed) return failed(kFailedToConnectToHklm);
  if (!Guarded(kShareStep, machine, [&] { passed = AdminShareExists(machine); })) return failed(kExceptionOccurs);
  if (!passed) return failed(kFailedToConnectToAdminShare);
  if (!Guarded(kVersionStep, machine, [&] { DetectVersion(machine, operatingSystem); }))
    return failed(kExceptionOccurs);
  return {QueueStatus::Online, operatingSystem, kConnectionOk};
}

bool MachineConnectionCheck::Ping(std::string_view machine) const {
  uint32_t roundTripMs = 0;
  return discovery::PingHost(*network_.icmp, *network_.resolver, machine, pingTimeout_, roundTripMs);
}

void MachineConnectionCheck::ApplyCredential(std::string_view machine, std::string_view domain) const {
  if (!credentials_) return;
  // A lookup of its own: the user may edit the list meanwhile, and scans search it too.
  const std::optional<AltCredential> credential = credentials_->Find(domain);
  if (!credential) return;
  std::string password;
  // A sealed password this user cannot open is a credential that cannot be applied.
  if (!credentials_->ClearPassword(credential->password, password)) return;
  AltConnectOptions options;
  options.timeout = callTimeout_;
  // The connection it made stays: the registry and share steps go through it.
  ApplyAltCredential(network_, machine, credential->userName, password, settings_.skipAdminAssureRights, options);
}

void MachineConnectionCheck::StartRegistryService(std::string_view machine) const {
  if (!winsec::IsServiceRunning(network_, machine, winsec::kRemoteRegistryService, callTimeout_))
    winsec::StartRemoteService(network_, machine, winsec::kRemoteRegistryService, callTimeout_);
}

bool MachineConnectionCheck::AdminShareExists(std::string_view machine) const {
  const platform::WinError code =
      network_.connections->ShareExists(registry::MachineToUnc(machine) + kAdminShareName, callTimeout_);
  base::RecordError(code);
  return code == platform::kErrorSuccess;
}

void MachineConnectionCheck::DetectVersion(std::string_view machine, std::string& operatingSystem) const {
  for (const TestedWindowsVersion& version : kTestedWindowsVersions) {
    int code = winsec::kWindowsUnknown;
    if (winsec::RemoteWindowsVersion(context_, machine, code) && code == version.code) operatingSystem = version.name;
  }
}

}  // namespace queue
