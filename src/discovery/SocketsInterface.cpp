#include "discovery/SocketsInterface.h"

#include "base/Format.h"
#include "base/Log.h"

namespace discovery {

namespace {

constexpr char kStartupFailed[] = "WSAStartup(v1.1) Failed: \"%s\"";
constexpr const char* kCleanupFailed = "Unable to perform WSACleanup";

}  // namespace

std::string WsaStartupErrorText(platform::WinError code) {
  switch (code) {
    case platform::kWsaEFault:
      return "The lpWSAData is not a valid pointer.";
    case platform::kWsaEInProgress:
      return "A blocking Windows Sockets 1.1 operation is in progress.";
    case platform::kWsaEProcLim:
      return "Limit on the number of tasks supported by the Windows Sockets implementation has been reached.";
    case platform::kWsaSysNotReady:
      return "Indicates that the underlying network subsystem is not ready for network communication.";
    case platform::kWsaVerNotSupported:
      return "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
             "implementation.";
    default:
      return {};
  }
}

bool SocketsStartup(platform::Resolver& resolver) {
  const platform::WinError code = resolver.Startup();
  if (code == platform::kErrorSuccess) return true;
  base::LogError(base::Format(kStartupFailed, WsaStartupErrorText(code).c_str()));
  return false;
}

bool SocketsCleanup(platform::Resolver& resolver) {
  if (resolver.Cleanup() == platform::kErrorSuccess) return true;
  base::LogError(kCleanupFailed);
  return false;
}

}  // namespace discovery
