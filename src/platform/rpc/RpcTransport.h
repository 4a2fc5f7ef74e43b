#pragma once
// One bound DCE/RPC interface on one machine: sends a call's marshalled input and hands
// back its marshalled output. The smb backend serves it over Samba's authenticated pipes;
// tests serve it from recorded answers.
#include <cstdint>
#include <vector>

#include "platform/WinError.h"

namespace platform::rpc {

// Codes of the RPC runtime that only RPC calls answer with.
inline constexpr WinError kRpcProcnumOutOfRange = 1745;
inline constexpr WinError kRpcBadStubData = 1783;  // an answer that does not decode as the call's output

// What a pipe is bound to: the named pipe that carries it and the interface's identity.
struct RpcInterface {
  const char* pipe;  // "winreg": the named pipe \PIPE\winreg
  const char* uuid;
  uint16_t major;
  uint16_t minor;
};

class RpcTransport {
 public:
  virtual ~RpcTransport() = default;
  // 0 with the stub output, or why the call did not complete (1722 the server went away,
  // 1460 the time-out passed, 5 access denied, ...).
  virtual WinError Call(uint16_t opnum, const std::vector<uint8_t>& request, std::vector<uint8_t>& response) = 0;
};

}  // namespace platform::rpc
