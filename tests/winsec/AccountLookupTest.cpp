#include <string>
#include <vector>

#include "LogToTempFile.h"
#include "ScriptedSecurity.h"
#include "base/LastError.h"
#include "winsec/AccountLookup.h"

namespace {

using platform::SidNameUse;
using winsectest::NtAuthoritySid;
using Call = winsectest::ScriptedSecurity::Call;

class FindAccountSidTest : public winsectest::LogToTempFile {
 protected:
  winsectest::ScriptedSecurity security;
  platform::Sid sid;
  std::string domain;

  bool Find(std::string_view system, std::string_view account, winsec::AccountKinds kinds) {
    return winsec::FindAccountSid(security, "ADMIN-WS", system, account, kinds, sid, domain);
  }
};

TEST_F(FindAccountSidTest, TriesTheNameThenTheQualifiedNameLocallyThenOnTheSystem) {
  for (const char* system : {"PC01", "\\\\PC01", "\\\\\\PC01"}) {
    security.calls.clear();
    base::StoreLastError(0, "");
    EXPECT_FALSE(Find(system, "bob", winsec::kUserAccounts));
    EXPECT_EQ(security.calls, (std::vector<Call>{{"PC01", "bob"}, {".", "PC01\\bob"}, {"PC01", "PC01\\bob"}}));
    // Only the last form's failure is recorded, and it is always logged.
    EXPECT_EQ(base::LastErrorCode(), platform::kErrorNoneMapped);
  }
  EXPECT_NE(LogText().find("Error,Error,ERROR 1332: No mapping between account names and security IDs was done."),
            std::string::npos);

  for (const char* system : {"", "."}) {
    security.calls.clear();
    EXPECT_FALSE(Find(system, "bob", winsec::kUserAccounts));
    EXPECT_EQ(security.calls,
              (std::vector<Call>{{"ADMIN-WS", "bob"}, {".", "ADMIN-WS\\bob"}, {"ADMIN-WS", "ADMIN-WS\\bob"}}));
  }
}

TEST_F(FindAccountSidTest, FirstLookupOfAnAcceptedKindWins) {
  struct Case {
    const char* name;
    SidNameUse first, second, third;  // kUnknown: that lookup finds nothing
    bool found;
    uint32_t rid;             // of the SID found
    size_t calls;
    std::string lastError;    // what the record holds afterwards
  };
  const std::string v1 = winsec::kLookupWrongTypeV1, v2 = winsec::kLookupWrongTypeV2, v3 = winsec::kLookupWrongTypeV3;
  const std::string none = platform::SystemMessage(platform::kErrorNoneMapped);
  const Case cases[] = {
      {"first", SidNameUse::kUser, SidNameUse::kUser, SidNameUse::kUser, true, 1, 1, ""},
      {"second", SidNameUse::kUnknown, SidNameUse::kUser, SidNameUse::kUser, true, 2, 2, ""},
      {"third", SidNameUse::kUnknown, SidNameUse::kUnknown, SidNameUse::kUser, true, 3, 3, ""},
      {"first wrong", SidNameUse::kGroup, SidNameUse::kUser, SidNameUse::kUser, true, 2, 2, v1},
      {"second wrong", SidNameUse::kUnknown, SidNameUse::kAlias, SidNameUse::kUser, true, 3, 3, v2},
      {"third wrong", SidNameUse::kUnknown, SidNameUse::kUnknown, SidNameUse::kWellKnownGroup, false, 0, 3, v3},
      {"all wrong", SidNameUse::kGroup, SidNameUse::kGroup, SidNameUse::kGroup, false, 0, 3, v3},
      {"wrong then missing", SidNameUse::kGroup, SidNameUse::kUnknown, SidNameUse::kUnknown, false, 0, 3, none},
  };
  for (const Case& c : cases) {
    security = {};
    base::StoreLastError(0, "");
    const auto answer = [&](const char* system, const char* account, SidNameUse use, uint32_t rid) {
      if (use != SidNameUse::kUnknown) security.Answer(system, account, NtAuthoritySid({21, rid}), use, c.name);
    };
    answer("PC01", "bob", c.first, 1);
    answer(".", "PC01\\bob", c.second, 2);
    answer("PC01", "PC01\\bob", c.third, 3);
    sid = {};
    EXPECT_EQ(Find("PC01", "bob", winsec::kUserAccounts), c.found) << c.name;
    EXPECT_EQ(security.calls.size(), c.calls) << c.name;
    EXPECT_EQ(base::LastErrorText(), c.lastError) << c.name;
    if (c.found) {
      EXPECT_EQ(sid, NtAuthoritySid({21, c.rid})) << c.name;
      EXPECT_EQ(domain, c.name);
    }
  }
}

TEST_F(FindAccountSidTest, GroupKindsAcceptGroupsAliasesAndWellKnownGroups) {
  const std::pair<SidNameUse, bool> cases[] = {
      {SidNameUse::kUser, false},         {SidNameUse::kGroup, true},   {SidNameUse::kDomain, false},
      {SidNameUse::kAlias, true},         {SidNameUse::kWellKnownGroup, true}, {SidNameUse::kDeletedAccount, false},
      {SidNameUse::kComputer, false},
  };
  for (const auto& [use, accepted] : cases) {
    security = {};
    security.Answer("", "Team", NtAuthoritySid({32, 544}), use);
    EXPECT_EQ(Find("PC01", "Team", winsec::kGroupAccounts), accepted) << static_cast<int>(use);
  }
}

TEST_F(FindAccountSidTest, OddNamesAreAskedAsTheyAreAndNeverCrash) {
  const std::vector<std::string> accounts = {"",           "bob\\",
                                            "\\",         "a,b;c\"<>|*?",
                                            std::string("nul\0byte", 8), std::string(2000, 'x'),
                                            "CORP\\bob\\extra"};
  for (const std::string& account : accounts) {
    security = {};
    EXPECT_FALSE(Find("PC01", account, winsec::kUserAccounts));
    ASSERT_EQ(security.calls.size(), 3u);
    EXPECT_EQ(security.calls[0].second, account);
    EXPECT_EQ(security.calls[2].second, "PC01\\" + account);
  }
}

TEST_F(FindAccountSidTest, WithoutALocalComputerNameNothingIsAsked) {
  EXPECT_FALSE(winsec::FindAccountSid(security, "", "", "bob", winsec::kUserAccounts, sid, domain));
  EXPECT_FALSE(winsec::FindAccountSid(security, "\\\\", ".", "bob", winsec::kUserAccounts, sid, domain));
  EXPECT_TRUE(security.calls.empty());
  EXPECT_EQ(base::LastErrorText(), winsec::kLocalComputerNameUnknown);
}

}  // namespace
