#pragma once
// The client side of the Netlogon service (netlogon, MS-NRPC): the name of a domain's
// primary domain controller.
#include <string>
#include <string_view>

#include "platform/WinError.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kNetlogonInterface{"netlogon", "12345678-1234-abcd-ef00-01234567cffb", 1, 0};

class NetlogonClient {
 public:
  explicit NetlogonClient(RpcTransport& transport) : transport_(transport) {}

  // NetrGetDCName asked of `server` ("\\NAME"): "\\DC" of `domain` (empty: its own).
  WinError GetDCName(std::string_view server, std::string_view domain, std::string& dcName);

 private:
  RpcTransport& transport_;
};

}  // namespace platform::rpc
