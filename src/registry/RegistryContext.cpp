#include "registry/RegistryContext.h"

#include <stdexcept>

#include "platform/Network.h"
#include "platform/RegName.h"
#include "platform/Registry.h"
#include "registry/RegistryNames.h"

namespace registry {

RegistryContext::RegistryContext(const platform::Network& network, platform::CallTimeout timeout)
    : RegistryContext(network.registry, network.security, timeout) {}

RegistryContext::RegistryContext(std::shared_ptr<platform::Registry> registry,
                                 std::shared_ptr<platform::Security> security, platform::CallTimeout timeout) {
  if (!registry) throw std::invalid_argument("RegistryContext needs a registry backend");
  auto state = std::make_shared<State>();
  state->localName = StripUnc(registry->ComputerName());
  state->localUnc = MachineToUnc(state->localName);
  state->registry = std::move(registry);
  state->security = std::move(security);
  state->timeout = timeout;
  state_ = std::move(state);
}

bool IsLocalMachine(const RegistryContext& context, std::string_view machine) {
  return StripUnc(machine).empty() || platform::RegNameEquals(MachineToUnc(machine), context.localComputerUnc());
}

std::string LocalComputerName(const RegistryContext& context) { return context.localComputerName(); }

}  // namespace registry
