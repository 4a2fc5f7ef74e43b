#include "platform/lab/LabAccounts.h"

#include <array>

namespace platform::lab {
namespace {

struct WellKnown {
  const char* name;
  const char* domain;
  const char* sid;
  SidNameUse use;
};

constexpr std::array<WellKnown, 17> kWellKnown{{
    {"Everyone", "", "S-1-1-0", SidNameUse::kWellKnownGroup},
    {"CREATOR OWNER", "", "S-1-3-0", SidNameUse::kWellKnownGroup},
    {"NETWORK", "NT AUTHORITY", "S-1-5-2", SidNameUse::kWellKnownGroup},
    {"INTERACTIVE", "NT AUTHORITY", "S-1-5-4", SidNameUse::kWellKnownGroup},
    {"Authenticated Users", "NT AUTHORITY", "S-1-5-11", SidNameUse::kWellKnownGroup},
    {"SYSTEM", "NT AUTHORITY", "S-1-5-18", SidNameUse::kWellKnownGroup},
    {"LOCAL SERVICE", "NT AUTHORITY", "S-1-5-19", SidNameUse::kWellKnownGroup},
    {"NETWORK SERVICE", "NT AUTHORITY", "S-1-5-20", SidNameUse::kWellKnownGroup},
    {"Administrators", "BUILTIN", "S-1-5-32-544", SidNameUse::kAlias},
    {"Users", "BUILTIN", "S-1-5-32-545", SidNameUse::kAlias},
    {"Guests", "BUILTIN", "S-1-5-32-546", SidNameUse::kAlias},
    {"Power Users", "BUILTIN", "S-1-5-32-547", SidNameUse::kAlias},
    {"Account Operators", "BUILTIN", "S-1-5-32-548", SidNameUse::kAlias},
    {"Server Operators", "BUILTIN", "S-1-5-32-549", SidNameUse::kAlias},
    {"Print Operators", "BUILTIN", "S-1-5-32-550", SidNameUse::kAlias},
    {"Backup Operators", "BUILTIN", "S-1-5-32-551", SidNameUse::kAlias},
    {"Remote Desktop Users", "BUILTIN", "S-1-5-32-555", SidNameUse::kAlias},
}};

FoundAccount FromWellKnown(const WellKnown& w) {
  FoundAccount found;
  found.lookup.sid = *ParseSidText(w.sid);
  found.lookup.name = w.name;
  found.lookup.referencedDomain = w.domain;
  found.lookup.use = w.use;
  return found;
}

std::optional<FoundAccount> WellKnownByName(std::string_view qualifier, std::string_view name) {
  for (const auto& w : kWellKnown) {
    if (SameName(w.name, name) && (qualifier.empty() || SameName(qualifier, w.domain))) return FromWellKnown(w);
  }
  return std::nullopt;
}

FoundAccount FromDomain(const DomainDef& domain, const AccountDef* account) {
  FoundAccount found;
  found.domain = &domain;
  found.account = account;
  found.lookup.sid = *domain.sid;
  found.lookup.referencedDomain = domain.name;
  if (account == nullptr) {
    found.lookup.name = domain.name;
    found.lookup.use = SidNameUse::kDomain;
  } else {
    found.lookup.sid.subAuthorities.push_back(account->rid);
    found.lookup.name = account->name;
    found.lookup.use = AccountKindUse(account->kind);
  }
  return found;
}

std::optional<FoundAccount> DomainAccount(const DomainDef& domain, std::string_view name) {
  if (!domain.sid) return std::nullopt;
  for (const auto& account : domain.accounts) {
    if (SameName(account.name, name)) return FromDomain(domain, &account);
  }
  if (SameName(domain.name, name)) return FromDomain(domain, nullptr);
  return std::nullopt;
}

}  // namespace

bool IsDomainMember(const LabWorld::Machine& machine) {
  const bool hasSid = machine.domain != nullptr && machine.domain->sid.has_value();
  return hasSid && machine.traits().domainMember.value_or(true);
}

std::optional<FoundAccount> FindAccountByName(const LabWorld& world, const LabWorld::Machine& system,
                                              std::string_view account) {
  const size_t slash = account.rfind('\\');
  const std::string_view qualifier = slash == std::string_view::npos ? std::string_view() : account.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? account : account.substr(slash + 1);
  if (name.empty()) return std::nullopt;
  if (qualifier.empty()) {
    if (auto found = WellKnownByName({}, name)) return found;
    if (IsDomainMember(system)) return DomainAccount(*system.domain, name);
    return std::nullopt;
  }
  if (auto found = WellKnownByName(qualifier, name)) return found;
  if (const DomainDef* domain = world.FindDomain(qualifier)) return DomainAccount(*domain, name);
  if (const LabWorld::Machine* machine = world.Find(qualifier); machine != nullptr && SameName(machine->name(), qualifier)) {
    // A machine's own accounts: the built-in ones.
    for (const auto& w : kWellKnown) {
      if (SameName(w.name, name) && SameName(w.domain, "BUILTIN")) return FromWellKnown(w);
    }
  }
  return std::nullopt;
}

std::optional<FoundAccount> FindAccountBySid(const LabWorld& world, const Sid& sid) {
  for (const auto& w : kWellKnown) {
    if (*ParseSidText(w.sid) == sid) return FromWellKnown(w);
  }
  for (const auto& domain : world.model().domains) {
    if (!domain.sid) continue;
    if (*domain.sid == sid) return FromDomain(domain, nullptr);
    const auto& prefix = domain.sid->subAuthorities;
    if (sid.revision != domain.sid->revision || sid.authority != domain.sid->authority ||
        sid.subAuthorities.size() != prefix.size() + 1 ||
        !std::equal(prefix.begin(), prefix.end(), sid.subAuthorities.begin()))
      continue;
    for (const auto& account : domain.accounts) {
      if (account.rid == sid.subAuthorities.back()) return FromDomain(domain, &account);
    }
  }
  return std::nullopt;
}

}  // namespace platform::lab
