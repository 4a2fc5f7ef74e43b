#pragma once
// The connection settings of the live update, section "LiveUpdateSettings" below
// HKEY_CURRENT_USER\Software\Quorvane, and what the live update window does with them.
// Besides the six connection values the section holds "UpdateAddress", the address of the
// version information file: the program has no built-in one. A store written before it
// existed reads with the address empty.
//
// "HttpPassword" is stored sealed when a base::SecretProtector is given; a value that is not
// sealed (an older version stored it as typed) is taken as the password itself, and the
// next "OK" stores it sealed. The password is never written to the log.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace base {
class Dialogs;
class SecretProtector;
}  // namespace base

namespace app {

inline constexpr std::string_view kLiveUpdateSection = "LiveUpdateSettings";
inline constexpr std::string_view kLiveUpdateCaption = "Live Update";

enum class ProxyAccessType { Preconfig, Direct, UseProxy };

// "atPreconfig", "atDirect", "atUseProxy".
std::string_view ProxyAccessTypeName(ProxyAccessType type);
std::optional<ProxyAccessType> ProxyAccessTypeFromName(std::string_view name);

inline constexpr int kDefaultProxyPort = 8080;

struct LiveUpdateSettings {
  std::string HttpUsername;
  std::string HttpPassword;
  app::ProxyAccessType ProxyAccessType = app::ProxyAccessType::Preconfig;
  std::string ProxyByPass = "127.0.0.1;";
  std::string ProxyPort = "8080";
  std::string ProxyServer;
  std::string UpdateAddress;

  friend bool operator==(const LiveUpdateSettings&, const LiveUpdateSettings&) = default;
};

// Reads the seven values with their defaults; an access type other than the three names
// reads as "atPreconfig". False when the store could not be read.
bool ReadLiveUpdateSettings(platform::Registry& registry, LiveUpdateSettings& settings,
                            base::SecretProtector* protector);
// Writes the seven values (the access type as its name). False when a write failed, or when
// the password could not be sealed (it is then not written at all).
bool WriteLiveUpdateSettings(platform::Registry& registry, const LiveUpdateSettings& settings,
                             base::SecretProtector* protector);

// What the update component is given: the port as a number, 8080 when the field is empty
// (or holds no port number).
struct UpdateConnection {
  std::string userName;
  std::string password;
  ProxyAccessType accessType = ProxyAccessType::Preconfig;
  std::string byPass;
  int port = kDefaultProxyPort;
  std::string server;
  std::string updateAddress;  // where the version information file is; empty: none set
};
UpdateConnection ToUpdateConnection(const LiveUpdateSettings& settings);

// The live update window without the window.
class LiveUpdateSettingsEditor {
 public:
  LiveUpdateSettingsEditor(platform::Registry& registry, base::Dialogs& dialogs, base::SecretProtector* protector);

  // Receives the values whenever they are applied to the update component.
  void SetOnApply(std::function<void(const UpdateConnection&)> apply);

  // At start-up: reads the stored values; on failure shows "Unable to read settings from
  // Registry..." (remembered) and returns false.
  bool Load();
  const LiveUpdateSettings& Values() const { return values_; }
  LiveUpdateSettings& Edit() { return values_; }  // the window's fields write here
  bool Visible() const { return visible_; }

  // Applies the current values to the update component (the main window does it after start-up).
  void Apply();
  // Shown: remembers the values for "Cancel".
  void Show();
  // "Default": the default connection values in the fields, nothing written. The update
  // address has no default and stays as it is.
  void Default();
  // "OK": writes, applies, closes. A failed write shows "Error writing to Registry..."
  // (remembered) and still applies. Returns whether the write succeeded.
  bool Ok();
  // "Cancel": restores the remembered values and closes.
  void Cancel();
  // Escape: closes without restoring.
  void Close() { visible_ = false; }

 private:
  platform::Registry& registry_;
  base::Dialogs& dialogs_;
  base::SecretProtector* protector_;
  std::function<void(const UpdateConnection&)> apply_;
  LiveUpdateSettings values_;
  LiveUpdateSettings remembered_;
  bool visible_ = false;
};

}  // namespace app
