#pragma once
// What each machine of a loaded lab answers, found by asking the lab itself (on a clock
// that does not wait): for "lab check" and anyone who wants to see a lab at a glance.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lab/LabNetwork.h"

namespace platform::lab {

struct MachineSurvey {
  std::string name;
  std::string domain;
  std::string provider;
  bool hidden = false;
  bool local = false;
  bool implicit = false;  // named by lab.json (a domain controller, the local computer) but not listed
  bool pingReply = false;
  uint32_t pingRttMs = 0;
  uint32_t pingStatus = 0;              // IP status when there is no reply
  std::optional<std::string> address;   // what the name resolves to
  WinError resolve = 0;                 // why it does not, other than having no address
  WinError registry = 0;                // what connecting to HKEY_LOCAL_MACHINE answers now
  std::optional<std::string> remoteRegistry;  // state of a listed RemoteRegistry service
  std::optional<std::string> credential;      // the user a demanded connection needs
  uint32_t latencyMs = 0;
  std::vector<std::pair<std::string, WinError>> faults;
  std::optional<uint32_t> faultsAfterCalls;
};

struct DomainSurvey {
  std::string name;
  std::string provider;
  std::optional<std::string> sid;
  std::string dc;
  size_t accounts = 0;
  size_t machines = 0;  // listed by browsing (not hidden)
  size_t hidden = 0;
};

struct LabSurvey {
  std::string name;
  LocalIdentity local;
  std::vector<std::pair<std::string, WinError>> providers;  // name, enumeration error
  std::vector<DomainSurvey> domains;
  std::vector<MachineSurvey> machines;
  std::vector<std::string> warnings;
};

// Loads the lab on a clock of its own and surveys it; throws LabError as LoadLab does.
LabSurvey SurveyLab(const std::filesystem::path& labDir);

}  // namespace platform::lab
