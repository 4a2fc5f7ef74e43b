#pragma once
// Recording failures in the last-error record (LastErrorRecord.h: code and text of the
// most recent failure, shared by every thread). The lower layers (registry, services,
// security, network, ping, machine information) leave their failures there instead of
// throwing; callers read the text.
//
// Recording never fails and writes nothing unless the caller forces it or forced
// logging is on; then it writes "Error,Error,ERROR <code>: <text>" with the code as a
// signed number and the whole text.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/LastErrorRecord.h"
#include "platform/WinError.h"

namespace base {

// Codes with fixed texts (ErrorCodeText).
inline constexpr platform::WinError kErrorNoInteractiveWindowStation = 0xE0020002;
inline constexpr platform::WinError kErrorNoShellInRegistry = 0xE0020003;
inline constexpr platform::WinError kErrorShellNotRunning = 0xE0020004;
inline constexpr platform::WinError kErrorFileNameInvalid = 0xE0020005;
inline constexpr platform::WinError kErrorRegistryKeyUnreadable = 0xE0020006;
inline constexpr platform::WinError kErrorRegistryValueMissing = 0xE0020007;
inline constexpr platform::WinError kErrorNoVersionResource = 0xE0020008;
inline constexpr platform::WinError kErrorMacAddressNotFound = 0xE0020009;
inline constexpr platform::WinError kErrorRemoteConnect = 0xE002000A;
inline constexpr platform::WinError kErrorNotWindowsNt = 0xE002000B;
inline constexpr platform::WinError kErrorServiceInstall = 0xE002000C;
inline constexpr platform::WinError kErrorExpandVariable = 0xE002000D;
inline constexpr platform::WinError kErrorVariableFormat = 0xE002000E;
inline constexpr platform::WinError kErrorServiceDelete = 0xE002000F;

// Records a code with its text (a fixed text, else the system's message). Code 0 does nothing.
void RecordError(platform::WinError code, bool force = false);
// RecordError with the calling thread's last platform error.
void RecordOsError(bool force = false);
// Records a text of the caller's own. Code 0 or an empty text does nothing.
void RecordErrorText(std::string_view text, bool force = false, platform::WinError code = kErrorOwnText);
// RecordErrorText with a printf-style text, code kErrorOwnText, not forced.
void RecordErrorFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Records the thread's last platform error when there is one, then throws
// EErrorMessageException with LastErrorText() and the contexts.
[[noreturn]] void RaiseLastError(std::string_view context1 = {}, std::string_view context2 = {});

// The text recorded for a code: a fixed text for the program's own codes, else the
// system's message (empty when there is none).
std::string ErrorCodeText(platform::WinError code);

}  // namespace base
