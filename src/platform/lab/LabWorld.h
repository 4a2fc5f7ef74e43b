#pragma once
// A running lab: the machines of a LabModel with what changes while the lab runs (service
// states, network connections, registries written to), the rules that decide how each
// call is answered (gates, faults, latency) and the clock that times them. Shared by all
// the lab's interface implementations; every member is safe to call from many threads.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CallTimeout.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/RegistryStore.h"
#include "platform/lab/LabCallRaised.h"
#include "platform/lab/LabModel.h"
#include "platform/lab/LabRegistries.h"

namespace platform::lab {

class LabWorld {
 public:
  struct Machine {
    const MachineDef* def = nullptr;
    const DomainDef* domain = nullptr;  // null when the machine names no domain of the lab
    std::string provider;               // resolved: machine's, else the domain's
    bool local = false;                 // the computer the tool runs on
    bool implicit = false;              // not in lab.json: the local computer or a domain controller
    const MachineTraits& traits() const { return *def->traits; }
    const std::string& name() const { return def->name; }

    // What changes while the lab runs, guarded by `mutex`.
    mutable std::mutex mutex;
    std::vector<ServiceState> serviceStates;  // in the order of traits().services
    std::vector<std::pair<std::string, std::string>> connections;  // remote name (upper case) -> user
    std::shared_ptr<const LoadedRegistry> registry;
    RegKey registryRoot;
    bool registryShared = false;  // other machines read the same store
    std::atomic<uint32_t> registryGeneration{0};  // written under `mutex`, read without it
    mutable std::atomic<uint64_t> answeredCalls{0};  // counted only for faults.after_calls
  };

  LabWorld(LabModel model, const LabRegistries& registries, Clock& clock);
  LabWorld(const LabWorld&) = delete;
  LabWorld& operator=(const LabWorld&) = delete;

  const LabModel& model() const { return model_; }
  Clock& clock() const { return clock_; }
  LocalIdentity local() const;

  // Machines in lab order, then those lab.json names without listing them: domain
  // controllers and the local computer.
  const std::vector<std::unique_ptr<Machine>>& machines() const { return machines_; }
  // By plain or \\UNC name, ignoring case, or by dotted address; null when the lab has none.
  Machine* Find(std::string_view nameOrAddress) const;
  // As Find, but an empty name or "." is the local computer.
  Machine* FindSystem(std::string_view name) const;
  Machine& LocalMachine() const { return *local_; }
  const DomainDef* FindDomain(std::string_view name) const;

  // Waits as long as a call to the machine takes (nothing for the local computer); 1460
  // when that is longer than `timeout`, after waiting the time-out.
  WinError Delay(const Machine& machine, CallTimeout timeout) const;
  // The same for calls that go to the network as a whole (browsing).
  WinError DelayNetwork(CallTimeout timeout) const;
  // How many calls went over the network so far: those that waited as Delay or
  // DelayNetwork says, and the echoes. Benchmarks weigh their time against it.
  uint64_t NetworkCalls() const { return networkCalls_.load(std::memory_order_relaxed); }
  void CountNetworkCall() const { networkCalls_.fetch_add(1, std::memory_order_relaxed); }
  // The code `call` fails with under the machine's faults, 0 when it works; each call
  // asks once, which counts it for faults.after_calls. Throws LabCallRaised for a call the
  // faults mark "raise".
  static WinError Fault(const Machine& machine, LabCall call) {
    const MachineTraits& traits = machine.traits();
    if (traits.faultsAfterCalls &&
        machine.answeredCalls.fetch_add(1, std::memory_order_relaxed) < *traits.faultsAfterCalls)
      return kErrorSuccess;
    const size_t index = static_cast<size_t>(call);
    if (traits.raises[index]) throw LabCallRaised(machine.name(), LabCallNames()[index]);
    return traits.faults[index];
  }

  // Services. nullopt when the machine has no service of that name.
  std::optional<size_t> FindService(const Machine& machine, std::string_view name) const;
  ServiceState State(const Machine& machine, size_t service) const;
  // A start request: 0, 1056 already running, 1058 fails to start.
  WinError StartService(Machine& machine, size_t service) const;
  // A listed RemoteRegistry service that is not running keeps the registry closed; one
  // whose manager refuses the caller (denied) runs.
  bool RemoteRegistryStopped(const Machine& machine) const;

  // Network connections. `share` is empty for \\MACHINE itself.
  WinError AddConnection(Machine& machine, std::string_view remoteName, const std::optional<std::string>& user,
                         const std::optional<std::string>& password) const;
  WinError CancelConnection(std::string_view remoteName) const;
  // Whether the machine lets the running user in: it demands no credential, or a
  // connection with it was made.
  bool HasAccess(const Machine& machine) const;

  // The machine's registry store as it is now, and a version number that changes when a
  // write gave the machine a private copy.
  RegKey RegistryRoot(const Machine& machine, uint32_t& generation) const;
  // That version number alone, without the lock: every registry call checks it.
  static uint32_t RegistryGeneration(const Machine& machine) { return machine.registryGeneration.load(); }
  // The store for a write: first gives the machine a private copy when it shares one.
  RegKey WritableRegistryRoot(Machine& machine, uint32_t& generation) const;
  // Where the local computer keeps HKEY_CURRENT_USER: HKEY_USERS\<SID of local.user> when
  // the lab knows that SID and the registry has the key, else a key of its own.
  const std::string& CurrentUserPath() const { return currentUserPath_; }

  // The machine's clock now.
  std::chrono::system_clock::time_point MachineTime(const Machine& machine, int32_t& biasMinutes) const;

 private:
  void BuildMachines(const LabRegistries& registries);
  void ResolveCurrentUser();

  LabModel model_;
  Clock& clock_;
  Clock::TimePoint loadedAt_;
  std::deque<MachineDef> implicit_;  // definitions of the machines lab.json does not list
  std::vector<std::unique_ptr<Machine>> machines_;
  std::unordered_map<std::string, Machine*> byName_;  // upper-case name
  std::unordered_map<uint32_t, Machine*> byAddress_;   // first machine of each address
  Machine* local_ = nullptr;
  std::string currentUserPath_;
  mutable std::atomic<uint64_t> networkCalls_{0};
};

// Machine name out of "\\NAME", "\\NAME\SHARE\..." or "NAME".
std::string_view ServerOf(std::string_view path);

}  // namespace platform::lab
