#include "platform/lab/LabSurvey.h"

#include "platform/Icmp.h"
#include "platform/Registry.h"
#include "platform/Resolver.h"

namespace platform::lab {
namespace {

MachineSurvey Survey(const LabWorld& world, Network& net, const LabWorld::Machine& machine) {
  const MachineTraits& traits = machine.traits();
  MachineSurvey s;
  s.name = machine.name();
  s.domain = machine.domain != nullptr ? machine.domain->name : traits.domain;
  s.provider = machine.provider;
  s.hidden = traits.hidden;
  s.local = machine.local;
  s.implicit = machine.implicit;
  // Faults held back for a number of calls do not hold yet.
  const WinError pingFault =
      traits.faultsAfterCalls.value_or(0) > 0 ? kErrorSuccess : traits.faults[static_cast<size_t>(LabCall::kPing)];
  s.pingReply = traits.ping.reply && pingFault == 0;
  s.pingRttMs = traits.ping.rttMs;
  s.pingStatus = traits.ping.reply ? pingFault : traits.ping.status;

  HostEntry host;
  const WinError resolved = net.resolver->HostByName(machine.name(), host, kDefaultCallTimeout);
  if (resolved == 0 && !host.addresses.empty()) s.address = InetNtoa(host.addresses.front());
  if (resolved != 0 && resolved != kWsaHostNotFound) s.resolve = resolved;

  HKey root;
  s.registry = net.registry->ConnectRegistry(machine.local ? std::string() : machine.name(), kHkeyLocalMachine, root,
                                             kDefaultCallTimeout);
  if (root) net.registry->CloseKey(root);

  if (const auto service = world.FindService(machine, "RemoteRegistry"))
    s.remoteRegistry = ServiceStateName(world.State(machine, *service));
  if (traits.credential) s.credential = traits.credential->user;
  s.latencyMs = machine.local ? 0 : traits.latencyMs.value_or(world.model().latencyMs);
  for (size_t call = 0; call < kLabCallCount; ++call) {
    if (traits.faults[call] != 0) s.faults.emplace_back(LabCallNames()[call], traits.faults[call]);
  }
  s.faultsAfterCalls = traits.faultsAfterCalls;
  return s;
}

}  // namespace

LabSurvey SurveyLab(const std::filesystem::path& labDir) {
  ManualClock clock;
  LoadedLab lab = LoadLab(labDir, clock);
  const LabWorld& world = *lab.world;
  const LabModel& model = world.model();

  LabSurvey survey;
  survey.name = model.name;
  survey.local = world.local();
  survey.warnings = model.warnings;
  for (const auto& p : model.providers) survey.providers.emplace_back(p.name, p.error);
  for (const auto& d : model.domains) {
    DomainSurvey ds;
    ds.name = d.name;
    ds.provider = d.provider;
    if (d.sid) ds.sid = SidText(*d.sid);
    ds.dc = d.dc;
    ds.accounts = d.accounts.size();
    survey.domains.push_back(std::move(ds));
  }
  for (const auto& machine : world.machines()) {
    MachineSurvey s = Survey(world, lab.network, *machine);
    for (auto& d : survey.domains) {
      if (machine->domain != nullptr && d.name == machine->domain->name) ++(s.hidden ? d.hidden : d.machines);
    }
    survey.machines.push_back(std::move(s));
  }
  return survey;
}

}  // namespace platform::lab
