#pragma once
// The machines of a network that cannot be browsed, as an administrator lists them: one
// entry a line (or entries separated by ';'), blanks around an entry ignored, '#' to the
// end of the line a comment:
//   DOMAIN\MACHINE            a machine of a domain or workgroup
//   DOMAIN\MACHINE=ADDRESS    the same, reached at that IPv4 address or host name
//   DOMAIN\FIRST-LAST         the machines of an IPv4 address range that have names
//   MACHINE, FIRST-LAST       without a domain: in WORKGROUP
// A range counts from FIRST up to LAST (10.0.0.250-10.0.1.5 crosses into 10.0.1.x).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ipv4Address.h"

namespace platform {

inline constexpr char kListDefaultDomain[] = "WORKGROUP";
// A range larger than this is refused: each of its addresses costs a reverse lookup.
inline constexpr uint32_t kMaxListedRangeSize = 65536;

struct ListedMachine {
  std::string domain;
  std::string name;     // plain, without "\\"
  std::string address;  // empty: the name is resolved
  friend bool operator==(const ListedMachine&, const ListedMachine&) = default;
};

struct ListedRange {
  std::string domain;
  Ipv4Address first;
  Ipv4Address last;
  friend bool operator==(const ListedRange&, const ListedRange&) = default;
};

struct NetworkList {
  std::vector<ListedMachine> machines;  // in the order listed
  std::vector<ListedRange> ranges;
  bool empty() const { return machines.empty() && ranges.empty(); }
};

// The list of `text`, or nullopt with the first wrong entry and why in `problem`.
std::optional<NetworkList> ParseNetworkList(std::string_view text, std::string& problem);

// The domains of the list in the order they first appear, each once (letter case ignored).
std::vector<std::string> ListedDomains(const NetworkList& list);

}  // namespace platform
