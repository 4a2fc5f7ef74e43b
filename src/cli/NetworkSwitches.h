#pragma once
// What the commands that work on a network share: the switches of real Windows machines
// over SMB (--smb: the account and where machines are; the password comes only from
// standard input), and the workspace opened on the network the switches choose.
#include <memory>
#include <vector>

#include "app/NetworkChoice.h"
#include "app/Workspace.h"
#include "cli/Command.h"

namespace cli {

// --smb, --user, --address, --machines; to be listed among a command's switches.
std::vector<Param> SmbParams();

// The smb network as --user (its password read from standard input), --machines and
// --address describe it. Throws UsageError for a wrong switch.
app::SmbChoice SmbChoiceOf(const ArgList& args, Io& io);

// The workspace on `choice`; a network that cannot be used is a UsageError with the
// workspace's text for it.
std::unique_ptr<app::Workspace> OpenWorkspace(const app::NetworkChoice& choice);

// The installation of the workspace's one offline folder; UsageError with why the folder
// was refused.
const platform::lab::OfflineMachine& OnlyInstallation(const app::Workspace& workspace);

}  // namespace cli
