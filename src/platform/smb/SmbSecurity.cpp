#include "platform/smb/SmbSecurity.h"

#include <array>

#include "platform/RegName.h"
#include "platform/rpc/LsarpcClient.h"
#include "platform/smb/ThisComputer.h"

namespace platform::smb {
namespace {

// The name a computer outside any domain shows as its workgroup when it was given none.
constexpr const char* kDefaultWorkgroup = "WORKGROUP";

// The accounts every Windows machine resolves alike, which this computer answers for
// itself: the administrators' and users' groups and the system's own account, as a
// security descriptor built here for another machine names them.
struct WellKnownAccount {
  const char* domain;
  const char* name;
  std::array<uint8_t, 6> authority;
  std::array<uint32_t, 2> subAuthorities;
  size_t subAuthorityCount;
  SidNameUse use;
};
constexpr std::array<WellKnownAccount, 4> kWellKnownAccounts{{
    {"BUILTIN", "Administrators", {0, 0, 0, 0, 0, 5}, {32, 544}, 2, SidNameUse::kAlias},
    {"BUILTIN", "Users", {0, 0, 0, 0, 0, 5}, {32, 545}, 2, SidNameUse::kAlias},
    {"NT AUTHORITY", "SYSTEM", {0, 0, 0, 0, 0, 5}, {18, 0}, 1, SidNameUse::kWellKnownGroup},
    {"", "Everyone", {0, 0, 0, 0, 0, 1}, {0, 0}, 1, SidNameUse::kWellKnownGroup},
}};

AccountLookup LookupOf(const WellKnownAccount& account) {
  AccountLookup lookup;
  lookup.sid.authority = account.authority;
  lookup.sid.subAuthorities.assign(account.subAuthorities.begin(),
                                   account.subAuthorities.begin() + static_cast<std::ptrdiff_t>(account.subAuthorityCount));
  lookup.name = account.name;
  lookup.referencedDomain = account.domain;
  lookup.use = account.use;
  return lookup;
}

WinError LookupWellKnownName(std::string_view account, AccountLookup& result) {
  const size_t slash = account.find('\\');
  const std::string_view domain = slash == std::string_view::npos ? std::string_view{} : account.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? account : account.substr(slash + 1);
  for (const WellKnownAccount& known : kWellKnownAccounts) {
    if (RegNameEquals(name, known.name) && (slash == std::string_view::npos || RegNameEquals(domain, known.domain))) {
      result = LookupOf(known);
      return kErrorSuccess;
    }
  }
  return kErrorNoneMapped;
}

WinError LookupWellKnownSid(const Sid& sid, AccountLookup& result) {
  for (const WellKnownAccount& known : kWellKnownAccounts) {
    AccountLookup lookup = LookupOf(known);
    if (lookup.sid == sid) {
      result = std::move(lookup);
      return kErrorSuccess;
    }
  }
  return kErrorNoneMapped;
}

}  // namespace

SmbSecurity::SmbSecurity(std::shared_ptr<SmbSessions> sessions, LocalIdentity local)
    : sessions_(std::move(sessions)), local_(std::move(local)) {}

template <typename Call>
WinError SmbSecurity::WithPolicy(std::string_view system, uint32_t access, CallTimeout timeout, Call call) {
  std::shared_ptr<SmbLink> link;
  if (const WinError error = sessions_->Link(PlainMachine(system), rpc::kLsarpcInterface, timeout, link)) return error;
  LinkTransport transport(*link, timeout, sessions_->StopToken());
  rpc::LsarpcClient client(transport);
  rpc::ContextHandle policy{};
  if (const WinError error = client.OpenPolicy(access, policy)) return error;
  const WinError error = call(client, policy);
  // A link broken by the call took the policy along.
  if (link->Usable()) client.Close(policy);
  return error;
}

// This computer has no accounts of its own that another machine could use: it resolves
// only the accounts every Windows machine has, and nothing else maps.
WinError SmbSecurity::LookupAccountName(std::string_view system, std::string_view account, AccountLookup& result,
                                        CallTimeout timeout) {
  result = AccountLookup{};
  if (IsThisComputer(system, local_.computer)) return LookupWellKnownName(account, result);
  return WithPolicy(system, rpc::kPolicyLookupNames, timeout, [&](rpc::LsarpcClient& client, const auto& policy) {
    return client.LookupName(policy, account, result);
  });
}

WinError SmbSecurity::LookupAccountSid(std::string_view system, const Sid& sid, AccountLookup& result,
                                       CallTimeout timeout) {
  result = AccountLookup{};
  if (IsThisComputer(system, local_.computer)) return LookupWellKnownSid(sid, result);
  return WithPolicy(system, rpc::kPolicyLookupNames, timeout, [&](rpc::LsarpcClient& client, const auto& policy) {
    return client.LookupSid(policy, sid, result);
  });
}

// This Linux machine is no member of a Windows domain: it has no machine account there,
// and its sessions log on with the account they are given. So it answers as a workgroup
// computer does, with a name and no domain SID: the domain it was told it works in, or
// WORKGROUP. The domain check then takes it for a computer in no domain, which is what it
// is to the machines it reaches.
WinError SmbSecurity::QueryPrimaryDomain(std::string_view system, PrimaryDomainInfo& info, CallTimeout timeout) {
  info = PrimaryDomainInfo{};
  if (IsThisComputer(system, local_.computer)) {
    info.name = local_.domain.empty() ? kDefaultWorkgroup : local_.domain;
    return kErrorSuccess;
  }
  return WithPolicy(system, rpc::kPolicyViewLocalInformation, timeout,
                    [&](rpc::LsarpcClient& client, const auto& policy) { return client.QueryPrimaryDomain(policy, info); });
}

}  // namespace platform::smb
