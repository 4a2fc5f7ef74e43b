#include "cli/ScanRequest.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include "cli/NetworkSwitches.h"

namespace cli {
namespace {

// Decimal digits only (no sign, no blanks) making a number from `low` to `high`.
std::optional<int> ParseWholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high)
    return std::nullopt;
  return value;
}

// "MS" or "MIN-MAX", in milliseconds.
void ReadStartDelay(const std::string& text, app::SettingOverrides& overrides) {
  const size_t dash = text.find('-');
  const auto low = ParseWholeNumber(text.substr(0, dash), 0, app::kMaxScanStartDelayMs);
  const auto high =
      dash == std::string::npos ? low : ParseWholeNumber(text.substr(dash + 1), 0, app::kMaxScanStartDelayMs);
  if (!low || !high || *high < *low)
    throw UsageError("--start-delay must be MS or MIN-MAX milliseconds from 0 to " +
                     std::to_string(app::kMaxScanStartDelayMs) + " with MIN <= MAX, not '" + text + "'");
  overrides.startDelayMin = *low;
  overrides.startDelayMax = *high;
}

// "--machine NAME@DOMAIN": queued as a name typed into "Add Computer(s)".
queue::AddComputersRequest ParseMachine(const std::string& text) {
  const size_t at = text.find('@');
  if (at == 0 || at == std::string::npos || at + 1 == text.size())
    throw UsageError("--machine needs NAME@DOMAIN: " + text);
  queue::AddComputersRequest request;
  request.names = text.substr(0, at);
  request.domain = text.substr(at + 1);
  return request;
}

// The pre-checks that need a network, which offline installations skip, by their switches.
constexpr std::pair<const char*, bool app::Settings::*> kPreCheckSwitches[] = {
    {"--[no-]ping", &app::Settings::AlwaysPing},
    {"--[no-]check-admin", &app::Settings::CheckForAdminPrivilege},
    {"--[no-]check-rrs", &app::Settings::CheckForRRSRunning},
    {"--[no-]start-rrs", &app::Settings::StartRegistryService},
    {"--[no-]alt-credentials", &app::Settings::UseAltCredentials},
    {"--[no-]domain-check", &app::Settings::EnableWorkDomainCheck},
};

// The known license names rules dialog, answered by --rule and the roots.
scan::KnownLicenseNamesRules KnownRules(const std::vector<std::string>& patterns, app::ScanRoots roots) {
  if (patterns.size() > scan::kKnownLicenseNameRuleCount) throw UsageError("--rule takes at most three patterns");
  scan::KnownLicenseNamesRules rules;
  rules.scanLocalMachine = roots.localMachine;
  rules.scanCurrentUser = roots.currentUser;
  for (size_t i = 0; i < scan::kKnownLicenseNameRuleCount; ++i) {
    if (i < patterns.size()) rules.rules[i].pattern = patterns[i];
    rules.rules[i].scan = patterns.empty() || i < patterns.size();
  }
  return rules;
}

}  // namespace

ScanRequest ReadScanRequest(const ArgList& args, Io& io) {
  ScanRequest request;
  const auto labDir = args.Option("--lab");
  const auto offlineDirs = args.Options("--offline");
  const auto typed = args.Options("--machine");
  const auto scanner = args.Option("--scanner");
  const auto roots = args.Option("--roots");
  const auto rules = args.Options("--rule");
  const auto delay = args.Option("--start-delay");
  request.queueFile = args.Option("--queue");
  request.all = args.Flag("--all");
  request.libraryDir = args.Option("--library-dir");
  if (const int threads = args.Number("--threads", 0, app::kMinMultiThreads, app::kMaxMultiThreads); threads != 0)
    request.overrides.multiThreads = threads;
  for (const auto& [option, check] : kPreCheckSwitches)
    if (const auto on = args.Toggle(option)) request.overrides.checks.emplace_back(check, *on);
  request.format = FormatOf(args, RecordFormat::Table);
  request.output = args.Option("--output");
  request.failedFile = args.Option("--failed");
  request.saveFile = args.Option("--save");
  if (!args.Positionals().empty()) throw UsageError("unexpected argument: " + args.Positionals().front());

  const bool smb = args.Flag("--smb");
  if (int(labDir.has_value()) + int(!offlineDirs.empty()) + int(smb) != 1)
    throw UsageError("scan needs one of --lab DIR, --offline DIR and --smb");
  if (!scanner) throw UsageError("scan needs --scanner auto|known|library");
  if (!offlineDirs.empty()) {
    if (request.queueFile || !typed.empty() || request.all)
      throw UsageError("--offline scans its folders; --queue, --machine and --all are for --lab");
    for (const auto& [option, check] : kPreCheckSwitches)
      if (args.Toggle(option)) throw UsageError(std::string(option) + " is a network pre-check, which --offline skips");
    request.overrides.withoutNetwork = true;
  } else if (smb && request.all) {
    throw UsageError("--smb scans the machines named by --queue or --machine; --all is for --lab");
  } else if (int(request.queueFile.has_value()) + int(!typed.empty()) + int(request.all) != 1) {
    throw UsageError("scan needs exactly one of --queue FILE, --machine NAME@DOMAIN or --all");
  }
  if (delay) ReadStartDelay(*delay, request.overrides);

  const auto kind = app::ScanJobKindNamed(*scanner);
  if (!kind) throw UsageError("--scanner must be auto, known or library, not '" + *scanner + "'");
  request.kind = *kind;
  if (!rules.empty() && request.kind != app::ScanJobKind::KnownLicenseNames)
    throw UsageError("--rule is for --scanner known only");
  if (roots && request.kind == app::ScanJobKind::ProductKeys)
    throw UsageError("--roots is for --scanner auto and known; each library rule names its own root");
  if (request.libraryDir && request.kind != app::ScanJobKind::ProductKeys)
    throw UsageError("--library-dir is for --scanner library only");
  request.roots = request.kind == app::ScanJobKind::KnownLicenseNames ? app::ScanRoots{true, true} : app::ScanRoots{};
  if (roots) {
    const auto named = app::ScanRootsNamed(*roots);
    if (!named) throw UsageError("--roots must be hklm, hkcu or both, not '" + *roots + "'");
    request.roots = *named;
  }
  request.knownRules = KnownRules(rules, request.roots);
  if (request.libraryDir && !std::filesystem::is_directory(*request.libraryDir))
    throw UsageError("--library-dir is not a folder: " + *request.libraryDir);

  if (smb)
    request.network = app::NetworkChoice::Smb(SmbChoiceOf(args, io));
  else if (labDir)
    request.network = app::NetworkChoice::Lab({*labDir});
  else
    request.network = app::NetworkChoice::Offline({offlineDirs.begin(), offlineDirs.end()});
  for (const std::string& machine : typed) request.machines.push_back(ParseMachine(machine));
  return request;
}

}  // namespace cli
