#include "discovery/TVozEnumNet.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "base/EErrorMessageException.h"
#include "base/Format.h"
#include "base/Log.h"
#include "discovery/NetworkTexts.h"
#include "registry/RegistryNames.h"

namespace discovery {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const TVozEnumNetEntry* FindEntry(const TVozEnumNetList& list, std::string_view name) {
  const auto it = std::ranges::find_if(list, [&](const TVozEnumNetEntry& e) { return SameText(e.name, name); });
  return it == list.end() ? nullptr : &*it;
}

void Names(const TVozEnumNetList& list, std::vector<std::string>& names) {
  names.clear();
  for (const auto& entry : list) names.push_back(entry.name);
}

}  // namespace

bool NameIsPartOf(std::string_view name, std::string_view text) {
  if (name.empty()) return false;
  // std::search, not std::ranges::search: clang 14 (the fuzz build) cannot compile the latter on string_view.
  const auto found = std::search(text.begin(), text.end(), name.begin(), name.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
  return found != text.end();
}

EnumResult TVozEnumNet::InternalEnumerate(int level, TVozEnumNetList& list, const platform::NetResource* parent) {
  lastError_ = platform::SystemMessage(platform::kErrorSuccess);
  EnumResult result = kEnumNothing;
  platform::EnumHandle handle;
  const platform::WinError opened = netEnum_.OpenEnum(platform::kResourceGlobalNet, platform::kResourceTypeAny,
                                                      platform::kResourceUsageContainer, parent, handle);
  if (opened != platform::kErrorSuccess) {
    lastError_ = EnumErrorText(netEnum_, opened);
    const std::string resource = parent != nullptr ? parent->remoteName : kNoParentResource;
    if (!NameIsPartOf(resource, kNoLogResources))
      base::LogError(base::Format(kOpenEnumFailedLine, lastError_.c_str(), resource.c_str()), kOpenEnumLocation);
    return kEnumNothing;
  }

  try {
    // The batch buffer of the Windows call; entries never outgrow it here, but its
    // allocation is where running out of memory shows.
    std::vector<platform::NetResource> entries;
    entries.reserve(kEnumBatchEntries);
    for (;;) {
      const platform::WinError status = netEnum_.EnumResource(handle, kEnumBatchEntries, entries);
      if (status == platform::kErrorSuccess || status == platform::kErrorMoreData) {
        for (const platform::NetResource& entry : entries) {
          if (NameIsPartOf(entry.remoteName, kSkippedResources)) continue;
          list.push_back({registry::StripUnc(entry.remoteName), nullptr});
          if (maxLevel_ < level) {
            netEnum_.CloseEnum(handle);
            return kEnumStoppedAtLevel;
          }
          if (level == kLevelMachine) {
            ++machineCount_;
            result = kEnumStored;
            continue;
          }
          auto children = std::make_unique<TVozEnumNetList>();
          switch (InternalEnumerate(level + 1, *children, &entry)) {
            case kEnumNothing:
              list.pop_back();  // a provider or domain without machines is not kept
              break;
            case kEnumStored:
              list.back().children = std::move(children);
              result = kEnumStored;
              break;
            case kEnumStoppedAtLevel:
              result = kEnumStored;
              break;
          }
        }
        continue;
      }
      if (status == platform::kErrorNoMoreItems) break;
      lastError_ = EnumErrorText(netEnum_, status);
      base::LogError(base::Format(kEnumErrorLine, kEnumLocation, lastError_.c_str()));
      break;
    }
  } catch (const std::bad_alloc&) {
    lastError_ = platform::SystemMessage(platform::kErrorNotEnoughMemory);
    base::LogError(base::Format(kEnumErrorLine, kEnumLocation, lastError_.c_str()));
  }
  netEnum_.CloseEnum(handle);
  return result;
}

void TVozEnumNet::Enumerate(int maxLevel) {
  Clear();
  maxLevel_ = maxLevel;
  InternalEnumerate(kLevelProvider, providers_, nullptr);
}

void TVozEnumNet::EnumerateProvider(std::string_view provider, int maxLevel) {
  Clear();
  maxLevel_ = maxLevel;
  providers_.push_back({std::string(provider), std::make_unique<TVozEnumNetList>()});
  platform::NetResource resource;
  resource.displayType = platform::kResourceDisplayTypeNetwork;
  resource.usage = platform::kResourceUsageReserved;
  resource.provider = std::string(provider);
  switch (InternalEnumerate(kLevelDomain, *providers_.back().children, &resource)) {
    case kEnumNothing:
      providers_.pop_back();
      break;
    case kEnumStoppedAtLevel:
      providers_.back().children.reset();
      break;
    case kEnumStored:
      break;
  }
}

void TVozEnumNet::EnumerateDomain(std::string_view provider, std::string_view domain) {
  Clear();
  maxLevel_ = kLevelMachine;
  providers_.push_back({std::string(provider), std::make_unique<TVozEnumNetList>()});
  TVozEnumNetList& domains = *providers_.back().children;
  domains.push_back({std::string(domain), std::make_unique<TVozEnumNetList>()});
  platform::NetResource resource;
  resource.displayType = platform::kResourceDisplayTypeDomain;
  resource.usage = platform::kResourceUsageContainer;
  resource.remoteName = std::string(domain);
  resource.provider = std::string(provider);
  switch (InternalEnumerate(kLevelMachine, *domains.back().children, &resource)) {
    case kEnumNothing:
      domains.pop_back();  // the provider stays, with no domains
      break;
    case kEnumStoppedAtLevel:
      domains.back().children.reset();
      break;
    case kEnumStored:
      break;
  }
}

bool TVozEnumNet::GetDomains(std::string_view provider, std::vector<std::string>& names) const {
  if (maxLevel_ == kLevelProvider) return false;
  const TVozEnumNetEntry* entry = FindEntry(providers_, provider);
  if (entry == nullptr) return false;
  if (entry->children) Names(*entry->children, names);
  else names.clear();
  return true;
}

bool TVozEnumNet::GetMachines(std::string_view provider, std::string_view domain,
                              std::vector<std::string>& names) const {
  if (maxLevel_ != kLevelMachine) return false;
  const TVozEnumNetEntry* p = FindEntry(providers_, provider);
  if (p == nullptr || !p->children) return false;
  const TVozEnumNetEntry* d = FindEntry(*p->children, domain);
  if (d == nullptr) return false;
  if (d->children) Names(*d->children, names);
  else names.clear();
  return true;
}

void TVozEnumNet::InitCursor(TVozEnumNetRec& cursor) { cursor = TVozEnumNetRec{}; }

bool TVozEnumNet::TakeMachine(TVozEnumNetRec& cursor, int32_t index) {
  cursor.MachineIndex = index;
  cursor.Machine = (*cursor.MachineList)[static_cast<size_t>(index)].name;
  return true;
}

bool TVozEnumNet::TakeDomain(TVozEnumNetRec& cursor, int32_t index) {
  cursor.DomainIndex = index;
  const TVozEnumNetEntry& domain = (*cursor.DomainList)[static_cast<size_t>(index)];
  cursor.Domain = domain.name;
  cursor.MachineList = domain.children.get();
  cursor.MachineIndex = -1;
  if (cursor.MachineList == nullptr || cursor.MachineList->empty()) return false;
  return TakeMachine(cursor, 0);
}

bool TVozEnumNet::FindFirst(TVozEnumNetRec& cursor) const {
  if (providers_.empty()) return false;
  if (maxLevel_ != kLevelMachine) throw base::EErrorMessageException(kFindFirstNeedsMachineLevel);
  cursor.ProviderIndex = 0;
  cursor.Provider = providers_[0].name;
  cursor.DomainList = providers_[0].children.get();
  if (cursor.DomainList == nullptr || cursor.DomainList->empty()) return false;
  return TakeDomain(cursor, 0);
}

bool TVozEnumNet::FindNext(TVozEnumNetRec& cursor) const {
  if (cursor.MachineList != nullptr && cursor.MachineIndex < static_cast<int32_t>(cursor.MachineList->size()) - 1)
    return TakeMachine(cursor, cursor.MachineIndex + 1);
  if (cursor.DomainList != nullptr && cursor.DomainIndex < static_cast<int32_t>(cursor.DomainList->size()) - 1)
    return TakeDomain(cursor, cursor.DomainIndex + 1);
  if (cursor.ProviderIndex < static_cast<int32_t>(providers_.size()) - 1) {
    cursor.ProviderIndex += 1;
    const TVozEnumNetEntry& provider = providers_[static_cast<size_t>(cursor.ProviderIndex)];
    cursor.Provider = provider.name;
    cursor.DomainList = provider.children.get();
    cursor.DomainIndex = -1;
    if (cursor.DomainList == nullptr || cursor.DomainList->empty()) return false;
    return TakeDomain(cursor, 0);
  }
  return false;
}

void TVozEnumNet::Clear() {
  providers_.clear();
  machineCount_ = 0;
}

}  // namespace discovery
