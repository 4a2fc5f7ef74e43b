#include "winsec/GroupMembership.h"

#include <vector>

#include "base/LastError.h"
#include "platform/NetManagement.h"
#include "platform/Registry.h"
#include "platform/Security.h"
#include "registry/RegistryVOZ.h"
#include "winsec/AccountLookup.h"
#include "winsec/SidText.h"

namespace winsec {

namespace {

// The names that came, also when the server said more are waiting.
bool AddAnswer(platform::WinError error, const std::vector<std::string>& names, GroupNames& groups) {
  if (error != 0 && error != platform::kErrorMoreData) {
    base::RecordError(error);
    return false;
  }
  groups.insert(names.begin(), names.end());
  return true;
}

class GroupSearch {
 public:
  GroupSearch(const platform::Network& network, std::string_view system, uint32_t kind,
              platform::CallTimeout timeout)
      : network_(network),
        localComputer_(network.registry->ComputerName()),
        system_(system),
        kind_(kind),
        timeout_(timeout) {}

  bool Find(std::string_view account) {
    GroupNames groups;
    UserGroupNames(*network_.netManagement, system_, account, groups, timeout_);
    for (const std::string& group : groups) {
      if (!examined_.insert(group).second) continue;
      platform::Sid sid;
      std::string domain;
      if (FindAccountSid(*network_.security, localComputer_, system_, group, kGroupAccounts, sid, domain,
                         timeout_) &&
          SidIsOfKind(sid, kind_))
        return true;
      if (Find(group)) return true;
    }
    return false;
  }

 private:
  const platform::Network& network_;
  const std::string localComputer_;
  const std::string_view system_;
  const uint32_t kind_;
  const platform::CallTimeout timeout_;
  GroupNames examined_;
};

}  // namespace

bool UserGroupNames(platform::NetManagement& netManagement, std::string_view system, std::string_view account,
                    GroupNames& groups, platform::CallTimeout timeout) {
  const std::string server = registry::MachineToUnc(system);
  std::vector<std::string> local;
  const bool localOk =
      AddAnswer(netManagement.UserGetLocalGroups(server, account, 0, local, timeout), local, groups);
  std::vector<std::string> global;
  const bool globalOk = AddAnswer(netManagement.UserGetGroups(server, account, global, timeout), global, groups);
  return localOk && globalOk;
}

bool FindGroupOfKind(const platform::Network& network, std::string_view system, std::string_view account,
                     uint32_t kind, platform::CallTimeout timeout) {
  return GroupSearch(network, system, kind, timeout).Find(account);
}

}  // namespace winsec
