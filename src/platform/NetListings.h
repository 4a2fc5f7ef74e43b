#pragma once
// The open enumerations of a NetEnum backend: each handle holds the children listed when it
// was opened, handed out a batch at a time (WNetEnumResource) until none are left.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/HandleTable.h"
#include "platform/NetEnum.h"
#include "platform/WinError.h"

namespace platform {

class NetListings {
 public:
  EnumHandle Open(std::vector<NetResource> entries);
  // Up to `maxEntries` (at least one) further entries; 259 once none are left, 6 for a
  // handle that is not open.
  WinError Next(EnumHandle handle, uint32_t maxEntries, std::vector<NetResource>& entries);
  WinError Close(EnumHandle handle);

 private:
  struct Listing {
    std::shared_ptr<const std::vector<NetResource>> entries;
    size_t next = 0;
  };
  HandleTable<Listing> handles_;
};

}  // namespace platform
