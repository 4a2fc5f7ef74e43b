#pragma once
// A lab for tests that fill its machines' registries themselves: lab.json written into a
// temporary folder and loaded on a clock that never sleeps, a fault injector in front of
// its registry, and each machine's store written straight, as its .reg files would have.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/RegistryStore.h"
#include "platform/lab/LabNetwork.h"
#include "support/FaultInjectingRegistry.h"
#include "support/TestSupport.h"

namespace testsupport {

class TestLab {
 public:
  explicit TestLab(const std::string& labJson);

  // The lab's services; its registry is registry().
  const platform::Network& network() const { return network_; }
  FaultInjectingRegistry& registry() const { return *registry_; }

  // Sets a value below "ROOT\path" of the machine (stored form, as RegValueData makes it),
  // creating the keys. The machine must be one of the lab's.
  void Set(std::string_view machine, std::string_view keyPath, const platform::RegValue& value) const;
  void CreateKey(std::string_view machine, std::string_view keyPath) const;
  void DeleteTree(std::string_view machine, std::string_view keyPath) const;

  // Keys and connected roots the lab's registry holds open.
  size_t OpenHandles() const;
  // Calls that went over the network so far (none for the local computer).
  uint64_t NetworkCalls() const { return lab_.world->NetworkCalls(); }

 private:
  // The machine's store, its own from now on (a write gives a machine that shares its
  // registry a copy, as a write through the registry calls would).
  platform::RegKey Store(std::string_view machine) const;

  TempDir dir_;
  platform::ManualClock clock_;
  platform::lab::LoadedLab lab_;
  std::shared_ptr<FaultInjectingRegistry> registry_;
  platform::Network network_;
};

}  // namespace testsupport
