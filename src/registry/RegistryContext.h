#pragma once
// What the registry layer runs on: the platform's registry, its account lookups, the
// time-out of remote calls and the local computer's name, read once when the context is
// made and never changed. Copying one costs a reference count; copies share everything.
// Every registry object and helper of the layer takes one, so nothing reaches a
// process-wide registry.
#include <memory>
#include <string>
#include <string_view>

#include "platform/CallTimeout.h"

namespace platform {
class Registry;
class Security;
struct Network;
}  // namespace platform

namespace registry {

class RegistryContext {
 public:
  explicit RegistryContext(const platform::Network& network,
                           platform::CallTimeout timeout = platform::kDefaultCallTimeout);
  // `security` may be null: then account lookups fail.
  RegistryContext(std::shared_ptr<platform::Registry> registry, std::shared_ptr<platform::Security> security,
                  platform::CallTimeout timeout = platform::kDefaultCallTimeout);

  platform::Registry& registry() const { return *state_->registry; }
  platform::Security* security() const { return state_->security.get(); }
  platform::CallTimeout callTimeout() const { return state_->timeout; }
  // The local computer's name, plain and in UNC form.
  const std::string& localComputerName() const { return state_->localName; }
  const std::string& localComputerUnc() const { return state_->localUnc; }

 private:
  struct State {
    std::shared_ptr<platform::Registry> registry;
    std::shared_ptr<platform::Security> security;
    platform::CallTimeout timeout;
    std::string localName;
    std::string localUnc;
  };
  std::shared_ptr<const State> state_;
};

// True for the local computer's name (in any case, plain or UNC) and for an empty name.
bool IsLocalMachine(const RegistryContext& context, std::string_view machine);
std::string LocalComputerName(const RegistryContext& context);

}  // namespace registry
