#pragma once
// Name resolution on Linux through getaddrinfo and getnameinfo, so /etc/hosts, DNS and
// whatever else the system's name service is configured with take part. Linux sockets
// need no start: lookups work without Startup, which only keeps the count for Cleanup.
//
// Those calls cannot be interrupted, so each lookup runs on a thread of its own and the
// caller waits at most its time-out; a lookup that outlives it finishes alone and its
// answer is dropped. At most maxLookups lookups run at once, the abandoned ones included,
// so a name service that hangs cannot pile up threads: a lookup that finds no free place
// within its time-out fails as a timed-out lookup does (11002).
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/Resolver.h"

namespace platform::posix {

class PosixResolver final : public Resolver {
 public:
  // The blocking calls behind the lookups: the system's unless given.
  struct NameService {
    std::function<WinError(const std::string& name, HostEntry& entry)> byName;
    std::function<WinError(Ipv4Address address, HostEntry& entry)> byAddress;
  };
  static constexpr size_t kMaxLookups = 8;

  PosixResolver();
  explicit PosixResolver(NameService service, size_t maxLookups = kMaxLookups);

  WinError Startup() override;
  WinError Cleanup() override;
  // Besides what the name service says: the reserved names "invalid" and "*.invalid" are
  // unknown without asking anyone, and numbers that are not strict dotted text ("10.0.0",
  // "0x0a.0.0.1") are no host rather than an address. An empty name is this computer's.
  WinError HostByName(std::string_view name, HostEntry& entry, CallTimeout timeout = kDefaultCallTimeout) override;
  WinError HostByAddr(Ipv4Address address, HostEntry& entry, CallTimeout timeout = kDefaultCallTimeout) override;

 private:
  class LookupSlots;  // shared with the lookup threads, which may outlive the resolver

  WinError RunWithTimeout(std::function<WinError(HostEntry&)> lookup, HostEntry& entry, CallTimeout timeout);

  NameService service_;
  std::shared_ptr<LookupSlots> slots_;
  std::atomic<int> started_{0};
};

}  // namespace platform::posix
