#include "app/Workspace.h"

#include <exception>
#include <utility>

#include "platform/InputFile.h"
#include "platform/NetEnum.h"
#include "platform/NetworkList.h"
#include "platform/lab/LabNetwork.h"
#include "platform/userreg/UserRegistry.h"
#if QUORVANE_HAVE_SMB
#include "platform/smb/SmbNetwork.h"
#endif

namespace app {

namespace {

platform::Clock& ClockOf(const WorkspaceOptions& options) {
  return options.clock ? *options.clock : platform::SystemClock();
}

constexpr platform::InputLimit kMachineListLimit{4 * platform::kMiB, "a machine list"};

// The smb machine list, from its file or from the settings, one entry a line as the
// settings window shows it, so that a line named in an error is the line seen there.
platform::NetworkList MachineListOf(const SmbChoice& smb) {
  const std::string where = smb.machinesFile ? smb.machinesFile->string() : std::string(kSettingsMachineList);
  std::string text = MachineListLines(smb.machines);
  if (smb.machinesFile) {
    try {
      text = platform::ReadInputFile(*smb.machinesFile, kMachineListLimit);
    } catch (const platform::FileError& e) {
      throw WorkspaceError(where + ": " + e.what());
    }
  }
  std::string problem;
  auto list = platform::ParseNetworkList(text, problem);
  if (!list) throw WorkspaceError(where + ": " + problem);
  return std::move(*list);
}

}  // namespace

Workspace::Workspace(const NetworkChoice& choice, WorkspaceOptions options) {
  switch (choice.kind) {
    case NetworkKind::Lab:
      OpenLab(choice.lab, ClockOf(options));
      break;
    case NetworkKind::Offline:
      OpenOffline(choice.offlineFolders, ClockOf(options));
      break;
    case NetworkKind::Smb:
      OpenSmb(choice.smb);
      break;
  }
  OpenUserStore(std::move(options.userStore));
}

Workspace::Workspace(platform::Network network, std::string statusText, WorkspaceOptions options)
    : network_(std::move(network)), statusText_(std::move(statusText)) {
  OpenUserStore(std::move(options.userStore));
}

void Workspace::OpenLab(const LabChoice& lab, platform::Clock& clock) {
  platform::lab::LoadedLab loaded;
  try {
    loaded = platform::lab::LoadLab(lab.folder, clock);
  } catch (const std::exception& e) {
    throw WorkspaceError(kCannotUseLab + std::string(e.what()));
  }
  network_ = loaded.network;
  world_ = loaded.world;
  statusText_ = NetworkStatusText(lab, world_->model().name);
}

void Workspace::OpenOffline(const std::vector<std::filesystem::path>& folders, platform::Clock& clock) {
  platform::lab::OfflineLab offline = platform::lab::LoadOfflineLab(folders, clock);
  network_ = offline.lab.network;
  world_ = offline.lab.world;
  statusText_ = world_->model().name;
  installations_ = std::move(offline.machines);
  refused_ = std::move(offline.refused);
}

void Workspace::OpenSmb(const SmbChoice& smb) {
  // The list is read first, so that a wrong one is told on every build.
  platform::NetworkList list = MachineListOf(smb);
#if QUORVANE_HAVE_SMB
  statusText_ = SmbNetworkStatusText(smb, list);
  platform::smb::SmbOptions options;
  options.defaultLogin = {smb.domain, smb.user, smb.password};
  options.list = std::move(list);
  options.addresses = smb.addresses;
  network_ = platform::smb::MakeSmbNetwork(std::move(options), platform::smb::ThisMachineIdentity()).network;
#else
  throw WorkspaceError(kNoSmbBackend);
#endif
}

void Workspace::OpenUserStore(std::shared_ptr<platform::Registry> given) {
  userStore_ =
      given ? std::move(given)
            : std::make_shared<platform::UserRegistry>(platform::UserRegistry::DefaultFile(), network_.local.computer);
}

std::vector<queue::QueueCandidate> Workspace::EnumeratedMachines() const {
  std::vector<queue::QueueCandidate> machines;
  if (!world_) return machines;
  for (const auto& machine : world_->machines())
    if (!machine->implicit && !machine->traits().hidden)
      machines.push_back({std::string(platform::kMicrosoftWindowsNetwork), machine->traits().domain, machine->name()});
  return machines;
}

const platform::lab::OfflineMachine& Workspace::OnlyInstallation() const {
  if (!refused_.empty()) throw WorkspaceError(refused_.front().second);
  if (installations_.size() != 1) throw WorkspaceError("one offline folder is needed");
  return installations_.front();
}

std::unique_ptr<SettingsEditor> Workspace::LoadSettings(base::Dialogs& dialogs, base::SecretProtector* protector) {
  auto setting = std::make_unique<SettingsEditor>(*userStore_, dialogs, protector);
  setting->Load();
  return setting;
}

std::unique_ptr<Editors> Workspace::LoadEditors(base::Dialogs& dialogs, base::SecretProtector* protector,
                                                std::filesystem::path libraryFolder) {
  auto editors = std::make_unique<Editors>(*userStore_, dialogs, protector, std::move(libraryFolder));
  editors->Load();
  return editors;
}

std::unique_ptr<MainController> Workspace::MakeController(
    base::UiQueue& ui, base::Dialogs& dialogs, const SettingsInForce& settings, ScannerOptions options,
    std::shared_ptr<queue::AltCredentialStore> altCredentials) const {
  return MakeController(ui, dialogs, settings,
                        NetworkScanServices(network_, std::move(options), std::move(altCredentials)));
}

std::unique_ptr<MainController> Workspace::MakeController(base::UiQueue& ui, base::Dialogs& dialogs,
                                                          const SettingsInForce& settings,
                                                          ScanServices services) const {
  auto controller = std::make_unique<MainController>(ui, dialogs, settings.settings, std::move(services));
  controller->ApplySettings(settings);  // the result tabs the settings window shows
  return controller;
}

std::unique_ptr<discovery::MachineTreeFrame> Workspace::MakeMachineTree(base::UiQueue& ui,
                                                                        base::Dialogs& dialogs) const {
  return std::make_unique<discovery::MachineTreeFrame>(ui, dialogs, discovery::MakeCollectorServices(network_),
                                                       network_.netEnum, platform::SystemClock());
}

}  // namespace app
