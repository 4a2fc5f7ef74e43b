#pragma once
// The connection check of one queued machine: does it answer a ping, can its registry be
// opened remotely, can its administrative share be reached, and which Windows does it run.
// On the way it applies the alternate credential of the machine's domain and starts its
// Remote Registry service, as the settings ask. Every step is guarded on its own: a step
// that raises an error ends the machine's check as "Exception Occurs" (the error is logged
// with the machine), and a failing step leaves the remaining ones out.
//
// Runs on the calling worker; holds nothing that changes, so any thread may use it.
#include <chrono>
#include <memory>
#include <string_view>

#include "platform/CallTimeout.h"
#include "platform/Network.h"
#include "queue/AltCredentialStore.h"
#include "queue/ConnectionCheckOutcome.h"
#include "registry/RegistryContext.h"

namespace queue {

// Bounds of the ping response time, in seconds: below the lowest the ping does not wait at
// all, above the highest it waits that long, so no value waits for ever or overflows.
inline constexpr int kMinPingResponseSeconds = 0;
inline constexpr int kMaxPingResponseSeconds = 60;
inline constexpr int kDefaultPingResponseSeconds = 3;

// How long the ping waits for a ping response time of `seconds`, held within the bounds.
std::chrono::milliseconds PingTimeoutOf(int seconds);

// The settings the check follows for every machine.
struct ConnectionCheckSettings {
  bool useAltCredentials = true;      // "Use alternate credentials"
  bool skipAdminAssureRights = true;  // "Skip admin assure privilege check"
  bool startRegistryService = true;   // "Start Remote Registry service on remote computer if not started"
  friend bool operator==(const ConnectionCheckSettings&, const ConnectionCheckSettings&) = default;
};

class MachineConnectionCheck {
 public:
  // `credentials` may be null: then no machine has a credential. `callTimeout` is how long
  // each call to a machine (registry, share, services, network connection) may take.
  MachineConnectionCheck(platform::Network network, std::shared_ptr<AltCredentialStore> credentials,
                         ConnectionCheckSettings settings, std::chrono::milliseconds pingTimeout,
                         platform::CallTimeout callTimeout = platform::kDefaultCallTimeout);

  // The outcome of the queue row of `machine` in `domain`.
  ConnectionOutcome Check(std::string_view machine, std::string_view domain) const;

  std::chrono::milliseconds PingTimeout() const { return pingTimeout_; }

 private:
  bool Ping(std::string_view machine) const;
  void ApplyCredential(std::string_view machine, std::string_view domain) const;
  void StartRegistryService(std::string_view machine) const;
  bool AdminShareExists(std::string_view machine) const;
  // The name of the version found by the five tests, each with its own connection.
  void DetectVersion(std::string_view machine, std::string& operatingSystem) const;

  platform::Network network_;
  registry::RegistryContext context_;
  std::shared_ptr<AltCredentialStore> credentials_;
  ConnectionCheckSettings settings_;
  std::chrono::milliseconds pingTimeout_;
  platform::CallTimeout callTimeout_;
};

}  // namespace queue
