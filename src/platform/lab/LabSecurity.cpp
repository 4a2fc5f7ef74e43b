#include "platform/lab/LabSecurity.h"

#include "platform/lab/LabAccounts.h"

namespace platform::lab {

WinError LabSecurity::Reach(std::string_view system, CallTimeout timeout, LabWorld::Machine*& machine) {
  machine = world_->FindSystem(system);
  if (machine == nullptr) return kRpcServerUnavailable;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  return LabWorld::Fault(*machine, LabCall::kLsa);
}

WinError LabSecurity::LookupAccountName(std::string_view system, std::string_view account, AccountLookup& result,
                                        CallTimeout timeout) {
  result = AccountLookup{};
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(system, timeout, machine)) return error;
  const auto found = FindAccountByName(*world_, *machine, account);
  if (!found) return kErrorNoneMapped;
  result = found->lookup;
  return kErrorSuccess;
}

WinError LabSecurity::LookupAccountSid(std::string_view system, const Sid& sid, AccountLookup& result,
                                       CallTimeout timeout) {
  result = AccountLookup{};
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(system, timeout, machine)) return error;
  const auto found = FindAccountBySid(*world_, sid);
  if (!found) return kErrorNoneMapped;
  result = found->lookup;
  return kErrorSuccess;
}

WinError LabSecurity::QueryPrimaryDomain(std::string_view system, PrimaryDomainInfo& info, CallTimeout timeout) {
  info = PrimaryDomainInfo{};
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(system, timeout, machine)) return error;
  info.name = machine->traits().domain.empty() ? std::string("WORKGROUP") : machine->traits().domain;
  if (machine->domain != nullptr) info.name = machine->domain->name;
  if (IsDomainMember(*machine)) info.sid = machine->domain->sid;
  return kErrorSuccess;
}

}  // namespace platform::lab
