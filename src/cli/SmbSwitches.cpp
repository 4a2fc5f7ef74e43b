#include "cli/SmbSwitches.h"

#include <string>

#include "cli/PasswordInput.h"
#include "platform/InputFile.h"
#include "platform/NetworkList.h"
#if QUORVANE_HAVE_SMB
#include "platform/smb/SmbNetwork.h"
#endif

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

#if QUORVANE_HAVE_SMB
namespace {

constexpr platform::InputLimit kMachinesFileLimit{4 * platform::kMiB, "a machine list"};

}  // namespace

SmbBackend OpenSmbBackend(const ArgList& args, Io& io) {
  platform::smb::SmbOptions options;
  if (const auto user = args.Option("--user")) {
    const auto slash = user->find('\\');
    auto& login = options.defaultLogin;
    login.domain = slash == std::string::npos ? "" : user->substr(0, slash);
    login.user = slash == std::string::npos ? *user : user->substr(slash + 1);
    if (login.user.empty()) throw UsageError("--user needs a name");
    login.password = ReadPassword(io, login.domain, login.user);
  }
  if (const auto file = args.Option("--machines")) {
    std::string text, problem;
    try {
      text = platform::ReadInputFile(*file, kMachinesFileLimit);
    } catch (const platform::FileError& e) {
      throw UsageError(*file + ": " + e.what());
    }
    auto list = platform::ParseNetworkList(text, problem);
    if (!list) throw UsageError(*file + ": " + problem);
    options.list = std::move(*list);
  }
  for (const std::string& pair : args.Options("--address")) {
    const auto equals = pair.find('=');
    if (equals == 0 || equals == std::string::npos || equals + 1 == pair.size())
      throw UsageError("--address needs NAME=ADDRESS: '" + pair + "'");
    options.addresses[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  auto smb = platform::smb::MakeSmbNetwork(std::move(options), platform::smb::ThisMachineIdentity());
  return {smb.network, [sessions = smb.sessions] { sessions->StopCalls(); }};
}
#else
SmbBackend OpenSmbBackend(const ArgList& /*args*/, Io& /*io*/) {
  throw UsageError("this build has no smb backend (install Samba's client libraries with scripts/install-deps.sh "
                   "and build again)");
}
#endif

}  // namespace cli
