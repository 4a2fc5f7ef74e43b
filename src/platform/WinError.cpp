#include "platform/WinError.h"

#include <unordered_map>

namespace platform {

std::string SystemMessage(WinError code) {
  static const std::unordered_map<WinError, std::string> kMessages = {
      {0, "The operation completed successfully."},
      {1, "Incorrect function."},
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {4, "The system cannot open the file."},
      {5, "Access is denied."},
      {6, "The handle is invalid."},
      {8, "Not enough memory resources are available to process this command."},
      {13, "The data is invalid."},
      {14, "Not enough memory resources are available to complete this operation."},
      {21, "The device is not ready."},
      {31, "A device attached to the system is not functioning."},
      {50, "The request is not supported."},
      {51, "Windows cannot find the network path. Verify that the network path is correct and the destination "
           "computer is not busy or turned off. If Windows still cannot find the network path, contact your "
           "network administrator."},
      {53, "The network path was not found."},
      {54, "The network is busy."},
      {59, "An unexpected network error occurred."},
      {64, "The specified network name is no longer available."},
      {65, "Network access is denied."},
      {67, "The network name cannot be found."},
      {85, "The local device name is already in use."},
      {86, "The specified network password is not correct."},
      {87, "The parameter is incorrect."},
      {121, "The semaphore timeout period has expired."},
      {122, "The data area passed to a system call is too small."},
      {161, "The specified path is invalid."},
      {234, "More data is available."},
      {258, "The wait operation timed out."},
      {259, "No more data is available."},
      {1004, "Invalid flags."},
      {1009, "The configuration registry database is corrupt."},
      {1010, "The configuration registry key is invalid."},
      {1011, "The configuration registry key could not be opened."},
      {1012, "The configuration registry key could not be read."},
      {1013, "The configuration registry key could not be written."},
      {1016, "An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or "
             "write out, or flush, one of the files that contain the system's image of the registry."},
      {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
      {1053, "The service did not respond to the start or control request in a timely fashion."},
      {1056, "An instance of the service is already running."},
      {1058, "The service cannot be started, either because it is disabled or because it has no enabled devices "
             "associated with it."},
      {1060, "The specified service does not exist as an installed service."},
      {1062, "The service has not been started."},
      {1068, "The dependency service or group failed to start."},
      {1115, "A system shutdown is in progress."},
      {1203, "The network path was either typed incorrectly, does not exist, or the network provider is not "
             "currently available. Please try retyping the path or contact your network administrator."},
      {1208, "An extended error has occurred."},
      {1219, "Multiple connections to a server or shared resource by the same user, using more than one user "
             "name, are not allowed. Disconnect all previous connections to the server or shared resource and "
             "try again."},
      {1222, "The network is not present or not started."},
      {1223, "The operation was canceled by the user."},
      {1225, "The remote computer refused the network connection."},
      {1231, "The network location cannot be reached. For information about network troubleshooting, see "
             "Windows Help."},
      {1232, "The network location cannot be reached. For information about network troubleshooting, see "
             "Windows Help."},
      {1236, "The network connection was aborted by the local system."},
      {1326, "The user name or password is incorrect."},
      {1327, "Account restrictions are preventing this user from signing in. For example: blank passwords aren't "
             "allowed, sign-in times are limited, or a policy restriction has been enforced."},
      {1330, "The password for this account has expired."},
      {1331, "This user can't sign in because this account is currently disabled."},
      {1332, "No mapping between account names and security IDs was done."},
      {1355, "The specified domain either does not exist or could not be contacted."},
      {1460, "This operation returned because the timeout period expired."},
      {1722, "The RPC server is unavailable."},
      {1726, "The remote procedure call failed."},
      {1727, "The remote procedure call failed and did not execute."},
      {1745, "The procedure number is out of range."},
      {1753, "There are no more endpoints available from the endpoint mapper."},
      {1783, "The stub received bad data."},
      {2221, "The user name could not be found."},
      {2250, "This network connection does not exist."},
      {2273, "The message alias could not be found on the network."},
      {2310, "This shared resource does not exist."},
      {2453, "Could not find domain controller for this domain."},
      {11001, "No such host is known."},
      {11002, "This is usually a temporary error during hostname resolution and means that the local server did "
              "not receive a response from an authoritative server."},
      {11004, "The requested name is valid, but no data of the requested type was found."},
      {11010, "Request timed out."},
  };
  const auto it = kMessages.find(code);
  return it == kMessages.end() ? std::string() : it->second;
}

bool SaysMachineIsGone(WinError code) {
  switch (code) {
    case kErrorRemNotList:
    case kErrorBadNetPath:
    case kErrorUnexpNetErr:
    case kErrorNetNameDeleted:
    case kErrorSemTimeout:
    case kErrorConnectionRefused:
    case kErrorNetworkUnreachable:
    case kErrorHostUnreachable:
    case kErrorConnectionAborted:
    case kErrorTimeout:
    case kRpcServerUnavailable:
    case kRpcCallFailed:
    case kRpcCallFailedDne: return true;
    default: return false;
  }
}

}  // namespace platform
