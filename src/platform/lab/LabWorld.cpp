#include "platform/lab/LabWorld.h"

#include "platform/Ipv4Address.h"
#include "platform/RegName.h"
#include "platform/WinError.h"

namespace platform::lab {
namespace {

constexpr std::string_view kRemoteRegistry = "RemoteRegistry";

// "DOMAIN\name" and "name" name the same account when the names agree and, where both
// give a domain, the domains do too.
bool SameAccount(std::string_view a, std::string_view b) {
  const size_t sa = a.rfind('\\');
  const size_t sb = b.rfind('\\');
  const std::string_view nameA = sa == std::string_view::npos ? a : a.substr(sa + 1);
  const std::string_view nameB = sb == std::string_view::npos ? b : b.substr(sb + 1);
  if (!SameName(nameA, nameB)) return false;
  if (sa == std::string_view::npos || sb == std::string_view::npos) return true;
  return SameName(a.substr(0, sa), b.substr(0, sb));
}

}  // namespace

std::string_view ServerOf(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  return path.substr(0, path.find('\\'));
}

LabWorld::LabWorld(LabModel model, const LabRegistries& registries, Clock& clock)
    : model_(std::move(model)), clock_(clock), loadedAt_(clock.Now()) {
  BuildMachines(registries);
  ResolveCurrentUser();
}

void LabWorld::BuildMachines(const LabRegistries& registries) {
  std::map<const LoadedRegistry*, int> users;
  auto registryOf = [&](const MachineTraits& traits) {
    const auto it = registries.find(traits.registry);
    return it == registries.end() ? EmptyRegistry() : it->second;
  };
  for (const auto& def : model_.machines) users[registryOf(*def.traits).get()]++;

  auto add = [&](const MachineDef& def) {
    auto machine = std::make_unique<Machine>();
    machine->def = &def;
    machine->domain = FindDomain(def.traits->domain);
    machine->provider = !def.traits->provider.empty() ? def.traits->provider
                        : machine->domain != nullptr ? machine->domain->provider
                        : model_.providers.empty()   ? std::string()
                                                     : model_.providers.front().name;
    for (const auto& service : def.traits->services) machine->serviceStates.push_back(service.second);
    machine->registry = registryOf(*def.traits);
    machine->registryRoot = machine->registry->root;
    machine->registryShared = users[machine->registry.get()] > 1;
    byName_.emplace(UpperName(def.name), machine.get());
    if (def.ip) byAddress_.emplace(def.ip->value, machine.get());
    machines_.push_back(std::move(machine));
  };
  machines_.reserve(model_.machines.size() + model_.domains.size() + 1);
  for (const auto& def : model_.machines) add(def);

  // Machines every Windows network has even when lab.json does not list them.
  auto addImplicit = [&](const std::string& key, const std::string& name, const std::string& domain,
                         std::optional<Ipv4Address> ip) {
    auto traits = std::make_shared<MachineTraits>();
    traits->key = key;
    traits->domain = domain;
    traits->hidden = true;
    traits->ping = PingAnswer{true, 0, 0};
    traits->shares = {"ADMIN$", "C$"};
    MachineDef& def = implicit_.emplace_back();
    def.name = name;
    def.ip = ip;
    def.traits = std::move(traits);
    add(def);
    machines_.back()->implicit = true;
  };
  for (const auto& domain : model_.domains) {
    if (!domain.dc.empty() && byName_.count(UpperName(domain.dc)) == 0) 
      addImplicit("domains." + domain.name + ".dc", domain.dc, domain.name, std::nullopt);
  }
  const auto it = byName_.find(UpperName(model_.local.computer));
  if (it != byName_.end()) {
    local_ = it->second;
  } else {
    addImplicit("local.computer", model_.local.computer, model_.local.domain, kLoopbackAddress);
    local_ = machines_.back().get();
  }
  local_->local = true;
}

void LabWorld::ResolveCurrentUser() {
  uint32_t generation = 0;
  RegKey root = RegistryRoot(*local_, generation);
  if (const DomainDef* domain = FindDomain(model_.local.domain); domain != nullptr && domain->sid) {
    for (const auto& account : domain->accounts) {
      if (!SameName(account.name, model_.local.user)) continue;
      Sid sid = *domain->sid;
      sid.subAuthorities.push_back(account.rid);
      const std::string path = "HKEY_USERS\\" + SidText(sid);
      RegKey key;
      if (OpenKey(root, path, key) == kErrorSuccess) {
        currentUserPath_ = path;
        return;
      }
    }
  }
  currentUserPath_ = "HKEY_CURRENT_USER";
  RegKey key;
  if (OpenKey(root, currentUserPath_, key) != kErrorSuccess) {
    CreateKey(WritableRegistryRoot(*local_, generation), currentUserPath_, key);
  }
}

LocalIdentity LabWorld::local() const {
  return LocalIdentity{model_.local.computer, model_.local.domain, model_.local.user};
}

LabWorld::Machine* LabWorld::Find(std::string_view nameOrAddress) const {
  const std::string_view name = ServerOf(nameOrAddress);
  if (name.empty()) return nullptr;
  if (const auto address = ParseIpv4(name)) {
    const auto it = byAddress_.find(address->value);
    return it == byAddress_.end() ? nullptr : it->second;
  }
  const auto it = byName_.find(UpperName(name));
  return it == byName_.end() ? nullptr : it->second;
}

LabWorld::Machine* LabWorld::FindSystem(std::string_view name) const {
  const std::string_view server = ServerOf(name);
  if (server.empty() || server == ".") return local_;
  return Find(server);
}

const DomainDef* LabWorld::FindDomain(std::string_view name) const {
  for (const auto& domain : model_.domains) {
    if (SameName(domain.name, name)) return &domain;
  }
  return nullptr;
}

WinError LabWorld::Delay(const Machine& machine, CallTimeout timeout) const {
  if (machine.local) return kErrorSuccess;
  CountNetworkCall();
  const std::chrono::milliseconds latency(machine.traits().latencyMs.value_or(model_.latencyMs));
  if (latency > timeout) {
    clock_.SleepFor(std::max(timeout, CallTimeout::zero()));
    return kErrorTimeout;
  }
  clock_.SleepFor(latency);
  return kErrorSuccess;
}

WinError LabWorld::DelayNetwork(CallTimeout timeout) const {
  CountNetworkCall();
  const std::chrono::milliseconds latency(model_.latencyMs);
  if (latency > timeout) {
    clock_.SleepFor(std::max(timeout, CallTimeout::zero()));
    return kErrorTimeout;
  }
  clock_.SleepFor(latency);
  return kErrorSuccess;
}

std::optional<size_t> LabWorld::FindService(const Machine& machine, std::string_view name) const {
  const auto& services = machine.traits().services;
  for (size_t i = 0; i < services.size(); ++i) {
    if (SameName(services[i].first, name)) return i;
  }
  return std::nullopt;
}

ServiceState LabWorld::State(const Machine& machine, size_t service) const {
  std::lock_guard lock(machine.mutex);
  return machine.serviceStates[service];
}

WinError LabWorld::StartService(Machine& machine, size_t service) const {
  std::lock_guard lock(machine.mutex);
  ServiceState& state = machine.serviceStates[service];
  switch (state) {
    case ServiceState::kRunning: return kErrorServiceAlreadyRunning;
    case ServiceState::kStoppedFails: return kErrorServiceDisabled;
    case ServiceState::kDenied: return kErrorAccessDenied;
    case ServiceState::kStopped: state = ServiceState::kRunning; return kErrorSuccess;
  }
  return kErrorSuccess;
}

// A service whose manager refuses the caller runs all the same: the registry it serves
// answers.
bool LabWorld::RemoteRegistryStopped(const Machine& machine) const {
  const auto service = FindService(machine, kRemoteRegistry);
  if (!service) return false;
  const ServiceState state = State(machine, *service);
  return state != ServiceState::kRunning && state != ServiceState::kDenied;
}

WinError LabWorld::AddConnection(Machine& machine, std::string_view remoteName, const std::optional<std::string>& user,
                                 const std::optional<std::string>& password) const {
  const auto& credential = machine.traits().credential;
  if (credential) {
    // No user name means the running user, whom such a machine does not know.
    if (!user || !SameAccount(*user, credential->user) || password.value_or("") != credential->password)
      return kErrorLogonFailure;
  }
  const std::string given = user.value_or(model_.local.domain.empty() ? model_.local.user
                                                                      : model_.local.domain + "\\" + model_.local.user);
  std::string name = UpperName(remoteName);
  std::lock_guard lock(machine.mutex);
  for (const auto& [connected, connectedUser] : machine.connections) {
    if (!SameAccount(connectedUser, given)) return kErrorSessionCredentialConflict;
  }
  for (const auto& connection : machine.connections) {
    if (connection.first == name) return kErrorSuccess;
  }
  machine.connections.emplace_back(std::move(name), given);
  return kErrorSuccess;
}

WinError LabWorld::CancelConnection(std::string_view remoteName) const {
  Machine* machine = remoteName.starts_with("\\\\") ? Find(remoteName) : nullptr;
  if (machine == nullptr) return kErrorNotConnected;
  const std::string name = UpperName(remoteName);
  std::lock_guard lock(machine->mutex);
  auto& connections = machine->connections;
  for (auto it = connections.begin(); it != connections.end(); ++it) {
    if (it->first == name) {
      connections.erase(it);
      return kErrorSuccess;
    }
  }
  return kErrorNotConnected;
}

bool LabWorld::HasAccess(const Machine& machine) const {
  if (!machine.traits().credential) return true;
  std::lock_guard lock(machine.mutex);
  return !machine.connections.empty();  // only the demanded credential gets a connection made
}

RegKey LabWorld::RegistryRoot(const Machine& machine, uint32_t& generation) const {
  std::lock_guard lock(machine.mutex);
  generation = machine.registryGeneration;
  return machine.registryRoot;
}

RegKey LabWorld::WritableRegistryRoot(Machine& machine, uint32_t& generation) const {
  std::lock_guard lock(machine.mutex);
  if (machine.registryShared) {
    machine.registryRoot = CopyRegistry(*machine.registry);
    machine.registryShared = false;
    ++machine.registryGeneration;
  }
  generation = machine.registryGeneration;
  return machine.registryRoot;
}

std::chrono::system_clock::time_point LabWorld::MachineTime(const Machine& machine, int32_t& biasMinutes) const {
  const auto& time = machine.traits().time;
  if (!time) {
    const auto now = clock_.Now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    biasMinutes = static_cast<int32_t>(-local.tm_gmtoff / 60);
    return now;
  }
  biasMinutes = time->biasMinutes;
  return time->utc + std::chrono::duration_cast<std::chrono::system_clock::duration>(clock_.Now() - loadedAt_);
}

}  // namespace platform::lab
