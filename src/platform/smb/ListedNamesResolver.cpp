#include "platform/smb/ListedNamesResolver.h"

#include <algorithm>
#include <cctype>

#include "platform/smb/ThisComputer.h"

namespace platform::smb {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

ListedNamesResolver::ListedNamesResolver(std::map<std::string, std::string> addresses, std::shared_ptr<Resolver> system)
    : addresses_(std::move(addresses)), system_(std::move(system)) {}

WinError ListedNamesResolver::HostByName(std::string_view name, HostEntry& entry, CallTimeout timeout) {
  const std::string_view plain = PlainMachine(name);
  for (const auto& [listed, address] : addresses_) {
    if (!SameText(listed, plain)) continue;
    if (const auto dotted = ParseIpv4(address)) {
      entry = HostEntry{listed, {*dotted}};
      return kErrorSuccess;
    }
    return system_->HostByName(address, entry, timeout);
  }
  return system_->HostByName(name, entry, timeout);
}

WinError ListedNamesResolver::HostByAddr(Ipv4Address address, HostEntry& entry, CallTimeout timeout) {
  for (const auto& [listed, text] : addresses_) {
    if (ParseIpv4(text) != address) continue;
    entry = HostEntry{listed, {address}};
    std::ranges::transform(entry.name, entry.name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return kErrorSuccess;
  }
  return system_->HostByAddr(address, entry, timeout);
}

}  // namespace platform::smb
