#pragma once
// Which network the program works on, as a front end's arguments or the settings name it:
// a lab folder, offline Windows installations, or real Windows machines over SMB.
// app::Workspace opens it.
#include <filesystem>
#include <utility>
#include <vector>

#include "app/LabChoice.h"
#include "app/SmbChoice.h"

namespace app {

enum class NetworkKind { Lab, Offline, Smb };

struct NetworkChoice {
  NetworkKind kind = NetworkKind::Lab;
  LabChoice lab{};                                      // Lab
  std::vector<std::filesystem::path> offlineFolders{};  // Offline: one machine each
  SmbChoice smb{};                                      // Smb

  static NetworkChoice Lab(LabChoice folder) { return {NetworkKind::Lab, std::move(folder)}; }
  static NetworkChoice Offline(std::vector<std::filesystem::path> folders) {
    return {NetworkKind::Offline, {}, std::move(folders)};
  }
  static NetworkChoice Smb(SmbChoice account) { return {NetworkKind::Smb, {}, {}, std::move(account)}; }
};

}  // namespace app
