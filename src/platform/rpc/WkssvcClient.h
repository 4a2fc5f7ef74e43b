#pragma once
// The client side of the workstation service (wkssvc, MS-WKST): the transports the
// machine's redirector is bound to.
#include <vector>

#include "platform/NetManagement.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kWkssvcInterface{"wkssvc", "6bffd098-a112-3610-9833-46c3f87e345a", 1, 0};

class WkssvcClient {
 public:
  explicit WkssvcClient(RpcTransport& transport) : transport_(transport) {}

  // NetrWkstaTransportEnum at level 0, every entry in one answer.
  WinError TransportEnum(std::vector<WkstaTransport>& transports);

 private:
  RpcTransport& transport_;
};

}  // namespace platform::rpc
