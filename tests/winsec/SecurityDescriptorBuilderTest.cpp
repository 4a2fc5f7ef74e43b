#include <string>
#include <vector>

#include "LogToTempFile.h"
#include "ScriptedSecurity.h"
#include "base/LastError.h"
#include "winsec/TSelfRelativeSecurityDescriptorBuilder.h"

namespace {

using winsectest::NtAuthoritySid;

class SecurityDescriptorBuilderTest : public winsectest::LogToTempFile {
 protected:
  SecurityDescriptorBuilderTest() {
    Add("ADMINISTRATORS", NtAuthoritySid({32, 544}));
    Add("SYSTEM", NtAuthoritySid({18}));
  }
  void Add(const std::string& name, platform::Sid sid) {
    security.Answer("", name, std::move(sid), platform::SidNameUse::kAlias);
  }
  winsectest::ScriptedSecurity security;
};

TEST_F(SecurityDescriptorBuilderTest, BuildsTheSelfRelativeLayoutWindowsUses) {
  winsec::TSelfRelativeSecurityDescriptorBuilder builder(security);
  ASSERT_TRUE(builder.AddAllowedAccount("ADMINISTRATORS", 0xF003F));
  ASSERT_TRUE(builder.AddAllowedAccount("SYSTEM", 0xF003F));
  std::vector<uint8_t> sd;
  ASSERT_TRUE(builder.Build(sd));

  // Assembled by hand from the published structures: SECURITY_DESCRIPTOR_RELATIVE, ACL,
  // ACCESS_ALLOWED_ACE and SID. The list is sized 16 bytes per account plus the SIDs (60),
  // so 8 zero bytes follow the last entry.
  const std::vector<uint8_t> expected = {
      // revision 1, Sbz1, control 0x8007 (self-relative, DACL present, owner and group defaulted)
      0x01, 0x00, 0x07, 0x80,
      0x00, 0x00, 0x00, 0x00,  // owner: none
      0x00, 0x00, 0x00, 0x00,  // group: none
      0x00, 0x00, 0x00, 0x00,  // SACL: none
      0x14, 0x00, 0x00, 0x00,  // DACL at 20
      // ACL: revision 2, Sbz1, size 60, 2 entries, Sbz2
      0x02, 0x00, 0x3C, 0x00, 0x02, 0x00, 0x00, 0x00,
      // ACCESS_ALLOWED_ACE: type 0, flags 0, size 24, mask 0x000F003F, S-1-5-32-544
      0x00, 0x00, 0x18, 0x00, 0x3F, 0x00, 0x0F, 0x00,
      0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00,
      // ACCESS_ALLOWED_ACE: size 20, S-1-5-18
      0x00, 0x00, 0x14, 0x00, 0x3F, 0x00, 0x0F, 0x00,
      0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  };
  EXPECT_EQ(sd, expected);
  // Names are resolved on the local computer.
  using Call = winsectest::ScriptedSecurity::Call;
  EXPECT_EQ(security.calls, (std::vector<Call>{{"", "ADMINISTRATORS"}, {"", "SYSTEM"}}));
}

TEST_F(SecurityDescriptorBuilderTest, EntriesKeepTheOrderAndMasksOfTheAccounts) {
  Add("auditor", NtAuthoritySid({21, 0x04030201, 2, 3, 1105}));
  winsec::TSelfRelativeSecurityDescriptorBuilder builder(security);
  ASSERT_TRUE(builder.AddAllowedAccount("auditor", 0x20019));
  ASSERT_TRUE(builder.AddAllowedAccount("SYSTEM", 0x12345678));
  std::vector<uint8_t> sd;
  ASSERT_TRUE(builder.Build(sd));
  ASSERT_EQ(sd.size(), 20u + 16 * 2 + 28 + 12);
  const size_t first = 28;
  EXPECT_EQ(sd[first + 2], 8 + 28);
  EXPECT_EQ((std::vector<uint8_t>(sd.begin() + first + 4, sd.begin() + first + 8)),
            (std::vector<uint8_t>{0x19, 0x00, 0x02, 0x00}));
  // Sub-authorities little-endian.
  EXPECT_EQ((std::vector<uint8_t>(sd.begin() + first + 8 + 12, sd.begin() + first + 8 + 16)),
            (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04}));
  const size_t second = first + 8 + 28;
  EXPECT_EQ((std::vector<uint8_t>(sd.begin() + second + 4, sd.begin() + second + 8)),
            (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
}

TEST_F(SecurityDescriptorBuilderTest, RefusesUnknownRepeatedAndOversizedAccounts) {
  winsec::TSelfRelativeSecurityDescriptorBuilder builder(security);
  EXPECT_FALSE(builder.AddAllowedAccount("NOBODY", 1));
  EXPECT_EQ(base::LastErrorCode(), platform::kErrorNoneMapped);
  EXPECT_EQ(base::LastErrorText(), "No mapping between account names and security IDs was done.");

  ASSERT_TRUE(builder.AddAllowedAccount("SYSTEM", 1));
  EXPECT_FALSE(builder.AddAllowedAccount("system", 2));  // account names ignore case

  // A SID of more than 15 sub-authorities has no binary form.
  Add("HUGE", NtAuthoritySid(std::vector<uint32_t>(16, 1)));
  base::StoreLastError(0, "");
  EXPECT_FALSE(builder.AddAllowedAccount("HUGE", 1));
  EXPECT_EQ(base::LastErrorText(), "Invalid SID Structure");
  Add("FIFTEEN", NtAuthoritySid(std::vector<uint32_t>(15, 1)));
  EXPECT_TRUE(builder.AddAllowedAccount("FIFTEEN", 1));

  std::vector<uint8_t> sd;
  ASSERT_TRUE(builder.Build(sd));
  EXPECT_EQ(sd[24], 2);  // SYSTEM once, FIFTEEN
}

TEST_F(SecurityDescriptorBuilderTest, BuildFailsWithoutAccountsOrBeyondTheListLimit) {
  std::vector<uint8_t> sd = {0xAA};
  {
    winsec::TSelfRelativeSecurityDescriptorBuilder builder(security);
    EXPECT_FALSE(builder.Build(sd));
    EXPECT_EQ(base::LastErrorCode(), platform::kErrorInsufficientBuffer);
  }
  {
    // 16 + 68 bytes per account: 781 accounts pass 65535.
    winsec::TSelfRelativeSecurityDescriptorBuilder builder(security);
    for (uint32_t i = 0; i < 781; ++i) {
      const std::string name = "user" + std::to_string(i);
      Add(name, NtAuthoritySid(std::vector<uint32_t>(15, i)));
      ASSERT_TRUE(builder.AddAllowedAccount(name, 1));
    }
    EXPECT_FALSE(builder.Build(sd));
    EXPECT_EQ(base::LastErrorCode(), platform::kErrorInvalidParameter);
  }
  EXPECT_EQ(sd, std::vector<uint8_t>{0xAA});
}

}  // namespace
