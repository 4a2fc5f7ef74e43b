#pragma once
// Win32 error codes the platform layer answers with, and their system messages.
#include <cstdint>
#include <string>

namespace platform {

using WinError = uint32_t;

inline constexpr WinError kErrorSuccess = 0;
inline constexpr WinError kErrorFileNotFound = 2;
inline constexpr WinError kErrorPathNotFound = 3;
inline constexpr WinError kErrorTooManyOpenFiles = 4;
inline constexpr WinError kErrorAccessDenied = 5;
inline constexpr WinError kErrorInvalidHandle = 6;
inline constexpr WinError kErrorNotEnoughMemory = 8;
inline constexpr WinError kErrorGenFailure = 31;
inline constexpr WinError kErrorNotSupported = 50;
inline constexpr WinError kErrorRemNotList = 51;
inline constexpr WinError kErrorBadNetPath = 53;
inline constexpr WinError kErrorUnexpNetErr = 59;
inline constexpr WinError kErrorNetNameDeleted = 64;
inline constexpr WinError kErrorBadNetName = 67;
inline constexpr WinError kErrorInvalidParameter = 87;
inline constexpr WinError kErrorSemTimeout = 121;
inline constexpr WinError kErrorInsufficientBuffer = 122;
inline constexpr WinError kErrorBadPathname = 161;
inline constexpr WinError kErrorMoreData = 234;
inline constexpr WinError kWaitTimeout = 258;
inline constexpr WinError kErrorNoMoreItems = 259;
inline constexpr WinError kErrorBadDb = 1009;
inline constexpr WinError kErrorRegistryIoFailed = 1016;
inline constexpr WinError kErrorKeyDeleted = 1018;
inline constexpr WinError kErrorServiceRequestTimeout = 1053;
inline constexpr WinError kErrorServiceAlreadyRunning = 1056;
inline constexpr WinError kErrorServiceDisabled = 1058;
inline constexpr WinError kErrorServiceDoesNotExist = 1060;
inline constexpr WinError kErrorServiceNotActive = 1062;
inline constexpr WinError kErrorExtendedError = 1208;
inline constexpr WinError kErrorSessionCredentialConflict = 1219;
inline constexpr WinError kErrorNoNetwork = 1222;
inline constexpr WinError kErrorConnectionRefused = 1225;
inline constexpr WinError kErrorNetworkUnreachable = 1231;
inline constexpr WinError kErrorHostUnreachable = 1232;
inline constexpr WinError kErrorConnectionAborted = 1236;
inline constexpr WinError kErrorLogonFailure = 1326;
inline constexpr WinError kErrorNoneMapped = 1332;
inline constexpr WinError kErrorNoSuchDomain = 1355;
inline constexpr WinError kErrorTimeout = 1460;
inline constexpr WinError kRpcServerUnavailable = 1722;
inline constexpr WinError kRpcCallFailed = 1726;
inline constexpr WinError kRpcCallFailedDne = 1727;
inline constexpr WinError kNerrNameNotFound = 2273;
inline constexpr WinError kNerrDCNotFound = 2453;
inline constexpr WinError kNerrUserNotFound = 2221;
inline constexpr WinError kNerrNetNameNotFound = 2310;
inline constexpr WinError kErrorNotConnected = 2250;

// True for the codes that say the machine itself no longer answers: the network path or
// name is gone, the connection was refused, reset or aborted, the RPC server is
// unavailable or its call failed, the call timed out. A key that is missing or refused is
// an answer, and so is a stop request (1223).
bool SaysMachineIsGone(WinError code);

// The system's message for a Win32 or network-management code, as Windows words it
// (without the trailing line break). Empty for a code without a message.
std::string SystemMessage(WinError code);

}  // namespace platform
