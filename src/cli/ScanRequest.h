#pragma once
// What "quorvane-cli scan" is asked to do, read from its switches: the network, which
// machines, the scanner and its roots and rules, the settings the switches override, and
// where the results go. Reading checks every switch and how they go together.
#include <optional>
#include <string>
#include <vector>

#include "app/NetworkChoice.h"
#include "app/ScanJobKind.h"
#include "app/SettingsInForce.h"
#include "cli/Command.h"
#include "cli/ScanResultWriters.h"
#include "queue/MachineQueue.h"
#include "scan/KnownLicenseNamesRules.h"

namespace cli {

struct ScanRequest {
  app::NetworkChoice network;
  // The machines of a lab or smb network: a queue file, the machines typed, or (a lab)
  // every machine its enumeration lists. An offline network scans its folders.
  std::optional<std::string> queueFile;
  std::vector<queue::AddComputersRequest> machines;
  bool all = false;

  app::ScanJobKind kind = app::ScanJobKind::DigitalProductIdViaScanner;
  app::ScanRoots roots;
  scan::KnownLicenseNamesRules knownRules;  // the rules dialog's answer (--scanner known)
  std::optional<std::string> libraryDir;    // --scanner library; none: the Databases folder
  app::SettingOverrides overrides;

  RecordFormat format = RecordFormat::Table;
  std::optional<std::string> output;  // none: the results go to standard output
  std::optional<std::string> failedFile;
  std::optional<std::string> saveFile;
};

// Throws UsageError for a wrong switch or switches that do not go together. With --smb
// and --user the password is read from standard input.
ScanRequest ReadScanRequest(const ArgList& args, Io& io);

}  // namespace cli
