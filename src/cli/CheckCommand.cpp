// quorvane-cli check: the connection check of a machine queue file over a lab or real
// machines, without a window: the same workspace, controller and worker as the desktop
// program, its options from the switches. Prints each queue row's outcome and writes the
// checked queue on request; exit 1 when some machine is Offline.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Workspace.h"
#include "base/ScriptedDialogs.h"
#include "base/UiQueue.h"
#include "cli/Command.h"
#include "cli/MachineListInput.h"
#include "cli/NetworkSwitches.h"
#include "cli/QueueFileInput.h"
#include "cli/ScanProgressLine.h"
#include "cli/ScanResultWriters.h"
#include "queue/ServiceInstallTable.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultCallTimeoutMs = static_cast<int>(platform::kDefaultCallTimeout.count());
constexpr int kMaxCallTimeoutMs = 3600000;
const TextRow kColumns = {"DomainName", "MachineName", "ImageIndex", "OperatingSystem", "Descriptions"};

// The settings the check reads, by the switches that override them.
constexpr std::pair<const char*, bool app::Settings::*> kSettingSwitches[] = {
    {"--[no-]alt-credentials", &app::Settings::UseAltCredentials},
    {"--[no-]start-rrs", &app::Settings::StartRegistryService},
};

// The options dialog, answered by the switches.
app::ConnectionCheckOptions OptionsOf(const ArgList& args) {
  app::ConnectionCheckOptions options;
  options.pingResponseSeconds = args.Number("--ping-seconds", queue::kDefaultPingResponseSeconds,
                                            queue::kMinPingResponseSeconds, queue::kMaxPingResponseSeconds);
  options.callTimeout =
      std::chrono::milliseconds(args.Number("--timeout", kDefaultCallTimeoutMs, 1, kMaxCallTimeoutMs));
  return options;
}

app::NetworkChoice NetworkOf(const ArgList& args, Io& io) {
  const auto labDir = args.Option("--lab");
  const bool smb = args.Flag("--smb");
  if (labDir.has_value() == smb) throw UsageError("check needs one of --lab DIR and --smb");
  return smb ? app::NetworkChoice::Smb(SmbChoiceOf(args, io)) : app::NetworkChoice::Lab({*labDir});
}

// The written queue goes to a folder that is there, so that no check is run for nothing.
void CheckOutputFolder(const std::string& output) {
  const fs::path folder = fs::absolute(fs::path(output)).parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw UsageError("--output: no such folder: " + folder.string());
}

std::vector<TextRow> OutcomeRows(const tables::DataTable& machineQueue) {
  namespace f = queue::service_install;
  std::vector<TextRow> rows;
  for (const tables::Row& row : machineQueue.Rows())
    rows.push_back({std::string(row.Text(f::DomainName)), std::string(row.Text(f::MachineName)),
                    std::to_string(queue::StatusImageOf(row)), std::string(row.Text(f::OperatingSystem)),
                    std::string(row.Text(f::Descriptions))});
  return rows;
}

bool AnyOffline(const tables::DataTable& machineQueue) {
  for (const tables::Row& row : machineQueue.Rows())
    if (queue::StatusImageOf(row) == static_cast<int32_t>(queue::QueueStatus::Offline)) return true;
  return false;
}

int RunCheck(const ArgList& args, Io& io) {
  if (!args.Positionals().empty()) throw UsageError("unexpected argument: " + args.Positionals().front());
  const auto queueFile = args.Option("--queue");
  if (!queueFile) throw UsageError("check needs --queue FILE.mqd");
  const auto output = args.Option("--output");
  const RecordFormat format = FormatOf(args, RecordFormat::Table);
  const app::ConnectionCheckOptions options = OptionsOf(args);
  app::SettingOverrides overrides;
  for (const auto& [option, setting] : kSettingSwitches)
    if (const auto on = args.Toggle(option)) overrides.checks.emplace_back(setting, *on);
  if (output) CheckOutputFolder(*output);
  const auto workspace = OpenWorkspace(NetworkOf(args, io));

  base::PumpedUiQueue ui;
  base::ScriptedDialogs dialogs;
  const auto settings = workspace->LoadSettings(dialogs);
  const auto controller = workspace->MakeController(ui, dialogs, app::InForce(*settings, overrides));
  if (auto* credentials = controller->AltCredentials()) credentials->Load();  // those saved by the program, if any
  queue::MachineQueue& machineQueue = controller->Queue();
  LoadQueueFile(machineQueue, dialogs, *queueFile);
  const int total = static_cast<int>(machineQueue.Table().RowCount());
  if (total == 0) throw UsageError("the machine queue is empty: " + *queueFile);

  int done = 0;
  controller->SetConnectionCheckEvents({[&done] { ++done; }, {}});
  controller->SetConnectionStatusDialog([&options](app::ConnectionCheckOptions& shown) {
    shown = options;
    return true;
  });
  if (!controller->StartConnectionCheck()) throw UsageError("the connection check did not start");
  ScanProgressLine progress(io);
  while (controller->ConnectionCheckRuns()) {
    if (io.errIsTerminal) progress.Show(done, total, controller->Views().StatusText());
    ui.PumpOne(std::chrono::milliseconds(100));
  }
  ui.PumpPending();
  progress.Clear();

  WriteRecords(io.out, format, kColumns, OutcomeRows(machineQueue.Table()), CsvCells::ForSpreadsheets);
  if (output) WriteMachineList(machineQueue.Table(), *output);
  return AnyOffline(machineQueue.Table()) ? kExitFailures : kExitOk;
}

std::vector<Param> CheckParams() {
  std::vector<Param> params{
      {"--lab", "DIR", "the lab whose machines are checked (or --smb)"},
      {"--queue", "FILE.mqd", "the machine queue file whose machines are checked, in its order", true},
      {"--ping-seconds", "N",
       "how long the ping waits for its answer (" + std::to_string(queue::kMinPingResponseSeconds) + " to " +
           std::to_string(queue::kMaxPingResponseSeconds) + ", default " +
           std::to_string(queue::kDefaultPingResponseSeconds) + ")"},
      {"--timeout", "MS",
       "how long each registry, share or service call to a machine may take (1 to " +
           std::to_string(kMaxCallTimeoutMs) + ", default " + std::to_string(kDefaultCallTimeoutMs) + ")"},
      {"--[no-]alt-credentials", "", "connect with the alternate credentials of each machine's domain"},
      {"--[no-]start-rrs", "", "start a stopped Remote Registry service"},
      {"--format", "table|csv|json", "how the outcomes are written (default table)"},
      {"--output", "FILE.mqd", "also write the checked queue to FILE.mqd (it may be the --queue file)"}};
  const auto smb = SmbParams();
  params.insert(params.end(), smb.begin(), smb.end());
  return params;
}

CommandRegistration reg{{"check", "Check the connection to each machine of a machine queue file", CheckParams(),
                         RunCheck,
                         "Prints each queue row's DomainName, MachineName, ImageIndex (0 Online, 1 Offline),\n"
                         "OperatingSystem and Descriptions (the connection status). With --smb the registry step is\n"
                         "a real winreg connection and the share step a tree connect to \\\\MACHINE\\ADMIN$.\n"
                         "The stored settings apply where no switch overrides them. Exit code 0 when every machine\n"
                         "is Online, 1 when some is Offline, 2 for bad arguments or a file not read or written."}};

}  // namespace
}  // namespace cli
