#include "platform/NetworkList.h"

#include <algorithm>
#include <cctype>

#include "platform/InputFile.h"

namespace platform {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

// Characters Windows refuses in computer and domain names (and the list's own marks).
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  return std::ranges::none_of(name, [](char c) {
    return std::string_view("\\/:*?\"<>|;=#,").find(c) != std::string_view::npos ||
           std::isspace(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) < 0x20;
  });
}

// One entry into `list`; empty text when it was taken, else why not.
std::string TakeEntry(std::string_view entry, NetworkList& list) {
  std::string domain = kListDefaultDomain;
  std::string_view rest = entry;
  if (const size_t slash = entry.find('\\'); slash != std::string_view::npos) {
    domain = std::string(Trimmed(entry.substr(0, slash)));
    rest = Trimmed(entry.substr(slash + 1));
    if (!ValidName(domain)) return "not a domain name";
  }
  if (const size_t dash = rest.find('-'); dash != std::string_view::npos && rest.find('=') == std::string_view::npos) {
    const auto first = ParseIpv4(Trimmed(rest.substr(0, dash)));
    const auto last = ParseIpv4(Trimmed(rest.substr(dash + 1)));
    if (first && last) {
      if (*last < *first) return "the range ends before it starts";
      if (last->value - first->value >= kMaxListedRangeSize) return "the range holds more than 65536 addresses";
      list.ranges.push_back({domain, *first, *last});
      return {};
    }
    if (first || last) return "not a range of two IPv4 addresses";
    // Not two addresses: a machine name with a dash in it.
  }
  std::string_view name = rest;
  std::string address;
  if (const size_t equals = rest.find('='); equals != std::string_view::npos) {
    name = Trimmed(rest.substr(0, equals));
    address = std::string(Trimmed(rest.substr(equals + 1)));
    if (!ValidName(address)) return "not an address";
  }
  if (!ValidName(name)) return "not a machine name";
  list.machines.push_back({domain, std::string(name), address});
  return {};
}

}  // namespace

std::optional<NetworkList> ParseNetworkList(std::string_view text, std::string& problem) {
  problem.clear();
  NetworkList list;
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = line.substr(0, line.find('#'));
    while (!line.empty()) {
      const size_t semicolon = line.find(';');
      const std::string_view entry = Trimmed(line.substr(0, semicolon));
      line = semicolon == std::string_view::npos ? std::string_view{} : line.substr(semicolon + 1);
      if (entry.empty()) continue;
      if (const std::string why = TakeEntry(entry, list); !why.empty()) {
        problem = "line " + std::to_string(lineNumber) + ": '" + ClippedText(entry) + "': " + why;
        return std::nullopt;
      }
    }
  }
  return list;
}

std::vector<std::string> ListedDomains(const NetworkList& list) {
  std::vector<std::string> domains;
  auto add = [&](const std::string& domain) {
    if (std::ranges::none_of(domains, [&](const std::string& d) { return SameText(d, domain); }))
      domains.push_back(domain);
  };
  for (const auto& machine : list.machines) add(machine.domain);
  for (const auto& range : list.ranges) add(range.domain);
  return domains;
}

}  // namespace platform
