#include "platform/lab/LabIcmp.h"

namespace platform::lab {

WinError LabIcmp::CreateFile(IcmpHandle& handle) {
  handle = IcmpHandle{handles_.Add(Entry{})};
  return kErrorSuccess;
}

uint32_t LabIcmp::SendEcho(IcmpHandle handle, Ipv4Address destination, std::span<const uint8_t> data,
                           std::chrono::milliseconds timeout, EchoResult& result) {
  result = EchoResult{};
  if (!handles_.Get(handle.value)) {
    result.status = kIpGeneralFailure;
    return 0;
  }
  world_->CountNetworkCall();
  const auto wait = std::max(timeout, std::chrono::milliseconds::zero());
  auto timedOut = [&] {
    world_->clock().SleepFor(wait);
    result.status = kIpReqTimedOut;
    return 0u;
  };
  LabWorld::Machine* machine = world_->Find(InetNtoa(destination));
  if (machine == nullptr) return timedOut();
  if (const WinError fault = LabWorld::Fault(*machine, LabCall::kPing)) {
    if (fault == kIpReqTimedOut) return timedOut();
    result.status = fault;
    return 0;
  }
  const PingAnswer& ping = machine->traits().ping;
  if (!ping.reply) {
    if (ping.status == kIpReqTimedOut) return timedOut();
    result.status = ping.status;
    return 0;
  }
  const std::chrono::milliseconds rtt(ping.rttMs);
  if (rtt > wait) return timedOut();
  world_->clock().SleepFor(rtt);
  result.replies = 1;
  result.status = kIpSuccess;
  result.from = destination;
  result.roundTripMs = ping.rttMs;
  result.dataSize = static_cast<uint32_t>(data.size());
  return 1;
}

WinError LabIcmp::CloseHandle(IcmpHandle handle) {
  return handles_.Remove(handle.value) ? kErrorSuccess : kErrorInvalidHandle;
}

}  // namespace platform::lab
