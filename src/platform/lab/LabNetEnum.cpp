#include "platform/lab/LabNetEnum.h"

namespace platform::lab {
namespace {

constexpr const char* kProviderErrorText = "The network provider reported an error.";

bool Wants(uint32_t usage, uint32_t entryUsage) {
  return usage == 0 || (usage & entryUsage & (kResourceUsageConnectable | kResourceUsageContainer)) != 0;
}

}  // namespace

WinError LabNetEnum::List(const NetResource* parent, uint32_t usage, std::vector<NetResource>& entries) {
  const LabModel& model = world_->model();
  auto entry = [](uint32_t displayType, uint32_t entryUsage, std::string remoteName, std::string provider) {
    NetResource r;
    r.displayType = displayType;
    r.usage = entryUsage;
    r.remoteName = std::move(remoteName);
    r.provider = std::move(provider);
    return r;
  };

  if (parent == nullptr) {
    for (const auto& provider : model.providers) {
      if (Wants(usage, kResourceUsageContainer))
        entries.push_back(entry(kResourceDisplayTypeNetwork, kResourceUsageContainer | kResourceUsageReserved,
                                provider.name, provider.name));
    }
    return kErrorSuccess;
  }

  const std::string& remote = parent->remoteName;
  if (remote.starts_with("\\\\")) {
    LabWorld::Machine* machine = world_->Find(remote);
    if (machine == nullptr) return kErrorBadNetPath;
    for (const auto& share : machine->traits().shares) {
      if (!Wants(usage, kResourceUsageConnectable)) break;
      NetResource r = entry(kResourceDisplayTypeShare, kResourceUsageConnectable, remote + "\\" + share, machine->provider);
      r.type = kResourceTypeDisk;
      entries.push_back(std::move(r));
    }
    return kErrorSuccess;
  }

  // A provider is named by lpProvider (and lpRemoteName, when the browser returned it).
  const std::string providerName = !parent->provider.empty() ? parent->provider : remote;
  const ProviderDef* provider = nullptr;
  for (const auto& p : model.providers) {
    if (SameName(p.name, providerName)) provider = &p;
  }
  if (provider == nullptr) return kErrorNoNetwork;
  if (provider->error != 0) {
    if (provider->error == kErrorExtendedError)
      SetExtendedError({provider->error, provider->errorText.empty() ? kProviderErrorText : provider->errorText,
                        provider->name});
    return provider->error;
  }

  const bool domainLevel = parent->displayType == kResourceDisplayTypeDomain ||
                           (!remote.empty() && !SameName(remote, provider->name));
  if (!domainLevel) {
    for (const auto& domain : model.domains) {
      bool belongs = SameName(domain.provider, provider->name);
      for (const auto& machine : world_->machines()) {
        if (belongs) break;
        belongs = machine->domain == &domain && SameName(machine->provider, provider->name) && !machine->traits().hidden;
      }
      if (belongs && Wants(usage, kResourceUsageContainer))
        entries.push_back(entry(kResourceDisplayTypeDomain, kResourceUsageContainer, domain.name, provider->name));
    }
    return kErrorSuccess;
  }

  const DomainDef* domain = world_->FindDomain(remote);
  if (domain == nullptr) return kErrorBadNetName;
  if (!Wants(usage, kResourceUsageContainer)) return kErrorSuccess;
  for (const auto& machine : world_->machines()) {
    if (machine->domain != domain || machine->traits().hidden || !SameName(machine->provider, provider->name)) continue;
    NetResource r = entry(kResourceDisplayTypeServer, kResourceUsageContainer, "\\\\" + machine->name(), provider->name);
    r.comment = machine->traits().description;
    entries.push_back(std::move(r));
  }
  return kErrorSuccess;
}

WinError LabNetEnum::OpenEnum(uint32_t scope, uint32_t /*type*/, uint32_t usage, const NetResource* parent,
                              EnumHandle& handle, CallTimeout timeout) {
  handle = EnumHandle{};
  std::vector<NetResource> entries;
  if (scope == kResourceGlobalNet) {
    if (const WinError error = world_->DelayNetwork(timeout)) return error;
    if (const WinError error = List(parent, usage, entries)) return error;
  } else if (scope != kResourceConnected) {
    return kErrorInvalidParameter;
  }
  handle = listings_.Open(std::move(entries));
  return kErrorSuccess;
}

WinError LabNetEnum::EnumResource(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries) {
  return listings_.Next(handle, maxEntries, entries);
}

WinError LabNetEnum::CloseEnum(EnumHandle handle) { return listings_.Close(handle); }

void LabNetEnum::SetExtendedError(ExtendedNetError error) {
  std::lock_guard lock(errorsMutex_);
  errors_[std::this_thread::get_id()] = std::move(error);
}

WinError LabNetEnum::GetLastError(ExtendedNetError& error) {
  std::lock_guard lock(errorsMutex_);
  const auto it = errors_.find(std::this_thread::get_id());
  error = it == errors_.end() ? ExtendedNetError{} : it->second;
  return kErrorSuccess;
}

WinError LabNetEnum::GetProviderName(uint32_t netType, std::string& name) {
  name.clear();
  const auto& providers = world_->model().providers;
  if (netType != kWnncNetLanman || providers.empty()) return kErrorNoNetwork;
  for (const auto& provider : providers) {
    if (SameName(provider.name, kMicrosoftWindowsNetwork)) {
      name = provider.name;
      return kErrorSuccess;
    }
  }
  name = providers.front().name;
  return kErrorSuccess;
}

}  // namespace platform::lab
