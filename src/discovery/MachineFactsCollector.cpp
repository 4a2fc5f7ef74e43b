#include "discovery/MachineFactsCollector.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "base/Format.h"
#include "base/LastError.h"
#include "base/LastErrorRecord.h"
#include "discovery/HostAddress.h"
#include "platform/NetManagement.h"
#include "platform/Wmi.h"
#include "registry/RegistryVOZ.h"
#include "winsec/AccountLookup.h"
#include "winsec/SidText.h"

namespace discovery {
namespace {

// The Windows day of 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr uint64_t kBytesPerMegabyte = 1048576;
constexpr char kProductIdValue[] = "ProductId";
constexpr char kCsdVersionValue[] = "CSDVersion";
constexpr char kInstallDateValue[] = "InstallDate";
constexpr char kCurrentBuildNumberValue[] = "CurrentBuildNumber";
constexpr char kIdentifierValue[] = "Identifier";
constexpr char kProcessorNameValue[] = "ProcessorNameString";
constexpr char kVendorValue[] = "VendorIdentifier";
constexpr char kFeatureSetValue[] = "FeatureSet";
constexpr char kMhzValue[] = "~MHz";
constexpr char kUpdateStatusValue[] = "Update Status";
constexpr char kDisplayNameValue[] = "DisplayName";
constexpr char kDisplayVersionValue[] = "DisplayVersion";

std::string Trim(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A whole number, or 0 for any other text.
int32_t ToInt(std::string_view text) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Records a failure text of the collectors' own and gives it back.
std::string Recorded(std::string text) {
  base::RecordErrorText(text, false, base::kErrorOwnText);
  return text;
}

// A registry reader on the connected root, or on none.
class RootReader {
 public:
  RootReader(const registry::RegistryContext& context, platform::HKey root)
      : reader_(context.registry(), platform::kKeyRead) {
    reader_.SetRootKey(root);
  }
  registry::TRegistry& operator*() { return reader_; }
  registry::TRegistry* operator->() { return &reader_; }

 private:
  registry::TRegistry reader_;
};

std::string ReadDescription(const CollectorServices& services, platform::HKey localMachine) {
  if (!localMachine) return {};
  RootReader reader(services.registry, localMachine);
  if (!reader->OpenKeyReadOnly(kLanmanServerParametersKey) || !reader->ValueExists(kServerCommentValue)) return {};
  return reader->ReadString(kServerCommentValue);
}

std::string InstalledApplications(const CollectorServices& services, platform::HKey localMachine) {
  if (!localMachine) return {};
  RootReader reader(services.registry, localMachine);
  if (!reader->OpenKeyReadOnly(kUninstallKey)) return {};
  const std::vector<std::string> subKeys = reader->GetKeyNames();
  reader->CloseKey();
  std::string lines;
  for (const std::string& subKey : subKeys) {
    if (!reader->OpenKeyReadOnly(base::Format("%s\\%s", kUninstallKey, subKey.c_str()))) continue;
    std::string line = Trim(reader->ReadString(kDisplayNameValue));
    if (!line.empty()) {
      if (reader->ValueExists(kDisplayVersionValue)) line += " (" + reader->ReadString(kDisplayVersionValue) + ")";
      lines += line + "\r\n";
    }
    reader->CloseKey();
  }
  return lines;
}

// The text of a WMI property, or the failure's text.
std::string WmiText(const CollectorServices& services, std::string_view machine, std::string_view query,
                    std::string_view property) {
  const WmiAnswer answer = WmiFirstObject(services, machine, query);
  if (!answer.object) return answer.failure;
  const auto it = answer.object->find(property);
  return it == answer.object->end() ? std::string() : it->second;
}

std::string ComputerProductName(const CollectorServices& services, std::string_view machine) {
  const WmiAnswer answer = WmiFirstObject(services, machine, kWmiProductQuery);
  if (!answer.object) return answer.failure;
  auto property = [&](std::string_view name) {
    const auto it = answer.object->find(name);
    return it == answer.object->end() ? std::string() : it->second;
  };
  std::string text = Trim(property("Vendor"));
  if (!text.empty()) text += ' ';
  return text + property("Name");
}

std::optional<int32_t> PhysicalMemory(const CollectorServices& services, std::string_view machine, bool useWmi) {
  int32_t value = 0;
  if (useWmi) {
    const WmiAnswer answer = WmiFirstObject(services, machine, kWmiComputerSystemQuery);
    if (answer.object) {
      const auto it = answer.object->find("TotalPhysicalMemory");
      uint64_t bytes = 0;
      if (it != answer.object->end()) {
        const std::string& text = it->second;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bytes);
        if (ec != std::errc() || end != text.data() + text.size()) bytes = 0;
      }
      value = PhysicalMemoryKilobytes(bytes);
    }
  } else {
    int megabytes = 0;
    if (registry::PhysicalMemoryMB(services.registry, machine, megabytes)) value = megabytes;
  }
  if (value == 0) return std::nullopt;
  return value;
}

// Runs one collector; a registry value it cannot read leaves its fact empty and the
// reason in the last-error record, and the next collector runs.
template <typename F>
void Collect(F&& collector) {
  try {
    collector();
  } catch (const registry::ERegistryException& e) {
    base::RecordErrorText(e.what());
  }
}

}  // namespace

CollectorServices MakeCollectorServices(const platform::Network& network) {
  return {registry::RegistryContext(network), network.resolver, network.netManagement, network.wmi,
          NetMessageLibrary::Load(), network.icmp};
}

int RoundMegahertz(int mhz) {
  const int r = mhz % 100;
  const int h = mhz - r;
  if (r < 14) return h;
  if (r <= 38) return h + 25;
  if (r <= 63) return h + 50;
  if (r <= 88) return h + 75;
  return h + 100;
}

int32_t PhysicalMemoryKilobytes(uint64_t bytes) {
  const uint64_t rounded = (bytes + kBytesPerMegabyte - 1) / kBytesPerMegabyte * kBytesPerMegabyte;
  return static_cast<int32_t>(std::min<uint64_t>(rounded / 1024, INT32_MAX));
}

std::string CommaText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ',';
    if (name.find_first_of(" ,\"") == std::string::npos) {
      text += name;
      continue;
    }
    text += '"';
    for (const char c : name) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

WmiAnswer WmiFirstObject(const CollectorServices& services, std::string_view machine, std::string_view query) {
  WmiAnswer answer;
  if (!services.wmi) {
    answer.failure = Recorded(kWmiNotAvailable);
    return answer;
  }
  const std::string server = registry::StripUnc(machine);
  platform::WmiService service;
  std::string message;
  if (services.wmi->Connect(server, "", "", service, message, services.registry.callTimeout()) !=
      platform::kErrorSuccess) {
    answer.failure = Recorded(message.empty() ? std::string(kWmiNotAvailable) : "<WMI " + message + ">");
    return answer;
  }
  const platform::WinError code = services.wmi->FirstObject(service, query, answer.object, message);
  services.wmi->Close(service);
  if (code != platform::kErrorSuccess) {
    answer.object.reset();
    answer.failure = Recorded(message.empty() ? std::string(kWmiNotAvailable) : "<WMI " + message + ">");
  } else if (!answer.object) {
    answer.failure = Recorded(kWmiItemNotAvailable);
  }
  return answer;
}

std::optional<base::DateTime> RemoteTimeOfDay(const CollectorServices& services, std::string_view machine) {
  platform::TimeOfDayInfo info;
  const platform::WinError code =
      RequireNetApi(services.netApi).RemoteTOD(registry::MachineToUnc(machine), info, services.registry.callTimeout());
  if (code != platform::kErrorSuccess) {
    Recorded(NetErrorText(code, services.netMessages.get()));
    return std::nullopt;
  }
  base::CivilTime civil;
  civil.year = static_cast<int>(info.year);
  civil.month = static_cast<int>(info.month);
  civil.day = static_cast<int>(info.day);
  civil.hour = static_cast<int>(info.hours);
  civil.minute = static_cast<int>(info.mins);
  civil.second = static_cast<int>(info.secs);
  civil.millisecond = static_cast<int>(info.hunds) * 10;
  base::DateTime moment = base::MakeDateTime(civil);
  if (info.timezone != -1) moment.days -= info.timezone / 1440.0;
  return moment;
}

std::optional<std::string> MacAddressOf(const CollectorServices& services, std::string_view machine, bool formatted) {
  std::vector<platform::WkstaTransport> transports;
  const platform::WinError code = RequireNetApi(services.netApi)
                                      .WkstaTransportEnum(registry::MachineToUnc(machine), transports,
                                                          services.registry.callTimeout());
  if (code != platform::kErrorSuccess && code != platform::kErrorMoreData) {
    Recorded(NetErrorText(code, services.netMessages.get()));
    return std::nullopt;
  }
  std::optional<std::string> chosen;
  for (const platform::WkstaTransport& t : transports) {
    const size_t underscore = t.name.rfind('_');
    const std::string namePart = underscore == std::string::npos ? std::string() : t.name.substr(underscore + 1);
    const std::string raw = t.address.substr(0, 12);
    std::string pairs;
    for (size_t i = 0; i < raw.size(); i += 2) {
      if (i > 0) pairs += '-';
      pairs += raw.substr(i, 2);
    }
    if (!chosen && !namePart.empty() && t.qualityOfService == kMacTransportQos) chosen = formatted ? pairs : raw;
  }
  if (transports.size() < 2 || !chosen) {
    base::RecordError(base::kErrorMacAddressNotFound);
    return std::nullopt;
  }
  return chosen;
}

std::vector<std::string> ProcessorInfo(const CollectorServices& services, std::string_view machine) {
  platform::HKey root{};
  const platform::WinError code =
      registry::ConnectRegistryRaw(services.registry, machine, platform::kHkeyLocalMachine, root);
  if (code != platform::kErrorSuccess) {
    base::RecordError(code);
    return {};
  }
  std::vector<std::string> descriptions;
  {
    registry::TRegistry list(services.registry.registry(), platform::kKeyRead);
    list.SetRootKey(root);
    registry::TRegistry cpu(services.registry.registry(), platform::kKeyRead);
    cpu.SetRootKey(root);
    if (list.OpenKeyReadOnly(kCentralProcessorKey)) {
      for (const std::string& subKey : list.GetKeyNames()) {
        if (!cpu.OpenKeyReadOnly(base::Format("\\%s\\%s", kCentralProcessorKey, subKey.c_str()))) {
          descriptions.clear();
          break;
        }
        auto text = [&](const char* name) { return cpu.ValueExists(name) ? Trim(cpu.ReadString(name)) : std::string(); };
        auto number = [&](const char* name) { return cpu.ValueExists(name) ? cpu.ReadInteger(name) : 0; };
        const std::string identifier = text(kIdentifierValue);
        const std::string name = text(kProcessorNameValue);
        const std::string vendor = text(kVendorValue);
        number(kFeatureSetValue);
        const int mhz = number(kMhzValue);
        number(kUpdateStatusValue);
        descriptions.push_back(
            base::Format(kProcessorDescription, RoundMegahertz(mhz), name.c_str(), vendor.c_str(), identifier.c_str()));
      }
    }
  }
  if (root != platform::kHkeyLocalMachine) services.registry.registry().CloseKey(root);
  return descriptions;
}

std::vector<std::string> CurrentUserNames(const CollectorServices& services, std::string_view machine,
                                          bool withDomain, std::string_view excluded) {
  std::vector<std::string> names;
  std::vector<std::string> sids;
  if (!registry::LoadedUserProfiles(services.registry, machine, sids)) return names;
  platform::Security* security = services.registry.security();
  if (security == nullptr) return names;
  const std::string excludedList = "," + Upper(excluded) + ",";
  for (const std::string& sidText : sids) {
    platform::Sid sid;
    if (!winsec::SidFromText(sidText, sid)) continue;
    std::string name;
    std::string domain;
    if (!winsec::AccountOfSid(*security, machine, sid, name, domain, services.registry.callTimeout()) || name.empty())
      continue;
    if (!excluded.empty() && excludedList.find("," + Upper(name) + ",") != std::string::npos) continue;
    names.push_back(withDomain ? domain + "\\" + name : name);
  }
  return names;
}

MachineFacts CollectMachineFacts(const CollectorServices& services, const CollectionContext& context,
                                 base::DateTime today) {
  MachineFacts facts;
  const uint32_t o = context.options;
  const bool reachable = (o & dc::kUnreachable) == 0;
  const bool useWmi = (o & dc::kUseWMI) != 0;
  const std::string& machine = context.uncName;
  registry::TVozRegistry* reader = context.reader;
  auto wants = [&](uint32_t bit) { return (o & bit) != 0 && reachable; };
  auto stage = [&](int number) {
    if (services.stage) services.stage(number, machine);
  };

  if ((o & dc::kDescription) != 0) {
    facts.Description = std::string();
    Collect([&] { facts.Description = ReadDescription(services, context.localMachine); });
  }
  if (wants(dc::kIPAddress)) {
    stage(kStageExtraInformation);
    std::string address;
    if (ResolveHostAddress(*services.resolver, machine, address)) facts.IPAddress = address;
  }
  if (wants(dc::kTimeOfDay)) facts.TimeOfDay = RemoteTimeOfDay(services, machine);
  if (reader != nullptr && reachable) {
    if (wants(dc::kProductID)) Collect([&] { facts.ProductID = reader->ReadString(kProductIdValue); });
    if (wants(dc::kOSVersion)) Collect([&] { facts.OSVersion = reader->ReadString(registry::kCurrentVersionValue); });
    if (wants(dc::kServicePack))
      Collect([&] {
        if (reader->ValueExists(kCsdVersionValue)) facts.ServicePack = reader->ReadString(kCsdVersionValue);
      });
    if (wants(dc::kInstallDate))
      Collect([&] {
        if (!reader->ValueExists(kInstallDateValue))
          throw registry::ERegistryException(base::Format(registry::kFailedToGetData, kInstallDateValue));
        const auto seconds = static_cast<uint32_t>(reader->ReadInteger(kInstallDateValue));
        facts.InstallDate = base::DateTime{kUnixEpochDays + seconds / kSecondsPerDay};
      });
    if (wants(dc::kBuildNumber))
      Collect([&] {
        const int32_t build = ToInt(reader->ReadString(kCurrentBuildNumberValue));
        if (build != 0) facts.BuildNumber = build;
      });
  }
  if (wants(dc::kOSType)) {
    std::string kind;
    if (registry::MachineKind(services.registry, machine, kind)) facts.OSType = kind;
  }
  if (wants(dc::kBIOSSerialNumber)) {
    stage(kStageWmi);
    facts.BIOSSerialNumber = WmiText(services, machine, kWmiBiosQuery, "SerialNumber");
  }
  if (wants(dc::kMonitorType)) facts.MonitorType = WmiText(services, machine, kWmiMonitorQuery, "MonitorType");
  if (wants(dc::kPhysicalMemory)) facts.PhysicalMemory = PhysicalMemory(services, machine, useWmi);
  if (wants(dc::kMACAddress)) {
    if (useWmi) facts.MACAddress = WmiText(services, machine, kWmiNetworkAdapterQuery, "MACAddress");
    else facts.MACAddress = MacAddressOf(services, machine, true).value_or("");
  }
  if (wants(dc::kComputerSystemProductName)) facts.ComputerSystemProductName = ComputerProductName(services, machine);
  if (wants(dc::kProcessor))
    Collect([&] {
      const std::vector<std::string> processors = ProcessorInfo(services, machine);
      if (!processors.empty()) facts.Processor = processors.back();
    });
  if (wants(dc::kCurrentUsers)) facts.CurrentUsers = CommaText(CurrentUserNames(services, machine, false, kServiceAccounts));
  if (wants(dc::kInstalledApps)) {
    stage(kStageInstalledApps);
    Collect([&] { facts.InstalledApps = InstalledApplications(services, context.localMachine); });
  }
  facts.ScanDate = today;
  return facts;
}

}  // namespace discovery
