#pragma once
// A network browser for the enumerator's tests: children listed by their parent's name
// (empty: the network root), failures chosen per parent.
#include <map>
#include <string>
#include <vector>

#include "platform/NetEnum.h"

namespace discoverytest {

class FakeNetEnum : public platform::NetEnum {
 public:
  // `parent` is "" for the root, else the parent entry's remote name.
  void Add(const std::string& parent, const std::string& remoteName) {
    platform::NetResource r;
    r.remoteName = remoteName;
    r.provider = parent.empty() ? remoteName : parent;
    children[parent].push_back(r);
  }
  std::map<std::string, std::vector<platform::NetResource>> children;
  std::map<std::string, platform::WinError> openErrors;  // by parent name
  std::map<std::string, platform::WinError> enumErrors;  // after the first batch, by parent name
  platform::ExtendedNetError extended{};
  std::string providerName = "Microsoft Windows Network";
  platform::WinError providerNameError = 0;
  int open = 0;  // enumerations open now

  platform::WinError OpenEnum(uint32_t, uint32_t, uint32_t, const platform::NetResource* parent,
                              platform::EnumHandle& handle, platform::CallTimeout) override {
    const std::string name = parent == nullptr ? "" : parent->remoteName.empty() ? parent->provider : parent->remoteName;
    if (const auto it = openErrors.find(name); it != openErrors.end()) return it->second;
    listings_.push_back({name, 0});
    handle.value = listings_.size();
    ++open;
    return 0;
  }
  platform::WinError EnumResource(platform::EnumHandle handle, uint32_t maxEntries,
                                  std::vector<platform::NetResource>& entries) override {
    Listing& l = listings_.at(handle.value - 1);
    entries.clear();
    const auto& all = children[l.name];
    if (l.next > 0 && enumErrors.contains(l.name)) return enumErrors[l.name];
    if (l.next >= all.size()) return platform::kErrorNoMoreItems;
    // Two at a time, so that containers are read in several batches.
    for (uint32_t i = 0; i < std::min<uint32_t>(maxEntries, 2) && l.next < all.size(); ++i) entries.push_back(all[l.next++]);
    return 0;
  }
  platform::WinError CloseEnum(platform::EnumHandle) override {
    --open;
    return 0;
  }
  platform::WinError GetLastError(platform::ExtendedNetError& error) override {
    if (extended.code == 0) return 1;
    error = extended;
    return 0;
  }
  platform::WinError GetProviderName(uint32_t, std::string& name) override {
    name = providerName;
    return providerNameError;
  }

 private:
  struct Listing {
    std::string name;
    size_t next;
  };
  std::vector<Listing> listings_;
};

}  // namespace discoverytest
