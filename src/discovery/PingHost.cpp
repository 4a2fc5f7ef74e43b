#include "discovery/PingHost.h"

#include <algorithm>
#include <array>

#include "base/ForcedLogging.h"
#include "base/Format.h"
#include "base/LastError.h"
#include "base/Log.h"
#include "discovery/HostAddress.h"
#include "discovery/IpAddressText.h"

namespace discovery {

namespace {

constexpr uint8_t kPingDataByte = 'X';
constexpr const char* kEchoOkTrace = "IcmpSendEcho returned OK";
constexpr char kUnknownIcmpError[] = "ICMP error #%d";

}  // namespace

std::string IcmpStatusText(platform::IpStatus status) {
  switch (status) {
    case platform::kIpSuccess: return "No error";
    case platform::kIpBufTooSmall: return "Buffer too small";
    case platform::kIpDestNetUnreachable: return "Destination network unreachable";
    case platform::kIpDestHostUnreachable: return "Destination host unreachable";
    case platform::kIpDestProtUnreachable: return "Destination protocol unreachable";
    case platform::kIpDestPortUnreachable: return "Destination port unreachable";
    case platform::kIpNoResources: return "No resources";
    case platform::kIpBadOption: return "Bad option";
    case platform::kIpHwError: return "Hardware error";
    case platform::kIpPacketTooBig: return "Packet too big";
    case platform::kIpReqTimedOut: return "Request timed out";
    case platform::kIpBadReq: return "Bad request";
    case platform::kIpBadRoute: return "Bad route";
    case platform::kIpTtlExpiredTransit: return "TTL expired in transit";
    case platform::kIpTtlExpiredReassem: return "TTL expired in reassembly";
    case platform::kIpParamProblem: return "Parameter problem";
    case platform::kIpSourceQuench: return "Source quench";
    case platform::kIpOptionTooBig: return "Option too big";
    case platform::kIpBadDestination: return "Bad Destination";
    case platform::kIpAddrDeleted: return "Address deleted";
    case platform::kIpSpecMtuChange: return "Spec MTU change";
    case platform::kIpMtuChange: return "MTU change";
    case platform::kIpGeneralFailure: return "General failure";
    case platform::kIpPending: return "Pending";
    default:
      return base::Format(kUnknownIcmpError, static_cast<int>(status));
  }
}

bool PingHost(platform::Icmp& icmp, platform::Resolver& resolver, std::string_view host,
              std::chrono::milliseconds timeout, uint32_t& roundTripMs) {
  roundTripMs = 0;
  platform::Ipv4Address destination = TextToAddress(host);
  if (destination == platform::kInaddrNone) {
    std::string resolved;
    if (!ResolveHostAddress(resolver, host, resolved)) {
      base::RecordOsError();
      return false;
    }
    destination = TextToAddress(resolved);
    if (destination == platform::kInaddrNone) {
      base::RecordError(platform::kErrorHostUnreachable);
      return false;
    }
  }

  platform::IcmpHandle handle;
  if (const platform::WinError code = icmp.CreateFile(handle); code != platform::kErrorSuccess) {
    base::RecordError(code);
    return false;
  }
  // Closed also when the echo throws (a backend failing inside).
  struct Closer {
    platform::Icmp& icmp;
    platform::IcmpHandle handle;
    ~Closer() { icmp.CloseHandle(handle); }
  } closer{icmp, handle};
  std::array<uint8_t, kPingDataSize> data;
  data.fill(kPingDataByte);
  platform::EchoResult reply;
  const uint32_t replies =
      icmp.SendEcho(handle, destination, data, std::max(timeout, std::chrono::milliseconds{0}), reply);
  const bool answered = replies == 1;
  if (answered) {
    roundTripMs = std::max<uint32_t>(reply.roundTripMs, 1);
    base::LogTrace(kEchoOkTrace);
  } else {
    base::RecordErrorText(IcmpStatusText(reply.status), false, base::kErrorOwnText);
  }
  return answered;
}

}  // namespace discovery
