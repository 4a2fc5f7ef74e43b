#pragma once
// The program's workspace: the network it works on, opened from a NetworkChoice (a lab
// folder, offline Windows installations or real machines over SMB), the user's own store
// of settings and answers, and what both front ends build over them: the main controller
// with the settings in force, the machine tree frame and the windows' editors. The
// desktop program and every command of the command line that works on a network open it
// here and nowhere else.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Editors.h"
#include "app/MainController.h"
#include "app/NetworkChoice.h"
#include "app/NetworkScanServices.h"
#include "app/SettingsInForce.h"
#include "app/WorkspaceError.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "discovery/MachineTreeFrame.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/Registry.h"
#include "platform/lab/OfflineLab.h"
#include "queue/AltCredentialStore.h"
#include "queue/MachineQueue.h"

namespace base {
class SecretProtector;
}  // namespace base

namespace app {

struct WorkspaceOptions {
  // What the lab's latencies and time-outs are waited on; it must outlive the workspace.
  // Null: the system clock.
  platform::Clock* clock = nullptr;
  // The user's store (HKEY_CURRENT_USER); null: the user's own file (UserRegistry).
  std::shared_ptr<platform::Registry> userStore{};
};

// Offline folders that are not readable Windows installations, with why.
using RefusedFolders = std::vector<std::pair<std::filesystem::path, std::string>>;

class Workspace {
 public:
  // Opens the network `choice` names; throws WorkspaceError (WorkspaceError.h) when it
  // cannot be used. Offline folders that are not Windows installations are no failure:
  // they are listed in RefusedFolders().
  explicit Workspace(const NetworkChoice& choice, WorkspaceOptions options = {});
  // Over a network already made (tests' own labs and scripted services).
  Workspace(platform::Network network, std::string statusText, WorkspaceOptions options = {});
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const platform::Network& Network() const { return network_; }
  // What the status bar says about the network, so a simulated one is never taken for a
  // real one and the other way round.
  const std::string& StatusText() const { return statusText_; }
  // What the lab describes (a lab or offline installations); null over SMB.
  const platform::lab::LabWorld* Lab() const { return world_.get(); }
  // Every machine the lab's network enumeration lists, in lab order, as dropped from the
  // machine tree; none over SMB.
  std::vector<queue::QueueCandidate> EnumeratedMachines() const;
  // The offline installations, in the order of their folders, and the folders refused.
  const std::vector<platform::lab::OfflineMachine>& Installations() const { return installations_; }
  const RefusedFolders& Refused() const { return refused_; }
  // The installation of a single offline folder; WorkspaceError with why it was refused.
  const platform::lab::OfflineMachine& OnlyInstallation() const;

  // HKEY_CURRENT_USER of the user running the program, on this network's local computer.
  platform::Registry& UserStore() { return *userStore_; }

  // The settings window's logic over the user's store, read now as the program starts.
  // `protector` opens the smb account's stored password; without one it reads as empty.
  std::unique_ptr<SettingsEditor> LoadSettings(base::Dialogs& dialogs, base::SecretProtector* protector = nullptr);
  // Every window's editor, read now as the program starts; the library from `libraryFolder`.
  std::unique_ptr<Editors> LoadEditors(base::Dialogs& dialogs, base::SecretProtector* protector,
                                       std::filesystem::path libraryFolder);

  // The main controller with `settings` in force (see app::InForce), scanning this network;
  // `altCredentials` null: AlternateCredentials.acr in the application folder.
  std::unique_ptr<MainController> MakeController(
      base::UiQueue& ui, base::Dialogs& dialogs, const SettingsInForce& settings, ScannerOptions options = {},
      std::shared_ptr<queue::AltCredentialStore> altCredentials = nullptr) const;
  // The same over other scan services (tests' scripted pre-checks and scanners).
  std::unique_ptr<MainController> MakeController(base::UiQueue& ui, base::Dialogs& dialogs,
                                                 const SettingsInForce& settings, ScanServices services) const;
  // The machine tree frame over this network; its loaders post to `ui`.
  std::unique_ptr<discovery::MachineTreeFrame> MakeMachineTree(base::UiQueue& ui, base::Dialogs& dialogs) const;

 private:
  void OpenLab(const LabChoice& lab, platform::Clock& clock);
  void OpenOffline(const std::vector<std::filesystem::path>& folders, platform::Clock& clock);
  void OpenSmb(const SmbChoice& smb);
  void OpenUserStore(std::shared_ptr<platform::Registry> given);

  platform::Network network_;
  std::shared_ptr<const platform::lab::LabWorld> world_;  // null over SMB
  std::string statusText_;
  std::vector<platform::lab::OfflineMachine> installations_;
  RefusedFolders refused_;
  std::shared_ptr<platform::Registry> userStore_;
};

}  // namespace app
