#include "platform/smb/NtStatus.h"

#include "platform/rpc/RpcTransport.h"

namespace platform::smb {
namespace {

constexpr uint32_t kStatusNoMemory = 0xC0000017;
constexpr uint32_t kStatusAccessDenied = 0xC0000022;
constexpr uint32_t kStatusObjectNameNotFound = 0xC0000034;
constexpr uint32_t kStatusNoSuchUser = 0xC0000064;
constexpr uint32_t kStatusWrongPassword = 0xC000006A;
constexpr uint32_t kStatusLogonFailure = 0xC000006D;
constexpr uint32_t kStatusAccountRestriction = 0xC000006E;
constexpr uint32_t kStatusPasswordExpired = 0xC0000071;
constexpr uint32_t kStatusAccountDisabled = 0xC0000072;
constexpr uint32_t kStatusIoTimeout = 0xC00000B5;
constexpr uint32_t kStatusPipeDisconnected = 0xC00000B0;
constexpr uint32_t kStatusBadNetworkName = 0xC00000CC;
constexpr uint32_t kStatusPipeBroken = 0xC000014B;
constexpr uint32_t kStatusConnectionDisconnected = 0xC000020C;
constexpr uint32_t kStatusConnectionReset = 0xC000020D;
constexpr uint32_t kStatusConnectionRefused = 0xC0000236;
constexpr uint32_t kStatusNetworkUnreachable = 0xC000023C;
constexpr uint32_t kStatusHostUnreachable = 0xC000023D;
constexpr uint32_t kStatusConnectionAborted = 0xC0000241;
constexpr uint32_t kStatusEndOfFile = 0xC0000011;

constexpr uint32_t kFaultAccessDenied = 5;
constexpr uint32_t kFaultOpRangeError = 0x1C010002;

constexpr WinError kErrorAccountRestriction = 1327;
constexpr WinError kErrorPasswordExpired = 1330;
constexpr WinError kErrorAccountDisabled = 1331;

// Codes both kinds of failure share; 0 for one they do not know.
WinError Common(uint32_t ntStatus) {
  switch (ntStatus) {
    case 0: return kErrorSuccess;
    case kStatusNoMemory: return kErrorNotEnoughMemory;
    case kStatusAccessDenied: return kErrorAccessDenied;
    case kStatusIoTimeout: return kErrorTimeout;
    case kStatusConnectionDisconnected:
    case kStatusConnectionReset:
    case kStatusConnectionAborted:
    case kStatusPipeDisconnected:
    case kStatusPipeBroken:
    case kStatusEndOfFile: return kRpcServerUnavailable;
    default: return kErrorSuccess;
  }
}

}  // namespace

WinError OpenStatusToWinError(uint32_t ntStatus) {
  switch (ntStatus) {
    case kStatusNoSuchUser:
    case kStatusWrongPassword:
    case kStatusLogonFailure: return kErrorLogonFailure;
    case kStatusAccountRestriction: return kErrorAccountRestriction;
    case kStatusPasswordExpired: return kErrorPasswordExpired;
    case kStatusAccountDisabled: return kErrorAccountDisabled;
    case kStatusBadNetworkName: return kErrorBadNetName;
    // No such pipe: the machine answers, its remote registry (or other) service does not.
    case kStatusObjectNameNotFound:
    case kStatusConnectionRefused: return kErrorBadNetPath;
    case kStatusNetworkUnreachable: return kErrorNetworkUnreachable;
    case kStatusHostUnreachable: return kErrorHostUnreachable;
    default: break;
  }
  const WinError common = Common(ntStatus);
  return common != kErrorSuccess || ntStatus == 0 ? common : kErrorBadNetPath;
}

WinError CallStatusToWinError(uint32_t ntStatus, uint32_t fault) {
  if (ntStatus == 0) return kErrorSuccess;
  if (fault == kFaultAccessDenied) return kErrorAccessDenied;
  if (fault == kFaultOpRangeError) return rpc::kRpcProcnumOutOfRange;
  const WinError common = Common(ntStatus);
  return common != kErrorSuccess ? common : kRpcCallFailed;
}

}  // namespace platform::smb
