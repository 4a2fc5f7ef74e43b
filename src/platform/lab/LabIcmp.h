#pragma once
// The lab's echo: a machine answers as its `ping` says, taking its round-trip time on the
// lab's clock; an address no machine has, or an answer slower than the time-out, times out.
#include <memory>

#include "platform/HandleTable.h"
#include "platform/Icmp.h"
#include "platform/lab/LabWorld.h"

namespace platform::lab {

class LabIcmp final : public Icmp {
 public:
  explicit LabIcmp(std::shared_ptr<LabWorld> world) : world_(std::move(world)) {}

  WinError CreateFile(IcmpHandle& handle) override;
  uint32_t SendEcho(IcmpHandle handle, Ipv4Address destination, std::span<const uint8_t> data,
                    std::chrono::milliseconds timeout, EchoResult& result) override;
  WinError CloseHandle(IcmpHandle handle) override;

 private:
  struct Entry {};
  std::shared_ptr<LabWorld> world_;
  HandleTable<Entry> handles_;
};

}  // namespace platform::lab
