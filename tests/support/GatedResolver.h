#pragma once
// A resolver in front of another that holds the reverse lookups of chosen addresses at a
// gate, so that a test stops or closes a name search while it is in the middle of a lookup,
// that can refuse to start the sockets interface, and that tells which threads looked up.
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/Resolver.h"
#include "support/Gate.h"

namespace testsupport {

class GatedResolver : public platform::Resolver {
 public:
  explicit GatedResolver(platform::Resolver& inner) : inner_(inner) {}

  // The lookups of these dotted addresses pass the gate first.
  std::set<std::string> gated;
  Gate gate;
  // What Startup answers instead of the inner resolver when not 0.
  platform::WinError startupError = 0;

  platform::WinError Startup() override { return startupError != 0 ? startupError : inner_.Startup(); }
  platform::WinError Cleanup() override { return inner_.Cleanup(); }
  platform::WinError HostByName(std::string_view name, platform::HostEntry& entry,
                                platform::CallTimeout timeout) override {
    return inner_.HostByName(name, entry, timeout);
  }
  platform::WinError HostByAddr(platform::Ipv4Address address, platform::HostEntry& entry,
                                platform::CallTimeout timeout) override {
    {
      std::lock_guard lock(mutex_);
      lookupThreads_.insert(std::this_thread::get_id());
    }
    if (gated.contains(platform::InetNtoa(address))) gate.Pass();
    return inner_.HostByAddr(address, entry, timeout);
  }

  // Whether this thread made a reverse lookup.
  bool LookedUpOn(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    return lookupThreads_.contains(thread);
  }
  size_t LookupThreads() const {
    std::lock_guard lock(mutex_);
    return lookupThreads_.size();
  }

 private:
  platform::Resolver& inner_;
  mutable std::mutex mutex_;
  std::set<std::thread::id> lookupThreads_;
};

}  // namespace testsupport
