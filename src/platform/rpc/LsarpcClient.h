#pragma once
// The client side of the local security authority's policy interface (lsarpc, MS-LSAT and
// MS-LSAD): opening a machine's policy, looking up one account by name or by SID, and
// reading its primary domain. Failures come back in their Win32 form, as
// LsaNtStatusToWinError gives them (1332 for a name or SID that maps to no account).
#include <cstdint>
#include <string_view>

#include "platform/Security.h"
#include "platform/rpc/Ndr.h"
#include "platform/rpc/RpcTransport.h"

namespace platform::rpc {

inline constexpr RpcInterface kLsarpcInterface{"lsarpc", "12345778-1234-abcd-ef00-0123456789ab", 0, 0};

// Policy rights.
inline constexpr uint32_t kPolicyViewLocalInformation = 0x0001;
inline constexpr uint32_t kPolicyLookupNames = 0x0800;

// What LsaNtStatusToWinError answers for an NTSTATUS of the policy calls.
WinError LsaNtStatusToWinError(uint32_t ntStatus);

class LsarpcClient {
 public:
  explicit LsarpcClient(RpcTransport& transport) : transport_(transport) {}

  WinError OpenPolicy(uint32_t access, ContextHandle& policy);
  WinError Close(const ContextHandle& policy);
  // POLICY_PRIMARY_DOMAIN_INFO: a domain member's domain and its SID, or a workgroup.
  WinError QueryPrimaryDomain(const ContextHandle& policy, PrimaryDomainInfo& info);
  // "name" or "DOMAIN\name". The server answers no spelling of the name: `name` is the
  // part after the domain as asked.
  WinError LookupName(const ContextHandle& policy, std::string_view account, AccountLookup& result);
  WinError LookupSid(const ContextHandle& policy, const Sid& sid, AccountLookup& result);

 private:
  // The call's output, or why there is none (a transport's code as it is).
  WinError Call(uint16_t opnum, const NdrWriter& in, std::vector<uint8_t>& out);

  RpcTransport& transport_;
};

}  // namespace platform::rpc
