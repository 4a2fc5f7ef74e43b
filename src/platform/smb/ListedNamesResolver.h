#pragma once
// Name resolution that knows the machines given an address in the smb options (--address,
// "NAME=ADDRESS" in the list) before it asks the system: a listed name resolves to its
// address, and a listed dotted address resolves back to its name. So the ping, the address
// of a machine and the machines of an address range agree with where the backend connects.
#include <map>
#include <memory>
#include <string>

#include "platform/Resolver.h"

namespace platform::smb {

class ListedNamesResolver final : public Resolver {
 public:
  // `addresses`: machine name -> IPv4 address or host name; `system` answers the rest.
  ListedNamesResolver(std::map<std::string, std::string> addresses, std::shared_ptr<Resolver> system);

  WinError Startup() override { return system_->Startup(); }
  WinError Cleanup() override { return system_->Cleanup(); }
  // A listed name (letter case ignored): its address, or what the system says of its host name.
  WinError HostByName(std::string_view name, HostEntry& entry, CallTimeout timeout = kDefaultCallTimeout) override;
  // A listed address: the first name listed with it, in capitals.
  WinError HostByAddr(Ipv4Address address, HostEntry& entry, CallTimeout timeout = kDefaultCallTimeout) override;

 private:
  const std::map<std::string, std::string> addresses_;
  std::shared_ptr<Resolver> system_;
};

}  // namespace platform::smb
