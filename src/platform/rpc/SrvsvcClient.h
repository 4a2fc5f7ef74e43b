#pragma once
// The client side of the server service (srvsvc, MS-SRVS): the remote time of day.
#include "platform/NetManagement.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kSrvsvcInterface{"srvsvc", "4b324fc8-1670-01d3-1278-5a47bf6ee188", 3, 0};

class SrvsvcClient {
 public:
  explicit SrvsvcClient(RpcTransport& transport) : transport_(transport) {}

  // NetrRemoteTOD of the server the pipe leads to.
  WinError RemoteTOD(TimeOfDayInfo& info);

 private:
  RpcTransport& transport_;
};

}  // namespace platform::rpc
