#pragma once
// What Windows' own client answers for the NTSTATUS codes an SMB session or an RPC pipe
// ends with.
#include <cstdint>

#include "platform/WinError.h"

namespace platform::smb {

// For a session or pipe that could not be opened.
WinError OpenStatusToWinError(uint32_t ntStatus);
// For a call on an open pipe; `fault` is the DCE/RPC fault code, if the server sent one.
WinError CallStatusToWinError(uint32_t ntStatus, uint32_t fault);

}  // namespace platform::smb
