#pragma once
// Offline Windows installations (platform/hive/OfflineInstallation.h) as a network the
// scan job can work on: each installation is a machine named by its own ComputerName, in
// its own domain, whose registry is its hive files. Nothing of it needs a network: it
// answers pings and lets the running user in, and the last logged-on user's account is
// known by the SID of that user's profile, so that HKEY_CURRENT_USER is found as on a
// live machine.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/lab/LabNetwork.h"

namespace platform::lab {

struct OfflineMachine {
  std::filesystem::path folder;
  std::string name;
  std::string domain;
};

struct OfflineLab {
  LoadedLab lab;
  std::vector<OfflineMachine> machines;  // in the order of the folders given
  // Folders that are not readable Windows installations, with the reason.
  std::vector<std::pair<std::filesystem::path, std::string>> refused;
};

OfflineLab LoadOfflineLab(const std::vector<std::filesystem::path>& folders, Clock& clock = SystemClock());

}  // namespace platform::lab
