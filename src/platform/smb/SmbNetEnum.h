#pragma once
// The network browser of the smb backend. Windows' browse lists are not reachable from
// here, so the tree is the configured list (platform/NetworkList.h): one provider,
// "Microsoft Windows Network", the list's domains below it, and below each domain its
// listed machines followed by the machines of its address ranges. A range's address is a
// machine when the resolver gives it a name (asked on each listing of its domain, one
// lookup at a time, each with the call's time-out); addresses without a name are left
// out. A machine's shares are not listed.
#include <memory>

#include "platform/NetListings.h"
#include "platform/NetEnum.h"
#include "platform/NetworkList.h"
#include "platform/Resolver.h"
#include "platform/smb/SmbSessions.h"

namespace platform::smb {

class SmbNetEnum final : public NetEnum {
 public:
  // `sessions` gives the stop request that ends a range's lookups (1223).
  SmbNetEnum(NetworkList list, std::shared_ptr<Resolver> resolver, std::shared_ptr<SmbSessions> sessions);

  WinError OpenEnum(uint32_t scope, uint32_t type, uint32_t usage, const NetResource* parent, EnumHandle& handle,
                    CallTimeout timeout = kDefaultCallTimeout) override;
  WinError EnumResource(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries) override;
  WinError CloseEnum(EnumHandle handle) override;
  // No call here fails with an extended error: always the empty one.
  WinError GetLastError(ExtendedNetError& error) override;
  WinError GetProviderName(uint32_t netType, std::string& name) override;

 private:
  WinError List(const NetResource* parent, uint32_t usage, CallTimeout timeout, std::vector<NetResource>& entries);
  WinError ListMachines(const std::string& domain, CallTimeout timeout, std::vector<NetResource>& entries);

  const NetworkList list_;
  std::shared_ptr<Resolver> resolver_;
  std::shared_ptr<SmbSessions> sessions_;
  NetListings listings_;
};

}  // namespace platform::smb
