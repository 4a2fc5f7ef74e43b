#include "platform/lab/OfflineLab.h"

#include <map>
#include <memory>

#include "platform/NetEnum.h"
#include "platform/RegValueData.h"
#include "platform/hive/OfflineInstallation.h"
#include "platform/lab/LabRegistries.h"

namespace platform::lab {

namespace {

std::string ReadText(const RegKey& root, std::string_view path, std::string_view name) {
  RegKey key;
  RegValue value;
  if (OpenKey(root, path, key) != kErrorSuccess || key->QueryValue(name, value) != kErrorSuccess) return {};
  if (value.data.type != kRegSz && value.data.type != kRegExpandSz) return {};
  return RegDataText(value.data.bytes);
}

// The last logged-on user's domain and name, from the values a live machine gives them
// by: LogonUI's LastLoggedOnSAMUser on Windows Vista and 7, Winlogon's default names on
// the others.
std::pair<std::string, std::string> LastLoggedOn(const RegKey& registry) {
  const std::string software = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\";
  const std::string version = ReadText(registry, software + "Windows NT\\CurrentVersion", "CurrentVersion");
  if (version == "6.0" || version == "6.1") {
    const std::string sam =
        ReadText(registry, software + "Windows\\CurrentVersion\\Authentication\\LogonUI", "LastLoggedOnSAMUser");
    const size_t slash = sam.find('\\');
    if (slash == std::string::npos) return {};
    return {sam.substr(0, slash), sam.substr(slash + 1)};
  }
  const std::string winlogon = software + "Windows NT\\CurrentVersion\\Winlogon";
  return {ReadText(registry, winlogon, "DefaultDomainName"), ReadText(registry, winlogon, "DefaultUserName")};
}

class Builder {
 public:
  void Add(OfflineInstallation installation) {
    std::string name = installation.computerName;
    for (int copy = 2; Taken(name); ++copy) name = installation.computerName + "-" + std::to_string(copy);
    AddDomain(installation.domain);
    AddLastLoggedOnAccount(installation);

    auto traits = std::make_shared<MachineTraits>();
    traits->key = "--offline " + installation.folder.string();
    traits->domain = installation.domain;
    traits->ping = PingAnswer{true, 0, 0};
    traits->domainMember = false;
    // The folder keys the machine's registry; nothing is read by this name.
    traits->registry.hives.emplace_back("", installation.folder.string());
    auto registry = std::make_shared<LoadedRegistry>();
    registry->root = installation.registry;
    registry->mounts = installation.mounts;
    registries_.emplace(traits->registry, std::move(registry));
    model_.machines.push_back(MachineDef{name, std::nullopt, std::move(traits)});
    machines_.push_back(OfflineMachine{installation.folder, name, installation.domain});
  }

  OfflineLab Finish(Clock& clock, std::vector<std::pair<std::filesystem::path, std::string>> refused) {
    model_.name = "Offline Windows installations";
    model_.providers.push_back(ProviderDef{kMicrosoftWindowsNetwork, 0, {}});
    // The computer the tool runs on is none of the installations.
    model_.local.computer = "OFFLINE-READER";
    for (int copy = 2; Taken(model_.local.computer); ++copy) model_.local.computer = "OFFLINE-READER-" + std::to_string(copy);
    auto world = std::make_shared<LabWorld>(std::move(model_), registries_, clock);
    return OfflineLab{LoadedLab{MakeLabNetwork(world), world}, std::move(machines_), std::move(refused)};
  }

 private:
  bool Taken(const std::string& name) const {
    for (const auto& machine : model_.machines)
      if (SameName(machine.name, name)) return true;
    return false;
  }

  DomainDef& AddDomain(const std::string& name) {
    for (auto& domain : model_.domains)
      if (SameName(domain.name, name)) return domain;
    return model_.domains.emplace_back(DomainDef{name, kMicrosoftWindowsNetwork, std::nullopt, {}, {}});
  }

  // The account of the last logged-on user, by the SID of the profile of that name.
  void AddLastLoggedOnAccount(const OfflineInstallation& installation) {
    const auto [domainName, user] = LastLoggedOn(installation.registry);
    if (domainName.empty() || user.empty()) return;
    for (const auto& profile : installation.profiles) {
      if (!SameName(profile.folderName, user) && !SameName(profile.folderName, user + "." + domainName)) continue;
      const size_t dash = profile.sid.rfind('-');
      const auto domainSid = ParseSidText(std::string_view(profile.sid).substr(0, dash));
      uint32_t rid = 0;
      try {
        rid = static_cast<uint32_t>(std::stoul(profile.sid.substr(dash + 1)));
      } catch (const std::exception&) {
        return;
      }
      if (!domainSid) return;
      DomainDef& domain = AddDomain(domainName);
      if (domain.sid && !(*domain.sid == *domainSid)) return;  // another machine's account of that name
      domain.sid = domainSid;
      domain.accounts.push_back(AccountDef{user, rid, AccountKind::kUser, {}});
      return;
    }
  }

  LabModel model_;
  LabRegistries registries_;
  std::vector<OfflineMachine> machines_;
};

}  // namespace

OfflineLab LoadOfflineLab(const std::vector<std::filesystem::path>& folders, Clock& clock) {
  Builder builder;
  std::vector<std::pair<std::filesystem::path, std::string>> refused;
  for (const auto& folder : folders) {
    try {
      builder.Add(OpenOfflineInstallation(folder));
    } catch (const OfflineError& error) {
      refused.emplace_back(folder, error.what());
    }
  }
  return builder.Finish(clock, std::move(refused));
}

}  // namespace platform::lab
