#pragma once
// What the settings window does, without the window: it holds the settings in force (the
// controls' state), reads them at start-up, remembers them when shown so "Cancel" can
// restore them, writes them on "OK", and keeps live results and the thread count coupled.
// The window binds its controls to this object; the rest of the program works with what
// app::InForce (app/SettingsInForce.h) makes of it.
//
// The main window's result tabs and its scan worker limit follow from here: Tabs() and
// ScanWorkerLimit() (the limit is taken over at start-up and on "OK" only, so a window
// closed with Escape changes what is shown but not how many workers run).
#include <functional>
#include <string>
#include <string_view>

#include "app/Settings.h"
#include "platform/Registry.h"

namespace base {
class Dialogs;
class SecretProtector;
}  // namespace base

namespace app {

inline constexpr std::string_view kSettingsCaption = "Settings";
inline constexpr std::string_view kEnumFileFilter = "Network Machine List|*.nml";
// A lab is chosen through the file that describes it.
inline constexpr std::string_view kLabFileFilter = "Lab description|lab.json";

// The window's tabs, in order.
enum class SettingsTab { Settings, Advanced, DigitalProductID, KnownLicenseNames, Network };
std::string_view SettingsTabCaption(SettingsTab tab);

// The path without the double quotes that enclose it, if any.
std::string StripEnclosingQuotes(std::string_view path);

class SettingsEditor {
 public:
  // `protector` seals the smb account's password; without one that password is never stored.
  SettingsEditor(platform::Registry& registry, base::Dialogs& dialogs, base::SecretProtector* protector = nullptr);

  // Called when the result tabs change (the main window shows or hides them).
  void SetOnResultTabsChanged(std::function<void(const ResultTabs&)> handler);

  // At start-up: reads the stored settings, applies the result-tab rule and the thread
  // warning and takes over the scan worker limit. On a registry failure shows "Unable to
  // read settings from Registry..." and returns false; the values keep what was read.
  bool Load();

  // --- The state the window shows ---
  const Settings& Values() const { return values_; }
  bool LiveResultsEnabled() const { return liveResultsEnabled_; }
  std::string_view ThreadWarning() const { return ThreadWarningText(values_.MultiThreads); }
  const ResultTabs& Tabs() const { return tabs_; }
  int ScanWorkerLimit() const { return scanWorkerLimit_; }
  bool OkEnabled() const { return okEnabled_; }
  bool Visible() const { return visible_; }
  SettingsTab CurrentTab() const { return tab_; }

  // Showing the window on a tab: remembers every value for "Cancel" and disables "OK".
  void Show(SettingsTab tab = SettingsTab::Settings);

  // --- Control changes; each enables "OK" ---
  // A typed or chosen start-up file; enclosing double quotes are removed.
  void SetEnumFileToLoad(std::string_view path);
  // The open dialog of the start-up file ("Network Machine List|*.nml"); a cancelled
  // dialog changes nothing.
  void BrowseEnumFileToLoad();
  // A rule check box (EnableWorkDomainCheck ... StartRegistryService) or LiveResults.
  void SetCheck(bool Settings::*box, bool checked);
  // The thread count, kept within 1..30; runs the coupling with live results.
  void SetMultiThreads(int count);
  // A scanner start key (AutoScannerHKLM ... KnownNamesHKCU).
  void SetRegistryKey(std::string Settings::*edit, std::string_view key);
  void SetScanStartDelay(int minMs, int maxMs);
  // The lab folder the program works on from its next start (empty: the bundled demo lab);
  // enclosing double quotes are removed.
  void SetLabFolder(std::string_view folder);
  // The open dialog of a lab's description file ("lab.json"): its folder becomes the lab
  // folder. A cancelled dialog changes nothing.
  void BrowseLabFolder();
  // The network of the next start: a lab (false) or real Windows machines over SMB (true).
  void SetSmbNetwork(bool smb);
  bool SmbNetwork() const;
  // The smb network's account ([DOMAIN\]NAME), its password and its machine list (one
  // entry a line, see platform/NetworkList.h).
  void SetSmbUser(std::string_view user);
  void SetSmbPassword(std::string_view password);
  void SetSmbMachines(std::string_view lines);

  // "OK": writes every value, takes over the worker limit, closes. On a write failure
  // shows "Error writing to Registry..." and closes; returns whether the write succeeded.
  // The smb password is written sealed; one that cannot be sealed is not written and
  // counts as a failed write.
  bool Ok();
  // "Cancel": restores the values remembered by Show, then closes.
  void Cancel();
  // Escape or the close box: closes; what is shown stays in force, nothing is stored.
  void Close() { visible_ = false; }

 private:
  void Changed() { okEnabled_ = true; }
  void ApplyResultTabRule();
  void CoupleLiveResults();
  void SetTabs(ResultTabs tabs);

  platform::Registry& registry_;
  base::Dialogs& dialogs_;
  base::SecretProtector* protector_;
  std::function<void(const ResultTabs&)> onResultTabsChanged_;

  Settings values_;
  Settings remembered_;
  bool liveResultsEnabled_ = true;
  ResultTabs tabs_;
  int scanWorkerLimit_ = 1;
  bool okEnabled_ = false;
  bool visible_ = false;
  SettingsTab tab_ = SettingsTab::Settings;
};

}  // namespace app
