#pragma once
// The client side of the security account manager (samr, MS-SAMR): the calls that find
// an account's groups. Failures come back as Win32 codes (an unknown name as 2221).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinError.h"
#include "platform/rpc/Ndr.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kSamrInterface{"samr", "12345778-1234-abcd-ef00-0123456789ac", 1, 0};

struct Sid {
  uint8_t revision = 1;
  std::array<uint8_t, 6> authority{};
  std::vector<uint32_t> subAuthorities;
  // The SID of an account of this domain.
  Sid WithRid(uint32_t rid) const;
};

class SamrClient {
 public:
  explicit SamrClient(RpcTransport& transport) : transport_(transport) {}

  WinError Connect(ContextHandle& server);
  // The names of the server's domains (its accounts' domain and "Builtin").
  WinError EnumDomains(const ContextHandle& server, std::vector<std::string>& names);
  WinError LookupDomain(const ContextHandle& server, std::string_view name, Sid& sid);
  WinError OpenDomain(const ContextHandle& server, const Sid& sid, ContextHandle& domain);
  WinError LookupName(const ContextHandle& domain, std::string_view name, uint32_t& rid);
  WinError OpenUser(const ContextHandle& domain, uint32_t rid, ContextHandle& user);
  WinError GetGroupsForUser(const ContextHandle& user, std::vector<uint32_t>& rids);
  // The aliases of the domain that any of `sids` belongs to.
  WinError GetAliasMembership(const ContextHandle& domain, const std::vector<Sid>& sids, std::vector<uint32_t>& rids);
  // The names of `rids`; an unknown one is an empty name.
  WinError LookupRids(const ContextHandle& domain, const std::vector<uint32_t>& rids, std::vector<std::string>& names);
  WinError Close(const ContextHandle& handle);

 private:
  WinError Call(uint16_t opnum, const NdrWriter& in, std::vector<uint8_t>& out);

  RpcTransport& transport_;
};

}  // namespace platform::rpc
