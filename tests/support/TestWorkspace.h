#pragma once
// Workspaces for tests, opened as the front ends open them, with the user's store in
// memory unless a test gives its own (never the running user's file).
#include <memory>

#include "app/Workspace.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/Registry.h"

namespace testsupport {

// The network `choice` names; a lab's latencies and time-outs waited on `clock` (null: the
// system's). Throws app::WorkspaceError as the workspace does.
std::unique_ptr<app::Workspace> OpenTestWorkspace(const app::NetworkChoice& choice, platform::Clock* clock = nullptr,
                                                  std::shared_ptr<platform::Registry> userStore = nullptr);

// The demo lab; its latencies and time-outs waited on `clock` (null: the system's).
std::unique_ptr<app::Workspace> DemoLabWorkspace(platform::Clock* clock = nullptr,
                                                 std::shared_ptr<platform::Registry> userStore = nullptr);

// A network a test made itself, or none for scripted scan services.
std::unique_ptr<app::Workspace> WorkspaceOver(platform::Network network = {},
                                              std::shared_ptr<platform::Registry> userStore = nullptr);

}  // namespace testsupport
