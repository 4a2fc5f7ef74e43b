#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LabFixture.h"
#include "base/LastError.h"
#include "platform/NetManagement.h"
#include "winsec/GroupMembership.h"
#include "winsec/SidText.h"

namespace {

using nlohmann::json;

// Counts the name lookups the search makes, passing them on to the lab.
class CountingSecurity : public platform::Security {
 public:
  explicit CountingSecurity(std::shared_ptr<platform::Security> inner) : inner_(std::move(inner)) {}
  std::map<std::string, int> lookups;

  platform::WinError LookupAccountName(std::string_view system, std::string_view account,
                                       platform::AccountLookup& result, platform::CallTimeout timeout) override {
    ++lookups[std::string(account)];
    return inner_->LookupAccountName(system, account, result, timeout);
  }
  platform::WinError LookupAccountSid(std::string_view system, const platform::Sid& sid,
                                      platform::AccountLookup& result, platform::CallTimeout timeout) override {
    return inner_->LookupAccountSid(system, sid, result, timeout);
  }
  platform::WinError QueryPrimaryDomain(std::string_view system, platform::PrimaryDomainInfo& info,
                                        platform::CallTimeout timeout) override {
    return inner_->QueryPrimaryDomain(system, info, timeout);
  }

 private:
  std::shared_ptr<platform::Security> inner_;
};

class GroupMembershipTest : public winsectest::LabFixture {
 protected:
  void SetUp() override {
    LabFixture::SetUp();
    const auto group = [](uint32_t rid, std::vector<std::string> groups = {}) {
      return json{{"rid", rid}, {"kind", "group"}, {"groups", groups}};
    };
    const auto user = [](uint32_t rid, std::vector<std::string> groups) {
      return json{{"rid", rid}, {"groups", groups}};
    };
    json accounts = {
        {"Domain Admins", group(512)},
        {"Domain Users", group(513)},
        // Round in a circle, without an administrator group.
        {"Ring A", group(1201, {"Ring B"})},
        {"Ring B", group(1202, {"Ring C"})},
        {"Ring C", group(1203, {"Ring A", "Domain Users"})},
        // Round in a circle that reaches the administrators at its far end.
        {"Loop A", group(1211, {"Loop B"})},
        {"Loop B", group(1212, {"Loop A", "Domain Admins"})},
        // Two ways to one group.
        {"Left", group(1221, {"Shared"})},
        {"Right", group(1222, {"Shared"})},
        {"Shared", group(1223)},
        {"Alpha", group(1231, {"Domain Admins"})},
        {"Zeta", group(1232)},
        {"ringer", user(1101, {"Ring A", "Domain Users"})},
        {"looper", user(1102, {"Loop A"})},
        {"diamond", user(1103, {"Left", "Right"})},
        {"nested", user(1104, {"Zeta", "Alpha"})},  // the match comes first in sorted order, others follow
        {"admin", user(1105, {"Domain Admins"})},
        {"local admin", user(1106, {"Administrators"})},
        {"plain", user(1107, {"Domain Users", "domain users"})},
    };
    Load({{"local", {{"computer", "ADMIN-WS"}, {"domain", "CORP"}}},
          {"domains", {{"CORP", {{"sid", "S-1-5-21-7-8-9"}, {"dc", "DC01"}, {"accounts", accounts}}}}},
          {"machines", json::array({{{"name", "ADMIN-WS"}, {"domain", "CORP"}},
                                    {{"name", "PC01"}, {"domain", "CORP"}},
                                    {{"name", "BROKEN"}, {"domain", "CORP"}, {"faults", {{"groups", 5}}}}})}});
    counting_ = std::make_shared<CountingSecurity>(lab_.network.security);
    network_ = lab_.network;
    network_.security = counting_;
  }

  std::shared_ptr<CountingSecurity> counting_;
  platform::Network network_;
};

TEST_F(GroupMembershipTest, GroupNamesAreSortedWithoutCaseDuplicates) {
  winsec::GroupNames groups;
  ASSERT_TRUE(winsec::UserGroupNames(*network_.netManagement, "PC01", "CORP\\local admin", groups));
  ASSERT_TRUE(winsec::UserGroupNames(*network_.netManagement, "\\\\PC01", "nested", groups));
  ASSERT_TRUE(winsec::UserGroupNames(*network_.netManagement, "PC01", "plain", groups));
  EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.end()),
            (std::vector<std::string>{"Administrators", "Alpha", "Domain Users", "Zeta"}));
}

TEST_F(GroupMembershipTest, FailedRequestsAreRecorded) {
  struct Case {
    const char* system;
    const char* account;
    platform::WinError code;
  };
  for (const Case& c : {Case{"BROKEN", "admin", platform::kErrorAccessDenied},
                        Case{"PC01", "nobody", platform::kNerrUserNotFound},
                        Case{"GHOST", "admin", platform::kErrorBadNetPath}}) {
    winsec::GroupNames groups = {"kept"};
    base::StoreLastError(0, "");
    EXPECT_FALSE(winsec::UserGroupNames(*network_.netManagement, c.system, c.account, groups)) << c.system;
    EXPECT_EQ(groups, winsec::GroupNames{"kept"});
    EXPECT_EQ(base::LastErrorCode(), c.code) << c.system;
    EXPECT_FALSE(winsec::FindGroupOfKind(network_, c.system, c.account, winsec::kRidKindAdministrators));
  }
}

TEST_F(GroupMembershipTest, AdministratorGroupsFoundDirectlyOrThroughOtherGroups) {
  struct Case {
    const char* account;
    uint32_t kind;
    bool found;
  };
  const Case cases[] = {
      {"admin", winsec::kRidKindAdministrators, true},
      {"CORP\\admin", winsec::kRidKindAdministrators, true},
      {"local admin", winsec::kRidKindAdministrators, true},  // BUILTIN\Administrators, 544
      {"nested", winsec::kRidKindAdministrators, true},
      {"looper", winsec::kRidKindAdministrators, true},
      {"ringer", winsec::kRidKindAdministrators, false},
      {"ringer", winsec::kRidKindUsers, true},
      {"plain", winsec::kRidKindAdministrators, false},
      {"plain", winsec::kRidKindGuests, false},
      {"diamond", winsec::kRidKindAny, true},
      {"nobody", winsec::kRidKindAny, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(winsec::FindGroupOfKind(network_, "PC01", c.account, c.kind), c.found) << c.account << " " << c.kind;
  }
}

TEST_F(GroupMembershipTest, EachGroupIsExaminedOnce) {
  EXPECT_FALSE(winsec::FindGroupOfKind(network_, "PC01", "ringer", winsec::kRidKindAdministrators));
  for (const char* group : {"Ring A", "Ring B", "Ring C", "Domain Users"})
    EXPECT_EQ(counting_->lookups[group], 1) << group;

  counting_->lookups.clear();
  EXPECT_FALSE(winsec::FindGroupOfKind(network_, "PC01", "diamond", winsec::kRidKindAdministrators));
  EXPECT_EQ(counting_->lookups["Shared"], 1);
}

}  // namespace
