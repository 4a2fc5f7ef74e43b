#include "platform/posix/PosixResolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/PrivateNetwork.h"

namespace {

using namespace platform;
using platform::posix::PosixResolver;

// Lookups go to /etc/hosts only; inside a namespace of the test's own (where possible) so
// that not even a name server query can leave the machine.
void RunIsolated(const std::function<void()>& work) {
  std::string whyNot;
  if (const auto network = testsupport::PrivateNetwork::Create(whyNot)) {
    network->Run(work);
  } else {
    work();
  }
}

TEST(PosixResolverThreads, LocalhostForwardAndReverse) {
  RunIsolated([] {
    PosixResolver resolver;
    HostEntry entry;
    ASSERT_EQ(resolver.HostByName("localhost", entry), kErrorSuccess);
    ASSERT_FALSE(entry.addresses.empty());
    EXPECT_EQ(entry.addresses.front(), kLoopbackAddress);

    ASSERT_EQ(resolver.HostByAddr(kLoopbackAddress, entry), kErrorSuccess);
    EXPECT_EQ(entry.name.rfind("localhost", 0), 0u) << entry.name;
    EXPECT_EQ(entry.addresses, std::vector<Ipv4Address>{kLoopbackAddress});

    // Dotted text answers itself.
    ASSERT_EQ(resolver.HostByName("127.0.0.1", entry), kErrorSuccess);
    EXPECT_EQ(entry.name, "127.0.0.1");
    EXPECT_EQ(entry.addresses, std::vector<Ipv4Address>{kLoopbackAddress});
  });
}

TEST(PosixResolverThreads, NamesThatCannotResolveAreUnknownHosts) {
  RunIsolated([] {
    PosixResolver resolver;
    HostEntry entry{"stale", {kLoopbackAddress}};
    const std::string names[] = {"no-such-host.invalid", "PC17.Corp.INVALID.", "invalid", "10.0.0", "0x7f.1",
                                 std::string("local\0host", 10), std::string(256, 'a')};
    for (const auto& name : names) {
      EXPECT_EQ(resolver.HostByName(name, entry), kWsaHostNotFound) << name;
      EXPECT_TRUE(entry.name.empty() && entry.addresses.empty()) << name;
    }
  });
}

TEST(PosixResolverThreads, CleanupNeedsAStartup) {
  PosixResolver resolver;
  EXPECT_EQ(resolver.Cleanup(), kWsaNotInitialised);
  EXPECT_EQ(resolver.Startup(), kErrorSuccess);
  EXPECT_EQ(resolver.Startup(), kErrorSuccess);
  EXPECT_EQ(resolver.Cleanup(), kErrorSuccess);
  EXPECT_EQ(resolver.Cleanup(), kErrorSuccess);
  EXPECT_EQ(resolver.Cleanup(), kWsaNotInitialised);
}

// A name service whose every call hangs until it is opened (or a minute has passed).
class HangingNameService {
 public:
  PosixResolver::NameService Service() const {
    auto hang = [gate = gate_](HostEntry& entry) {
      std::unique_lock lock(gate->mutex);
      ++gate->calls;
      gate->changed.notify_all();
      gate->changed.wait_for(lock, std::chrono::minutes(1), [&] { return gate->open; });
      entry = {"pc17.corp.example", {Ipv4Address{0x0A000011}}};
      return kErrorSuccess;
    };
    return {[hang](const std::string&, HostEntry& entry) { return hang(entry); },
            [hang](Ipv4Address, HostEntry& entry) { return hang(entry); }};
  }
  // Waits until `count` calls have reached the service; false after ten seconds.
  bool WaitForCalls(int count) {
    std::unique_lock lock(gate_->mutex);
    return gate_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate_->calls >= count; });
  }
  int Calls() const {
    std::lock_guard lock(gate_->mutex);
    return gate_->calls;
  }
  void Open() {
    {
      std::lock_guard lock(gate_->mutex);
      gate_->open = true;
    }
    gate_->changed.notify_all();
  }

 private:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool open = false;
  };
  // Shared with the lookup threads, which may outlive the test.
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

TEST(PosixResolverThreads, HungLookupsDoNotPileUpThreads) {
  HangingNameService service;
  PosixResolver resolver(service.Service(), 2);
  constexpr CallTimeout kShort{20};
  HostEntry entry;
  EXPECT_EQ(resolver.HostByAddr(Ipv4Address{0x0A000011}, entry, kShort), kWsaTryAgain);
  EXPECT_EQ(resolver.HostByName("pc17", entry, kShort), kWsaTryAgain);
  ASSERT_TRUE(service.WaitForCalls(2));
  // Both places are taken by lookups that still hang: a third starts no thread and
  // fails as a timed-out lookup does.
  EXPECT_EQ(resolver.HostByAddr(Ipv4Address{0x0A000012}, entry, kShort), kWsaTryAgain);
  EXPECT_EQ(service.Calls(), 2);

  // The hung lookups end and give their places back.
  service.Open();
  ASSERT_EQ(resolver.HostByName("pc17", entry, std::chrono::seconds(10)), kErrorSuccess);
  EXPECT_EQ(entry.name, "pc17.corp.example");
  EXPECT_EQ(service.Calls(), 3);
}

}  // namespace
