#include <string>

#include "LabFixture.h"
#include "base/LastError.h"
#include "winsec/DomainRole.h"

namespace {

using nlohmann::json;

class DomainRoleTest : public winsectest::LabFixture {
 protected:
  void LoadWithLocalIn(const char* localDomain) {
    Load({{"local", {{"computer", "ADMIN-WS"}, {"domain", localDomain}}},
          {"domains",
           {{"CORP", {{"sid", "S-1-5-21-1-2-3"}, {"dc", "DC01"}}},
            {"NODC", {{"sid", "S-1-5-21-4-5-6"}}},
            {"WORKGROUP", json::object()},
            {"SOLO", json::object()}}},
          {"machines", json::array({{{"name", "ADMIN-WS"}, {"domain", localDomain}},
                                    {{"name", "PC01"}, {"domain", "CORP"}},
                                    {{"name", "OUTSIDER"}, {"domain", "CORP"}, {"domain_member", false}},
                                    {{"name", "LONER"}, {"domain", "WORKGROUP"}},
                                    {{"name", "SOLO"}, {"domain", "SOLO"}},
                                    {{"name", "BROKEN"}, {"domain", "CORP"}, {"faults", {{"lsa", 5}}}}})}});
  }
  platform::Security& security() const { return *net().security; }
};

TEST_F(DomainRoleTest, RoleFollowsTheDomainSidAndName) {
  LoadWithLocalIn("CORP");
  struct Case {
    const char* machine;
    int role;
    const char* domain;
  };
  const Case cases[] = {
      {"PC01", winsec::kMachineRoleDomainMember, "CORP"},
      {"\\\\PC01", winsec::kMachineRoleDomainMember, "CORP"},
      {"", winsec::kMachineRoleDomainMember, "CORP"},  // the local computer
      {"OUTSIDER", winsec::kMachineRoleOther, "CORP"},
      {"LONER", winsec::kMachineRoleOther, "WORKGROUP"},
      {"SOLO", winsec::kMachineRoleOwnDomain, "SOLO"},
      {"solo", winsec::kMachineRoleOwnDomain, "SOLO"},
  };
  for (const Case& c : cases) {
    int role = -1;
    std::string domain;
    ASSERT_TRUE(winsec::MachineRole(security(), "ADMIN-WS", c.machine, role, domain)) << c.machine;
    EXPECT_EQ(role, c.role) << c.machine;
    EXPECT_EQ(domain, c.domain) << c.machine;
    EXPECT_EQ(winsec::IsDomainMember(security(), "ADMIN-WS", c.machine), c.role == winsec::kMachineRoleDomainMember)
        << c.machine;
  }
}

TEST_F(DomainRoleTest, FailedQueryIsRecordedAndLogged) {
  LoadWithLocalIn("CORP");
  struct Case {
    const char* machine;
    platform::WinError code;
  };
  for (const Case& c : {Case{"BROKEN", platform::kErrorAccessDenied}, Case{"GHOST", platform::kRpcServerUnavailable}}) {
    int role = -1;
    std::string domain = "unchanged";
    EXPECT_FALSE(winsec::MachineRole(security(), "ADMIN-WS", c.machine, role, domain)) << c.machine;
    EXPECT_EQ(role, -1);
    EXPECT_EQ(domain, "unchanged");
    EXPECT_EQ(base::LastErrorCode(), c.code);
    EXPECT_NE(LogText().find("Error,Error," + platform::SystemMessage(c.code)), std::string::npos) << LogText();
    EXPECT_FALSE(winsec::IsDomainMember(security(), "ADMIN-WS", c.machine));
  }
}

TEST_F(DomainRoleTest, DomainControllerOfTheLocalComputersDomain) {
  LoadWithLocalIn("CORP");
  std::string dc;
  ASSERT_TRUE(winsec::PrimaryDCName(*net().netManagement, dc));
  EXPECT_EQ(dc, "\\\\DC01");
}

TEST_F(DomainRoleTest, NoDomainControllerOutsideADomain) {
  struct Case {
    const char* localDomain;
    platform::WinError code;
  };
  for (const Case& c : {Case{"WORKGROUP", platform::kErrorNoSuchDomain}, Case{"NODC", platform::kNerrDCNotFound}}) {
    LoadWithLocalIn(c.localDomain);
    std::string dc = "unchanged";
    EXPECT_FALSE(winsec::PrimaryDCName(*net().netManagement, dc)) << c.localDomain;
    EXPECT_EQ(dc, "unchanged");
    EXPECT_EQ(base::LastErrorCode(), c.code) << c.localDomain;
  }
}

}  // namespace
