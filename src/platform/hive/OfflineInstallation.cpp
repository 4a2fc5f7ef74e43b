#include "platform/hive/OfflineInstallation.h"

#include <cstdio>

#include "platform/MemoryRegistry.h"
#include "platform/RegName.h"
#include "platform/RegValueData.h"
#include "platform/hive/HiveRegistry.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCurrentControlSet = "CurrentControlSet";

// SYSTEM as a running Windows shows it: with CurrentControlSet, the control set that
// Select\Current names, beside the numbered ones.
class ControlSetAlias final : public RegistryKey {
 public:
  ControlSetAlias(RegKey system, RegKey current) : system_(std::move(system)), current_(std::move(current)) {}

  WinError OpenSubKey(std::string_view name, RegKey& out) override {
    if (!RegNameEquals(name, kCurrentControlSet)) return system_->OpenSubKey(name, out);
    out = current_;
    return kErrorSuccess;
  }
  WinError CreateSubKey(std::string_view name, RegKey& out, bool& created) override {
    if (!RegNameEquals(name, kCurrentControlSet)) return system_->CreateSubKey(name, out, created);
    out = current_;
    created = false;
    return kErrorSuccess;
  }
  WinError DeleteSubKey(std::string_view name) override {
    return RegNameEquals(name, kCurrentControlSet) ? kErrorAccessDenied : system_->DeleteSubKey(name);
  }
  // The alias comes after the hive's own subkeys.
  WinError EnumSubKey(uint32_t index, std::string& name) override {
    const WinError error = system_->EnumSubKey(index, name);
    if (error != kErrorNoMoreItems) return error;
    RegKeyInfo info;
    if (const WinError failed = system_->QueryInfo(info)) return failed;
    if (index != info.subKeys) return kErrorNoMoreItems;
    name = kCurrentControlSet;
    return kErrorSuccess;
  }
  WinError EnumValue(uint32_t index, RegValue& value) override { return system_->EnumValue(index, value); }
  WinError QueryInfo(RegKeyInfo& info) override {
    if (const WinError error = system_->QueryInfo(info)) return error;
    ++info.subKeys;
    info.maxSubKeyLen = std::max(info.maxSubKeyLen, static_cast<uint32_t>(std::string_view(kCurrentControlSet).size()));
    return kErrorSuccess;
  }
  WinError QueryValue(std::string_view name, RegValue& value) override { return system_->QueryValue(name, value); }
  WinError SetValue(const RegValue& value) override { return system_->SetValue(value); }
  WinError DeleteValue(std::string_view name) override { return system_->DeleteValue(name); }

 private:
  const RegKey system_;
  const RegKey current_;
};

std::optional<RegValue> ReadValue(const RegKey& root, std::string_view path, std::string_view name) {
  RegKey key;
  RegValue value;
  if (OpenKey(root, path, key) != kErrorSuccess || key->QueryValue(name, value) != kErrorSuccess) return std::nullopt;
  return value;
}

std::string ReadText(const RegKey& root, std::string_view path, std::string_view name) {
  const auto value = ReadValue(root, path, name);
  if (!value || (value->data.type != kRegSz && value->data.type != kRegExpandSz)) return {};
  return RegDataText(value->data.bytes);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) { return RegNameEquals(a, b); }

// A path the installation's registry gives ("C:\Users\ann", "%SystemDrive%\Users\ann",
// "%SystemRoot%\system32\config\systemprofile") as a path below its folder; nullopt for
// one that would lead out of it.
std::optional<fs::path> InstallationPath(std::string text, const std::string& systemRoot) {
  const auto startsWith = [&](std::string_view prefix) {
    return text.size() >= prefix.size() && RegNameEquals(std::string_view(text).substr(0, prefix.size()), prefix);
  };
  if (startsWith("%SystemRoot%")) text = systemRoot + text.substr(12);
  if (startsWith("%SystemDrive%")) text = text.substr(13);
  if (text.size() >= 2 && text[1] == ':') text = text.substr(2);
  fs::path relative;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\\', start), text.size());
    const std::string part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == ".." || part.find('/') != std::string::npos) return std::nullopt;
    relative /= part;
  }
  return relative;
}

HiveRegistry OpenHive(const fs::path& folder, const fs::path& file, const char* what) {
  try {
    return HiveRegistry::Open(file);
  } catch (const HiveError& error) {
    throw OfflineError(folder.string() + ": its " + what + " hive cannot be read: " + error.what());
  }
}

class Installation {
 public:
  explicit Installation(const fs::path& folder) { result_.folder = folder; }

  OfflineInstallation Open() {
    const fs::path& folder = result_.folder;
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw OfflineError(folder.string() + ": no such folder");
    const auto config = FindIgnoringCase(folder, fs::path("Windows") / "System32" / "config");
    const auto systemFile = config ? FindIgnoringCase(*config, "SYSTEM") : std::nullopt;
    const auto softwareFile = config ? FindIgnoringCase(*config, "SOFTWARE") : std::nullopt;
    if (!systemFile || !softwareFile) {
      throw OfflineError(folder.string() + ": not a Windows installation: no Windows\\System32\\config\\" +
                         (systemFile ? "SOFTWARE" : "SYSTEM"));
    }
    const auto system = OpenHive(folder, *systemFile, "SYSTEM");
    const auto software = OpenHive(folder, *softwareFile, "SOFTWARE");

    const auto select = ReadValue(system.Root(), "Select", "Current");
    const auto current = select ? RegDataDword(select->data.bytes) : std::nullopt;
    if (!current || *current == 0 || *current > 999) {
      throw OfflineError(folder.string() + ": its SYSTEM hive has no Select\\Current naming a control set");
    }
    char controlSet[16];
    std::snprintf(controlSet, sizeof controlSet, "ControlSet%03u", *current);
    RegKey currentSet;
    if (OpenKey(system.Root(), controlSet, currentSet) != kErrorSuccess) {
      throw OfflineError(folder.string() + ": its SYSTEM hive has no " + controlSet + ", which Select\\Current names");
    }
    result_.computerName = ReadText(currentSet, "Control\\ComputerName\\ComputerName", "ComputerName");
    if (result_.computerName.empty()) {
      throw OfflineError(folder.string() + ": its SYSTEM hive names no computer (" + controlSet +
                         "\\Control\\ComputerName\\ComputerName)");
    }
    for (const char* name : {"Domain", "NV Domain"}) {
      if (result_.domain.empty()) result_.domain = ReadText(currentSet, "Services\\Tcpip\\Parameters", name);
    }
    if (result_.domain.empty()) result_.domain = "WORKGROUP";

    for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_USERS"}) {
      RegKey key;
      CreateKey(store_.Root(), root, key);
    }
    Mount("HKEY_LOCAL_MACHINE\\SOFTWARE", software.Root());
    Mount("HKEY_LOCAL_MACHINE\\SYSTEM", std::make_shared<ControlSetAlias>(system.Root(), currentSet));
    if (const auto file = FindIgnoringCase(*config, "DEFAULT")) MountUserHive("HKEY_USERS\\.DEFAULT", *file);
    MountProfiles(software.Root());
    result_.registry = store_.Root();
    return std::move(result_);
  }

 private:
  void Mount(const std::string& path, RegKey key) {
    if (store_.Mount(path, key) != kErrorSuccess) {
      throw OfflineError(result_.folder.string() + ": cannot serve " + path);
    }
    result_.mounts.emplace_back(path, std::move(key));
  }

  // A user's hive that cannot be read leaves that user out; the machine is still read.
  bool MountUserHive(const std::string& path, const fs::path& file) {
    try {
      Mount(path, HiveRegistry::Open(file).Root());
      return true;
    } catch (const HiveError&) {
      return false;
    }
  }

  void MountProfiles(const RegKey& software) {
    RegKey list;
    if (OpenKey(software, "Microsoft\\Windows NT\\CurrentVersion\\ProfileList", list) != kErrorSuccess) return;
    std::string systemRoot = ReadText(software, "Microsoft\\Windows NT\\CurrentVersion", "SystemRoot");
    if (systemRoot.empty()) systemRoot = "C:\\Windows";
    std::string sid;
    for (uint32_t i = 0;; ++i) {
      const WinError error = list->EnumSubKey(i, sid);
      if (error == kErrorNoMoreItems) break;
      if (error || !sid.starts_with("S-") || sid.find('\0') != std::string::npos) continue;
      const auto where = InstallationPath(ReadText(list, sid, "ProfileImagePath"), systemRoot);
      const auto profile = where && !where->empty() ? FindIgnoringCase(result_.folder, *where) : std::nullopt;
      const auto user = profile ? FindIgnoringCase(*profile, "NTUSER.DAT") : std::nullopt;
      if (!user || !MountUserHive("HKEY_USERS\\" + sid, *user)) continue;
      result_.profiles.push_back(OfflineProfile{sid, profile->filename().string()});
      for (const auto& classes : {fs::path("AppData") / "Local" / "Microsoft" / "Windows" / "UsrClass.dat",
                                  fs::path("Local Settings") / "Application Data" / "Microsoft" / "Windows" / "UsrClass.dat"}) {
        const auto file = FindIgnoringCase(*profile, classes);
        if (file && MountUserHive("HKEY_USERS\\" + sid + "_Classes", *file)) break;
      }
    }
  }

  OfflineInstallation result_;
  MemoryRegistry store_;
};

}  // namespace

std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const fs::path& relative) {
  fs::path found = folder;
  for (const auto& part : relative) {
    const std::string name = part.string();
    if (name == "." || name == ".." || name.empty()) return std::nullopt;
    std::error_code error;
    if (fs::exists(found / part, error)) {
      found /= part;
      continue;
    }
    std::optional<fs::path> match;
    for (fs::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
      if (SameNameIgnoringCase(it->path().filename().string(), name)) {
        match = it->path();
        break;
      }
    }
    if (!match) return std::nullopt;
    found = *match;
  }
  return found;
}

OfflineInstallation OpenOfflineInstallation(const fs::path& folder) { return Installation(folder).Open(); }

}  // namespace platform
