#include <string>

#include "LabFixture.h"
#include "base/LastError.h"
#include "winsec/AccountLookup.h"
#include "winsec/SidText.h"

namespace {

using nlohmann::json;

// Accounts of a lab domain.
class AccountSidTextTest : public winsectest::LabFixture {
 protected:
  void SetUp() override {
    LabFixture::SetUp();
    Load({{"local", {{"computer", "ADMIN-WS"}, {"domain", "CORP"}, {"user", "auditor"}}},
          {"domains",
           {{"CORP",
             {{"sid", "S-1-5-21-1004336348-1177238915-682003330"},
              {"dc", "DC01"},
              {"accounts",
               {{"auditor", {{"rid", 1105}}},
                {"Administrator", {{"rid", 500}}},
                {"Domain Admins", {{"rid", 512}, {"kind", "group"}}}}}}},
            {"WORKGROUP", json::object()}}},
          {"machines", json::array({{{"name", "ADMIN-WS"}, {"domain", "CORP"}},
                                    {{"name", "PC01"}, {"domain", "CORP"}},
                                    {{"name", "LONER"}, {"domain", "WORKGROUP"}},
                                    {{"name", "BROKEN"}, {"domain", "CORP"}, {"faults", {{"lsa", 1722}}}}})}});
  }
  platform::Security& security() const { return *net().security; }
};

TEST_F(AccountSidTextTest, SidTextsOfAccounts) {
  struct Case {
    const char* system;
    const char* account;
    const char* text;  // nullptr: not found
  };
  const Case cases[] = {
      {"PC01", "auditor", "S-1-5-21-1004336348-1177238915-682003330-1105"},
      {"\\\\PC01", "CORP\\auditor", "S-1-5-21-1004336348-1177238915-682003330-1105"},
      {"", "Administrator", "S-1-5-21-1004336348-1177238915-682003330-500"},
      {"CORP", "auditor", "S-1-5-21-1004336348-1177238915-682003330-1105"},  // a domain name as the system
      {"PC01", "Domain Admins", nullptr},  // a group, not a user
      {"LONER", "auditor", nullptr},       // not in the domain
      {"BROKEN", "auditor", nullptr},      // its security authority fails
      {"GHOST", "auditor", nullptr},       // no such machine
  };
  for (const Case& c : cases) {
    std::string text = "unchanged";
    EXPECT_EQ(winsec::AccountSidText(security(), "ADMIN-WS", c.system, c.account, text), c.text != nullptr)
        << c.system << " " << c.account;
    EXPECT_EQ(text, c.text ? c.text : "unchanged") << c.system << " " << c.account;
  }
}

TEST_F(AccountSidTextTest, AccountsOfSids) {
  platform::Sid sid;
  ASSERT_TRUE(winsec::SidFromText("S-1-5-21-1004336348-1177238915-682003330-1105", sid));
  for (const char* machine : {"", "PC01", "\\\\PC01"}) {
    std::string name, domain;
    ASSERT_TRUE(winsec::AccountOfSid(security(), machine, sid, name, domain)) << machine;
    EXPECT_EQ(name, "auditor");
    EXPECT_EQ(domain, "CORP");
  }
  ASSERT_TRUE(winsec::SidFromText("S-1-5-32-544", sid));
  std::string name, domain;
  ASSERT_TRUE(winsec::AccountOfSid(security(), "PC01", sid, name, domain));
  EXPECT_EQ(name, "Administrators");
  EXPECT_EQ(domain, "BUILTIN");

  struct Failure {
    const char* machine;
    const char* sid;
    platform::WinError code;
  };
  for (const Failure& f : {Failure{"PC01", "S-1-5-21-1004336348-1177238915-682003330-4242", platform::kErrorNoneMapped},
                           Failure{"BROKEN", "S-1-5-18", platform::kRpcServerUnavailable},
                           Failure{"GHOST", "S-1-5-18", platform::kRpcServerUnavailable}}) {
    ASSERT_TRUE(winsec::SidFromText(f.sid, sid));
    name = "x";
    domain = "y";
    EXPECT_FALSE(winsec::AccountOfSid(security(), f.machine, sid, name, domain)) << f.machine;
    EXPECT_EQ(name, "");
    EXPECT_EQ(domain, "");
    EXPECT_EQ(base::LastErrorCode(), f.code) << f.machine;
  }
}

}  // namespace
