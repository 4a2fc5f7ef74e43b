#pragma once
// ICMP echo on Linux: an unprivileged ping socket (SOCK_DGRAM, IPPROTO_ICMP; allowed for
// the groups in net.ipv4.ping_group_range), or a raw socket where that is not allowed
// and the process has CAP_NET_RAW. Each handle owns one socket.
#include <cstdint>
#include <memory>

#include "platform/HandleTable.h"
#include "platform/Icmp.h"

namespace platform::posix {

enum class IcmpSocketKind {
  kAny,       // a ping socket, else a raw socket
  kDatagram,  // only a ping socket
  kRaw,       // only a raw socket
};

class PosixIcmp final : public Icmp {
 public:
  explicit PosixIcmp(IcmpSocketKind kind = IcmpSocketKind::kAny) : kind_(kind) {}

  WinError CreateFile(IcmpHandle& handle) override;
  uint32_t SendEcho(IcmpHandle handle, Ipv4Address destination, std::span<const uint8_t> data,
                    std::chrono::milliseconds timeout, EchoResult& result) override;
  WinError CloseHandle(IcmpHandle handle) override;

 private:
  struct Endpoint;

  std::shared_ptr<Endpoint> Find(IcmpHandle handle) const;

  const IcmpSocketKind kind_;
  HandleTable<std::shared_ptr<Endpoint>> endpoints_;
};

}  // namespace platform::posix
