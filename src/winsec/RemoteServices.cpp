#include "winsec/RemoteServices.h"

#include "base/LastError.h"
#include "platform/Registry.h"
#include "winsec/RemoteWindowsVersion.h"
#include "winsec/TVozService.h"

namespace winsec {

namespace {

TVozService OpenManager(const platform::Network& network, std::string_view machine,
                        platform::CallTimeout timeout) {
  return TVozService(*network.services, network.registry->ComputerName(), machine, timeout);
}

void RecordServiceError(const TVozService& service) {
  if (!service.ErrorText().empty())
    base::RecordErrorText(service.ErrorText());
  else
    base::RecordError(service.ErrorCode());  // a code without a message: keep at least the code
}

// Versions whose registry is served by the "RemoteRegistry" service: Windows 2000 to 6.1
// by the version table, and every later version (6.2 and up have no code of their own).
bool HasRemoteRegistryService(const registry::WindowsVersion& version) {
  switch (WindowsVersionCode(version.major, version.minor)) {
    case kWindows2000:
    case kWindowsXP:
    case kWindows2003:
    case kWindowsVista:
    case kWindows7: return true;
    default: return version.major > 6 || (version.major == 6 && version.minor >= 2);
  }
}

}  // namespace

bool IsServiceRunning(const platform::Network& network, std::string_view machine, std::string_view serviceName,
                      platform::CallTimeout timeout) {
  platform::WinError failure = platform::kErrorSuccess;
  return QueryServiceRunning(network, machine, serviceName, failure, timeout).value_or(false);
}

std::optional<bool> QueryServiceRunning(const platform::Network& network, std::string_view machine,
                                        std::string_view serviceName, platform::WinError& failure,
                                        platform::CallTimeout timeout) {
  failure = platform::kErrorSuccess;
  TVozService service = OpenManager(network, machine, timeout);
  if (!service.HasManager() || !service.Open(serviceName)) {
    RecordServiceError(service);
    failure = service.ErrorCode();
    // A manager that says the service is not installed has answered.
    if (failure == platform::kErrorServiceDoesNotExist) return false;
    return std::nullopt;
  }
  const uint32_t state = service.QueryState();
  if (state == 0) {
    RecordServiceError(service);
    failure = service.ErrorCode();
    return std::nullopt;
  }
  return state == platform::kServiceRunning;
}

bool RefusesCaller(platform::WinError code) {
  return code == platform::kErrorAccessDenied || code == platform::kErrorLogonFailure ||
         code == platform::kErrorSessionCredentialConflict;
}

bool IsRemoteRegistryRunning(const platform::Network& network, std::string_view machine,
                             platform::CallTimeout timeout) {
  platform::WinError failure = platform::kErrorSuccess;
  return QueryRemoteRegistryRunning(network, machine, failure, timeout).value_or(false);
}

std::optional<bool> QueryRemoteRegistryRunning(const platform::Network& network, std::string_view machine,
                                               platform::WinError& failure, platform::CallTimeout timeout) {
  failure = platform::kErrorSuccess;
  registry::WindowsVersion version;
  if (!ReadRemoteWindowsVersion(registry::RegistryContext(network, timeout), machine, version)) return false;
  if (WindowsVersionCode(version.major, version.minor) == kWindowsNT4) return true;
  if (HasRemoteRegistryService(version))
    return QueryServiceRunning(network, machine, kRemoteRegistryService, failure, timeout);
  return false;
}

bool StartRemoteService(const platform::Network& network, std::string_view machine, std::string_view serviceName,
                        platform::CallTimeout timeout) {
  TVozService service = OpenManager(network, machine, timeout);
  if (service.HasManager() && service.Open(serviceName) && service.Start()) return true;
  RecordServiceError(service);
  return false;
}

}  // namespace winsec
