#include "app/LiveUpdateSettings.h"

#include "app/RegIniStore.h"
#include "base/AppTexts.h"
#include "base/Dialogs.h"
#include "base/SecretProtector.h"

namespace app {

namespace {

constexpr std::string_view kUnableToRead =
    "Unable to read settings from Registry\rHKEY_CURRENT_USER\\Software\\Quorvane\\LiveUpdateSettings\r";
constexpr std::string_view kUnableToReadTitle = "Unable To Read Settings From Registry";
constexpr std::string_view kErrorWriting =
    "Error writing to Registry\r\rHKEY_CURRENT_USER\\Software\\Quorvane\\LiveUpdateSettings\r";
constexpr std::string_view kErrorWritingTitle = "Error Writing To Registry";

}  // namespace

std::string_view ProxyAccessTypeName(ProxyAccessType type) {
  switch (type) {
    case ProxyAccessType::Preconfig:
      return "atPreconfig";
    case ProxyAccessType::Direct:
      return "atDirect";
    case ProxyAccessType::UseProxy:
      return "atUseProxy";
  }
  return "atPreconfig";
}

std::optional<ProxyAccessType> ProxyAccessTypeFromName(std::string_view name) {
  for (ProxyAccessType type : {ProxyAccessType::Preconfig, ProxyAccessType::Direct, ProxyAccessType::UseProxy})
    if (name == ProxyAccessTypeName(type)) return type;
  return std::nullopt;
}

bool ReadLiveUpdateSettings(platform::Registry& registry, LiveUpdateSettings& settings,
                            base::SecretProtector* protector) {
  const LiveUpdateSettings defaults;
  RegIniStore store(registry, std::string(base::kRegIniPath));
  const std::string_view s = kLiveUpdateSection;
  settings.HttpUsername = store.ReadString(s, "HttpUsername", defaults.HttpUsername);
  std::string password = store.ReadString(s, "HttpPassword", defaults.HttpPassword);
  // A value that is not sealed was stored as typed by an older version. A sealed one that
  // does not open (the user's key is gone) reads as empty: the user types it again.
  if (protector && protector->IsSealed(password)) password = protector->Open(password).value_or("");
  settings.HttpPassword = std::move(password);
  const std::string type = store.ReadString(s, "ProxyAccessType", ProxyAccessTypeName(defaults.ProxyAccessType));
  settings.ProxyAccessType = ProxyAccessTypeFromName(type).value_or(ProxyAccessType::Preconfig);
  settings.ProxyByPass = store.ReadString(s, "ProxyByPass", defaults.ProxyByPass);
  settings.ProxyPort = store.ReadString(s, "ProxyPort", defaults.ProxyPort);
  settings.ProxyServer = store.ReadString(s, "ProxyServer", defaults.ProxyServer);
  settings.UpdateAddress = store.ReadString(s, "UpdateAddress", defaults.UpdateAddress);
  return store.Error() == platform::kErrorSuccess;
}

bool WriteLiveUpdateSettings(platform::Registry& registry, const LiveUpdateSettings& settings,
                             base::SecretProtector* protector) {
  RegIniStore store(registry, std::string(base::kRegIniPath));
  const std::string_view s = kLiveUpdateSection;
  std::optional<std::string> password = settings.HttpPassword;
  if (protector && !settings.HttpPassword.empty()) password = protector->Seal(settings.HttpPassword);
  // Without a sealed form the password is not stored in the clear: the write fails.
  return store.WriteString(s, "HttpUsername", settings.HttpUsername) && password &&
         store.WriteString(s, "HttpPassword", *password) &&
         store.WriteString(s, "ProxyAccessType", ProxyAccessTypeName(settings.ProxyAccessType)) &&
         store.WriteString(s, "ProxyByPass", settings.ProxyByPass) &&
         store.WriteString(s, "ProxyPort", settings.ProxyPort) &&
         store.WriteString(s, "ProxyServer", settings.ProxyServer) &&
         store.WriteString(s, "UpdateAddress", settings.UpdateAddress);
}

UpdateConnection ToUpdateConnection(const LiveUpdateSettings& settings) {
  UpdateConnection c;
  c.userName = settings.HttpUsername;
  c.password = settings.HttpPassword;
  c.accessType = settings.ProxyAccessType;
  c.byPass = settings.ProxyByPass;
  int32_t port = 0;
  c.port = (ParseDecimalInt(settings.ProxyPort, port) && port > 0 && port <= 65535) ? port : kDefaultProxyPort;
  c.server = settings.ProxyServer;
  c.updateAddress = settings.UpdateAddress;
  return c;
}

LiveUpdateSettingsEditor::LiveUpdateSettingsEditor(platform::Registry& registry, base::Dialogs& dialogs,
                                                   base::SecretProtector* protector)
    : registry_(registry), dialogs_(dialogs), protector_(protector) {}

void LiveUpdateSettingsEditor::SetOnApply(std::function<void(const UpdateConnection&)> apply) {
  apply_ = std::move(apply);
}

bool LiveUpdateSettingsEditor::Load() {
  values_.ProxyAccessType = ProxyAccessType::Preconfig;
  if (ReadLiveUpdateSettings(registry_, values_, protector_)) return true;
  dialogs_.ShowCustomMessage(kUnableToRead, kUnableToReadTitle, base::CustomIcon::Error, 3, true);
  visible_ = false;
  return false;
}

void LiveUpdateSettingsEditor::Apply() {
  if (apply_) apply_(ToUpdateConnection(values_));
}

void LiveUpdateSettingsEditor::Show() {
  remembered_ = values_;
  visible_ = true;
}

void LiveUpdateSettingsEditor::Default() {
  LiveUpdateSettings defaults;
  defaults.UpdateAddress = std::move(values_.UpdateAddress);
  values_ = std::move(defaults);
}

bool LiveUpdateSettingsEditor::Ok() {
  const bool written = WriteLiveUpdateSettings(registry_, values_, protector_);
  if (!written) dialogs_.ShowCustomMessage(kErrorWriting, kErrorWritingTitle, base::CustomIcon::Error, 4, true);
  Apply();
  visible_ = false;
  return written;
}

void LiveUpdateSettingsEditor::Cancel() {
  values_ = remembered_;
  visible_ = false;
}

}  // namespace app
