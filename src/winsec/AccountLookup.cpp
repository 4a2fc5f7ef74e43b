#include "winsec/AccountLookup.h"

#include <array>

#include "base/LastError.h"
#include "registry/RegistryVOZ.h"
#include "winsec/SidText.h"

namespace winsec {

namespace {

std::string_view WithoutLeadingBackslashes(std::string_view name) {
  while (name.starts_with('\\')) name.remove_prefix(1);
  return name;
}

}  // namespace

bool FindAccountSid(platform::Security& security, std::string_view localComputer, std::string_view system,
                    std::string_view account, AccountKinds kinds, platform::Sid& sid, std::string& referencedDomain,
                    platform::CallTimeout timeout) {
  std::string_view server = WithoutLeadingBackslashes(system);
  if (server.empty() || server == ".") server = WithoutLeadingBackslashes(localComputer);
  if (server.empty()) {
    base::RecordErrorText(kLocalComputerNameUnknown);
    return false;
  }
  const std::string qualified = std::string(server) + "\\" + std::string(account);

  struct Lookup {
    std::string_view system;
    std::string_view account;
    const char* wrongType;
  };
  const std::array<Lookup, 3> lookups = {{
      {server, account, kLookupWrongTypeV1},
      {".", qualified, kLookupWrongTypeV2},
      {server, qualified, kLookupWrongTypeV3},
  }};
  for (size_t i = 0; i < lookups.size(); ++i) {
    platform::AccountLookup found;
    if (const platform::WinError error =
            security.LookupAccountName(lookups[i].system, lookups[i].account, found, timeout)) {
      // The first two forms often miss on purpose; only the last one's failure is the reason.
      if (i + 1 == lookups.size()) base::RecordError(error, true);
      continue;
    }
    if (!kinds.Has(found.use)) {
      base::RecordErrorText(lookups[i].wrongType);
      continue;
    }
    sid = std::move(found.sid);
    referencedDomain = std::move(found.referencedDomain);
    return true;
  }
  return false;
}

bool AccountSidText(platform::Security& security, std::string_view localComputer, std::string_view system,
                    std::string_view account, std::string& sidText, platform::CallTimeout timeout) {
  platform::Sid sid;
  std::string domain;
  return FindAccountSid(security, localComputer, system, account, kUserAccounts, sid, domain, timeout) &&
         SidToText(sid, sidText);
}

bool AccountOfSid(platform::Security& security, std::string_view machine, const platform::Sid& sid,
                  std::string& accountName, std::string& domainName, platform::CallTimeout timeout) {
  accountName.clear();
  domainName.clear();
  platform::AccountLookup found;
  if (const platform::WinError error =
          security.LookupAccountSid(registry::MachineToUnc(machine), sid, found, timeout)) {
    base::RecordError(error);
    return false;
  }
  accountName = std::move(found.name);
  domainName = std::move(found.referencedDomain);
  return true;
}

}  // namespace winsec
