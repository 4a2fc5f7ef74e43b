#include "cli/NetworkSwitches.h"

#include <string>
#include <tuple>

#include "cli/PasswordInput.h"

namespace cli {

std::vector<Param> SmbParams() {
  return {
      {"--smb", "", "reach real Windows machines over SMB and DCE/RPC instead of a lab"},
      {"--user", "[DOMAIN\\]NAME",
       "with --smb: the account to reach machines as (password on standard input; default: an anonymous "
       "session)"},
      {"--address", "NAME=ADDRESS", "with --smb: reach machine NAME at ADDRESS (again for each machine)"},
      {"--machines", "FILE",
       "with --smb: the network's machines, one a line: DOMAIN\\MACHINE, DOMAIN\\MACHINE=ADDRESS or "
       "DOMAIN\\FIRST-LAST (the named machines of an address range)"},
  };
}

app::SmbChoice SmbChoiceOf(const ArgList& args, Io& io) {
  app::SmbChoice choice;
  if (const auto user = args.Option("--user")) {
    std::tie(choice.domain, choice.user) = app::SplitAccount(*user);
    if (choice.user.empty()) throw UsageError("--user needs a name");
    choice.password = ReadPassword(io, choice.domain, choice.user);
  }
  if (const auto file = args.Option("--machines")) choice.machinesFile = *file;
  for (const std::string& pair : args.Options("--address")) {
    const auto equals = pair.find('=');
    if (equals == 0 || equals == std::string::npos || equals + 1 == pair.size())
      throw UsageError("--address needs NAME=ADDRESS: '" + pair + "'");
    choice.addresses[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  return choice;
}

std::unique_ptr<app::Workspace> OpenWorkspace(const app::NetworkChoice& choice) {
  try {
    return std::make_unique<app::Workspace>(choice);
  } catch (const app::WorkspaceError& e) {
    throw UsageError(e.what());
  }
}

const platform::lab::OfflineMachine& OnlyInstallation(const app::Workspace& workspace) {
  try {
    return workspace.OnlyInstallation();
  } catch (const app::WorkspaceError& e) {
    throw UsageError(e.what());
  }
}

}  // namespace cli
