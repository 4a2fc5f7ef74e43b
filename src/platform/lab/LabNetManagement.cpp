#include "platform/lab/LabNetManagement.h"

#include <chrono>

#include "platform/lab/LabAccounts.h"

namespace platform::lab {
namespace {

bool IsLocalGroup(SidNameUse use) { return use == SidNameUse::kAlias || use == SidNameUse::kWellKnownGroup; }

}  // namespace

WinError LabNetManagement::Reach(std::string_view server, CallTimeout timeout, LabCall call,
                                 LabWorld::Machine*& machine) {
  machine = world_->FindSystem(server);
  if (machine == nullptr) return kErrorBadNetPath;
  if (const WinError error = world_->Delay(*machine, timeout)) return error;
  return call == LabCall::kCount ? kErrorSuccess : LabWorld::Fault(*machine, call);
}

WinError LabNetManagement::RemoteTOD(std::string_view server, TimeOfDayInfo& info, CallTimeout timeout) {
  info = TimeOfDayInfo{};
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(server, timeout, LabCall::kTod, machine)) return error;
  int32_t bias = 0;
  const auto now = world_->MachineTime(*machine, bias);
  using namespace std::chrono;
  const auto days = floor<std::chrono::days>(now);
  const year_month_day date(days);
  const hh_mm_ss<milliseconds> time(floor<milliseconds>(now - days));
  info.elapsedt = static_cast<uint32_t>(duration_cast<seconds>(now.time_since_epoch()).count());
  info.msecs = static_cast<uint32_t>(duration_cast<milliseconds>(now.time_since_epoch()).count());
  info.hours = static_cast<uint32_t>(time.hours().count());
  info.mins = static_cast<uint32_t>(time.minutes().count());
  info.secs = static_cast<uint32_t>(time.seconds().count());
  info.hunds = static_cast<uint32_t>(time.subseconds().count() / 10);
  info.timezone = bias;
  info.day = static_cast<unsigned>(date.day());
  info.month = static_cast<unsigned>(date.month());
  info.year = static_cast<uint32_t>(static_cast<int>(date.year()));
  info.weekday = weekday(days).c_encoding();
  return kErrorSuccess;
}

WinError LabNetManagement::WkstaTransportEnum(std::string_view server, std::vector<WkstaTransport>& transports,
                                              CallTimeout timeout) {
  transports.clear();
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(server, timeout, LabCall::kTransports, machine)) return error;
  transports = machine->traits().transports;
  return kErrorSuccess;
}

WinError LabNetManagement::Groups(LabWorld::Machine& machine, std::string_view user, bool local, bool indirect,
                                  std::vector<std::string>& groups) {
  const auto found = FindAccountByName(*world_, machine, user);
  if (!found || found->account == nullptr) return kNerrUserNotFound;
  // Walk the account's groups (and, when asked, their groups in turn), each once.
  std::vector<const AccountDef*> pending{found->account};
  std::vector<std::string> seen;
  while (!pending.empty()) {
    const AccountDef* account = pending.back();
    pending.pop_back();
    for (const auto& name : account->groups) {
      bool known = false;
      for (const auto& s : seen) known = known || SameName(s, name);
      if (known) continue;
      seen.push_back(name);
      const auto group = FindAccountByName(*world_, machine, std::string(found->domain->name) + "\\" + name);
      const auto builtin = group ? group : FindAccountByName(*world_, machine, name);
      const bool isLocal = builtin && IsLocalGroup(builtin->lookup.use);
      if (isLocal == local) groups.push_back(builtin ? builtin->lookup.name : name);
      if (indirect && builtin && builtin->account != nullptr) pending.push_back(builtin->account);
    }
  }
  return kErrorSuccess;
}

WinError LabNetManagement::UserGetLocalGroups(std::string_view server, std::string_view user, uint32_t flags,
                                              std::vector<std::string>& groups, CallTimeout timeout) {
  groups.clear();
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(server, timeout, LabCall::kGroups, machine)) return error;
  return Groups(*machine, user, true, (flags & kLgIncludeIndirect) != 0, groups);
}

WinError LabNetManagement::UserGetGroups(std::string_view server, std::string_view user,
                                         std::vector<std::string>& groups, CallTimeout timeout) {
  groups.clear();
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(server, timeout, LabCall::kGroups, machine)) return error;
  return Groups(*machine, user, false, false, groups);
}

WinError LabNetManagement::GetDCName(std::string_view server, std::string_view domainName, std::string& dcName,
                                     CallTimeout timeout) {
  dcName.clear();
  LabWorld::Machine* machine = nullptr;
  if (const WinError error = Reach(server, timeout, LabCall::kCount, machine)) return error;
  const DomainDef* domain = domainName.empty() ? machine->domain : world_->FindDomain(domainName);
  if (domain == nullptr || (domainName.empty() && !IsDomainMember(*machine))) return kErrorNoSuchDomain;
  if (domain->dc.empty()) return kNerrDCNotFound;
  dcName = "\\\\" + domain->dc;
  return kErrorSuccess;
}

}  // namespace platform::lab
