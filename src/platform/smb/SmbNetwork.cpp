#include "platform/smb/SmbNetwork.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/posix/PosixIcmp.h"
#include "platform/posix/PosixResolver.h"
#include "platform/smb/ListedNamesResolver.h"
#include "platform/smb/SmbNetConnections.h"
#include "platform/smb/SmbNetEnum.h"
#include "platform/smb/SmbNetManagement.h"
#include "platform/smb/SmbRegistry.h"
#include "platform/smb/SmbSecurity.h"
#include "platform/smb/SmbServiceControl.h"
#include "platform/smb/SmbWmi.h"

namespace platform::smb {

SmbNetwork MakeSmbNetwork(SmbOptions options, LocalIdentity local) {
  // A listed machine's address is where it is reached, unless an address is given for it.
  for (const ListedMachine& machine : options.list.machines) {
    if (!machine.address.empty()) options.addresses.try_emplace(machine.name, machine.address);
  }
  NetworkList list = options.list;
  const auto addresses = options.addresses;
  SmbNetwork smb;
  smb.sessions = std::make_shared<SmbSessions>(std::move(options));
  smb.network.local = local;
  smb.network.registry = std::make_shared<SmbRegistry>(smb.sessions, local.computer);
  smb.network.connections = std::make_shared<SmbNetConnections>(smb.sessions);
  smb.network.netManagement = std::make_shared<SmbNetManagement>(smb.sessions, local.computer);
  smb.network.services = std::make_shared<SmbServiceControl>(smb.sessions, local.computer);
  smb.network.security = std::make_shared<SmbSecurity>(smb.sessions, local);
  smb.network.icmp = std::make_shared<posix::PosixIcmp>();
  smb.network.resolver =
      std::make_shared<ListedNamesResolver>(addresses, std::make_shared<posix::PosixResolver>());
  smb.network.netEnum = std::make_shared<SmbNetEnum>(std::move(list), smb.network.resolver, smb.sessions);
  smb.network.wmi = std::make_shared<SmbWmi>();
  return smb;
}

LocalIdentity ThisMachineIdentity() {
  LocalIdentity local;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) local.computer = host;
  local.computer = local.computer.substr(0, local.computer.find('.'));
  std::transform(local.computer.begin(), local.computer.end(), local.computer.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (const passwd* user = ::getpwuid(::getuid())) local.user = user->pw_name;
  return local;
}

}  // namespace platform::smb
