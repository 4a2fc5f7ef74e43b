#include "platform/smb/SmbNetEnum.h"

#include <algorithm>
#include <cctype>

#include "platform/smb/SmbLink.h"

namespace platform::smb {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool Wants(uint32_t usage, uint32_t entryUsage) {
  return usage == 0 || (usage & entryUsage & (kResourceUsageConnectable | kResourceUsageContainer)) != 0;
}

NetResource Entry(uint32_t displayType, uint32_t usage, std::string remoteName) {
  NetResource r;
  r.displayType = displayType;
  r.usage = usage;
  r.remoteName = std::move(remoteName);
  r.provider = kMicrosoftWindowsNetwork;
  return r;
}

// A host name as a machine name: up to its first ".", in capitals.
std::string MachineName(std::string_view host) {
  std::string name(host.substr(0, host.find('.')));
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

}  // namespace

SmbNetEnum::SmbNetEnum(NetworkList list, std::shared_ptr<Resolver> resolver, std::shared_ptr<SmbSessions> sessions)
    : list_(std::move(list)), resolver_(std::move(resolver)), sessions_(std::move(sessions)) {}

WinError SmbNetEnum::ListMachines(const std::string& domain, CallTimeout timeout, std::vector<NetResource>& entries) {
  auto add = [&](const std::string& name) {
    const std::string remote = "\\\\" + name;
    if (std::ranges::none_of(entries, [&](const NetResource& e) { return SameText(e.remoteName, remote); }))
      entries.push_back(Entry(kResourceDisplayTypeServer, kResourceUsageContainer, remote));
  };
  for (const ListedMachine& machine : list_.machines) {
    if (SameText(machine.domain, domain)) add(machine.name);
  }
  const std::stop_token stop = sessions_->StopToken();
  for (const ListedRange& range : list_.ranges) {
    if (!SameText(range.domain, domain)) continue;
    for (uint64_t value = range.first.value; value <= range.last.value; ++value) {
      if (stop.stop_requested()) return kErrorCancelled;
      const Ipv4Address address{static_cast<uint32_t>(value)};
      HostEntry host;
      if (resolver_->HostByAddr(address, host, timeout) == kErrorSuccess && !MachineName(host.name).empty())
        add(MachineName(host.name));
    }
  }
  return kErrorSuccess;
}

WinError SmbNetEnum::List(const NetResource* parent, uint32_t usage, CallTimeout timeout,
                          std::vector<NetResource>& entries) {
  if (parent == nullptr) {
    if (Wants(usage, kResourceUsageContainer))
      entries.push_back(Entry(kResourceDisplayTypeNetwork, kResourceUsageContainer | kResourceUsageReserved,
                              kMicrosoftWindowsNetwork));
    return kErrorSuccess;
  }
  const std::string& remote = parent->remoteName;
  if (remote.starts_with("\\\\")) {
    // A machine holds shares only, which are not containers.
    return usage == kResourceUsageContainer ? kErrorSuccess : kErrorNotSupported;
  }
  const std::string& provider = !parent->provider.empty() ? parent->provider : remote;
  if (!SameText(provider, kMicrosoftWindowsNetwork)) return kErrorNoNetwork;
  if (!Wants(usage, kResourceUsageContainer)) return kErrorSuccess;
  const bool domainLevel =
      parent->displayType == kResourceDisplayTypeDomain || (!remote.empty() && !SameText(remote, provider));
  const std::vector<std::string> domains = ListedDomains(list_);
  if (!domainLevel) {
    for (const std::string& domain : domains)
      entries.push_back(Entry(kResourceDisplayTypeDomain, kResourceUsageContainer, domain));
    return kErrorSuccess;
  }
  const auto domain = std::ranges::find_if(domains, [&](const std::string& d) { return SameText(d, remote); });
  if (domain == domains.end()) return kErrorBadNetName;
  return ListMachines(*domain, timeout, entries);
}

WinError SmbNetEnum::OpenEnum(uint32_t scope, uint32_t /*type*/, uint32_t usage, const NetResource* parent,
                              EnumHandle& handle, CallTimeout timeout) {
  handle = EnumHandle{};
  std::vector<NetResource> entries;
  if (scope == kResourceGlobalNet) {
    if (const WinError error = List(parent, usage, timeout, entries)) return error;
  } else if (scope != kResourceConnected) {
    return kErrorInvalidParameter;
  }
  handle = listings_.Open(std::move(entries));
  return kErrorSuccess;
}

WinError SmbNetEnum::EnumResource(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries) {
  return listings_.Next(handle, maxEntries, entries);
}

WinError SmbNetEnum::CloseEnum(EnumHandle handle) { return listings_.Close(handle); }

WinError SmbNetEnum::GetLastError(ExtendedNetError& error) {
  error = ExtendedNetError{};
  return kErrorSuccess;
}

WinError SmbNetEnum::GetProviderName(uint32_t netType, std::string& name) {
  name.clear();
  if (netType != kWnncNetLanman) return kErrorNoNetwork;
  name = kMicrosoftWindowsNetwork;
  return kErrorSuccess;
}

}  // namespace platform::smb
