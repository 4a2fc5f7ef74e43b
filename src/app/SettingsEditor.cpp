#include "app/SettingsEditor.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "app/SmbChoice.h"
#include "base/Dialogs.h"

namespace app {

namespace {

// The last backslash of both paths is part of the text, followed by the carriage return.
constexpr std::string_view kUnableToReadSettings =
    "Unable to read settings from Registry\rHKEY_CURRENT_USER\\Software\\Quorvane\\Settings\\\r";
constexpr std::string_view kUnableToReadSettingsTitle = "Unable To Read Settings";
constexpr std::string_view kErrorWritingSettings =
    "Error writing to Registry\rHKEY_CURRENT_USER\\Software\\Quorvane\\Settings\\\r";
constexpr std::string_view kErrorWritingTitle = "Error Writing To Registry";
constexpr int kRegistryMessageLines = 3;

}  // namespace

std::string_view SettingsTabCaption(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::Settings:
      return "Settings";
    case SettingsTab::Advanced:
      return "Advanced";
    case SettingsTab::DigitalProductID:
      return "DigitalProductID";
    case SettingsTab::KnownLicenseNames:
      return "Known License Names";
    case SettingsTab::Network:
      return "Network";
  }
  return {};
}

std::string StripEnclosingQuotes(std::string_view path) {
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  return std::string(path);
}

SettingsEditor::SettingsEditor(platform::Registry& registry, base::Dialogs& dialogs, base::SecretProtector* protector)
    : registry_(registry), dialogs_(dialogs), protector_(protector) {}

void SettingsEditor::SetOnResultTabsChanged(std::function<void(const ResultTabs&)> handler) {
  onResultTabsChanged_ = std::move(handler);
}

void SettingsEditor::SetTabs(ResultTabs tabs) {
  if (tabs == tabs_) return;
  tabs_ = tabs;
  if (onResultTabsChanged_) onResultTabsChanged_(tabs_);
}

void SettingsEditor::ApplyResultTabRule() { SetTabs(ResultTabsOf(values_)); }

void SettingsEditor::CoupleLiveResults() {
  // Live results follow one worker; several workers report in the multi-tasking list.
  const bool single = values_.MultiThreads == 1;
  values_.LiveResults = single;
  liveResultsEnabled_ = single;
  SetTabs({single, !single});
}

bool SettingsEditor::Load() {
  const bool settingsRead = ReadSettings(registry_, values_);
  const bool ok = ReadSmbPassword(registry_, protector_, values_.SmbPassword) && settingsRead;
  // Reading applies the two tab rules independently: a stored count above 1 with live
  // results on shows both tabs.
  ApplyResultTabRule();
  // The live results box is usable with one worker only, whatever it holds.
  liveResultsEnabled_ = values_.MultiThreads == 1;
  scanWorkerLimit_ = values_.MultiThreads;
  if (!ok) {
    dialogs_.ShowCustomMessage(kUnableToReadSettings, kUnableToReadSettingsTitle, base::CustomIcon::Error,
                               kRegistryMessageLines, false);
    visible_ = false;
  }
  return ok;
}

void SettingsEditor::Show(SettingsTab tab) {
  remembered_ = values_;
  okEnabled_ = false;
  tab_ = tab;
  visible_ = true;
}

void SettingsEditor::SetEnumFileToLoad(std::string_view path) {
  values_.EnumFileToLoad = StripEnclosingQuotes(path);
  Changed();
}

void SettingsEditor::BrowseEnumFileToLoad() {
  base::FileDialogOptions options(std::string(kEnumFileFilter), "nml");
  if (const auto path = dialogs_.OpenFile(options)) SetEnumFileToLoad(path->string());
}

void SettingsEditor::SetCheck(bool Settings::*box, bool checked) {
  if (box == &Settings::LiveResults && !liveResultsEnabled_) return;  // a disabled box cannot be clicked
  values_.*box = checked;
  if (box == &Settings::LiveResults) ApplyResultTabRule();
  Changed();
}

void SettingsEditor::SetMultiThreads(int count) {
  count = std::clamp(count, kMinMultiThreads, kMaxMultiThreads);
  const bool changed = count != values_.MultiThreads;
  values_.MultiThreads = count;
  if (changed) CoupleLiveResults();
  Changed();
}

void SettingsEditor::SetRegistryKey(std::string Settings::*edit, std::string_view key) {
  values_.*edit = std::string(key);
  Changed();
}

void SettingsEditor::SetScanStartDelay(int minMs, int maxMs) {
  values_.ScanStartDelayMin = std::clamp(minMs, 0, kMaxScanStartDelayMs);
  values_.ScanStartDelayMax = std::clamp(maxMs, values_.ScanStartDelayMin, kMaxScanStartDelayMs);
  Changed();
}

void SettingsEditor::SetLabFolder(std::string_view folder) {
  values_.LabFolder = StripEnclosingQuotes(folder);
  Changed();
}

void SettingsEditor::BrowseLabFolder() {
  base::FileDialogOptions options(std::string(kLabFileFilter), "json");
  options.mustExist = true;
  if (const auto file = dialogs_.OpenFile(options)) SetLabFolder(file->parent_path().string());
}

void SettingsEditor::SetSmbNetwork(bool smb) {
  values_.Network = smb ? kNetworkSmb : kNetworkLab;
  Changed();
}

bool SettingsEditor::SmbNetwork() const { return ChoosesSmbNetwork(values_); }

void SettingsEditor::SetSmbUser(std::string_view user) {
  values_.SmbUser = std::string(user);
  Changed();
}

void SettingsEditor::SetSmbPassword(std::string_view password) {
  values_.SmbPassword = std::string(password);
  Changed();
}

void SettingsEditor::SetSmbMachines(std::string_view lines) {
  values_.SmbMachines = StoredMachineList(lines);
  Changed();
}

bool SettingsEditor::Ok() {
  const bool written =
      WriteSettings(registry_, values_) && WriteSmbPassword(registry_, protector_, values_.SmbPassword);
  if (written) {
    scanWorkerLimit_ = values_.MultiThreads;
  } else {
    dialogs_.ShowCustomMessage(kErrorWritingSettings, kErrorWritingTitle, base::CustomIcon::Error,
                               kRegistryMessageLines, false);
  }
  visible_ = false;
  return written;
}

void SettingsEditor::Cancel() {
  // A restored control runs its change handler as a click would, in the order of the
  // fields: a restored thread count couples live results after their own restore.
  for (const SettingsField& field : kSettingsFields) {
    std::visit(
        [this]<class T>(T Settings::*member) {
          if (values_.*member == remembered_.*member) return;
          values_.*member = remembered_.*member;
          if constexpr (std::is_same_v<T, bool>) {
            if (member == &Settings::LiveResults) ApplyResultTabRule();
          } else if constexpr (std::is_same_v<T, int>) {
            if (member == &Settings::MultiThreads) CoupleLiveResults();
          }
        },
        field.member);
  }
  values_.SmbPassword = remembered_.SmbPassword;
  visible_ = false;
}

}  // namespace app
