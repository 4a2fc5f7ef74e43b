#include "platform/NetListings.h"

#include <algorithm>
#include <cstddef>

namespace platform {

EnumHandle NetListings::Open(std::vector<NetResource> entries) {
  return EnumHandle{handles_.Add(Listing{std::make_shared<const std::vector<NetResource>>(std::move(entries)), 0})};
}

WinError NetListings::Next(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries) {
  entries.clear();
  WinError result = kErrorSuccess;
  const bool open = handles_.Modify(handle.value, [&](Listing& listing) {
    const auto& all = *listing.entries;
    if (listing.next >= all.size()) {
      result = kErrorNoMoreItems;
      return;
    }
    const size_t count = std::min<size_t>(std::max<uint32_t>(maxEntries, 1), all.size() - listing.next);
    entries.assign(all.begin() + static_cast<std::ptrdiff_t>(listing.next),
                   all.begin() + static_cast<std::ptrdiff_t>(listing.next + count));
    listing.next += count;
  });
  return open ? result : kErrorInvalidHandle;
}

WinError NetListings::Close(EnumHandle handle) {
  return handles_.Remove(handle.value) ? kErrorSuccess : kErrorInvalidHandle;
}

}  // namespace platform
