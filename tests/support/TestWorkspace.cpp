#include "support/TestWorkspace.h"

#include <utility>

#include "support/MemoryUserRegistry.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {

app::WorkspaceOptions Options(platform::Clock* clock, std::shared_ptr<platform::Registry> userStore) {
  if (!userStore) userStore = std::make_shared<MemoryUserRegistry>();
  return {clock, std::move(userStore)};
}

}  // namespace

std::unique_ptr<app::Workspace> OpenTestWorkspace(const app::NetworkChoice& choice, platform::Clock* clock,
                                                  std::shared_ptr<platform::Registry> userStore) {
  return std::make_unique<app::Workspace>(choice, Options(clock, std::move(userStore)));
}

std::unique_ptr<app::Workspace> DemoLabWorkspace(platform::Clock* clock,
                                                 std::shared_ptr<platform::Registry> userStore) {
  return OpenTestWorkspace(app::NetworkChoice::Lab({DemoLabDir(), true}), clock, std::move(userStore));
}

std::unique_ptr<app::Workspace> WorkspaceOver(platform::Network network,
                                              std::shared_ptr<platform::Registry> userStore) {
  return std::make_unique<app::Workspace>(std::move(network), "", Options(nullptr, std::move(userStore)));
}

}  // namespace testsupport
