#include <algorithm>
#include <string>
#include <vector>

#include "LogToTempFile.h"
#include "base/LastError.h"
#include "winsec/SidText.h"

namespace {

using SidTextTest = winsectest::LogToTempFile;

platform::Sid MakeSid(uint64_t authority, std::vector<uint32_t> subs, uint8_t revision = 1) {
  platform::Sid sid;
  sid.revision = revision;
  for (int i = 5; i >= 0; --i, authority >>= 8) sid.authority[static_cast<size_t>(i)] = static_cast<uint8_t>(authority);
  sid.subAuthorities = std::move(subs);
  return sid;
}

TEST_F(SidTextTest, WritesRevisionAuthorityAndSubAuthoritiesInDecimal) {
  struct Case {
    platform::Sid sid;
    std::string text;
  };
  const Case cases[] = {
      {MakeSid(5, {18}), "S-1-5-18"},
      {MakeSid(5, {32, 544}), "S-1-5-32-544"},
      {MakeSid(5, {21, 1004336348, 1177238915, 682003330, 500}), "S-1-5-21-1004336348-1177238915-682003330-500"},
      {MakeSid(16, {12288}), "S-1-16-12288"},
      {MakeSid(1, {0}), "S-1-1-0"},
      {MakeSid(0, {}), "S-1-0"},
      {MakeSid(5, {4294967295u}), "S-1-5-4294967295"},
      {MakeSid(0xFFFFFFFFu, {1}), "S-1-4294967295-1"},
      // An authority beyond 32 bits is written in hexadecimal, as Windows writes it.
      {MakeSid(0x010000000005ull, {1}), "S-1-0x010000000005-1"},
      {MakeSid(5, std::vector<uint32_t>(15, 7)), "S-1-5-7-7-7-7-7-7-7-7-7-7-7-7-7-7-7"},
  };
  for (const Case& c : cases) {
    std::string text = "unchanged";
    ASSERT_TRUE(winsec::SidToText(c.sid, text)) << c.text;
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(SidTextTest, InvalidSidGivesNoText) {
  const platform::Sid invalid[] = {MakeSid(5, {18}, 2), MakeSid(5, std::vector<uint32_t>(16, 1))};
  for (const platform::Sid& sid : invalid) {
    base::StoreLastError(0, "");
    std::string text = "unchanged";
    EXPECT_FALSE(winsec::SidToText(sid, text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(base::LastErrorText(), "Invalid SID Structure");
    EXPECT_EQ(base::LastErrorCode(), base::kErrorOwnText);
  }
}

TEST_F(SidTextTest, ReadsWhatItWritesBack) {
  const char* texts[] = {
      "S-1-5-18",
      "S-1-5-32-544",
      "S-1-5-21-1004336348-1177238915-682003330-1105",
      "S-1-5-21-1-2-3-4-5-6-7",  // eight sub-authorities: the most a text may hold
      "S-1-16-12288",            // an authority above 9 is decimal like every other number
      "S-1-5-4294967295",
      "S-1-4294967295-0",
      "S-1-0x010000000005-1",
  };
  for (const char* text : texts) {
    platform::Sid sid;
    ASSERT_TRUE(winsec::SidFromText(text, sid)) << text;
    std::string back;
    ASSERT_TRUE(winsec::SidToText(sid, back));
    EXPECT_EQ(back, text);
  }
  platform::Sid sid;
  ASSERT_TRUE(winsec::SidFromText("S-1-16-12288", sid));
  EXPECT_EQ(sid, MakeSid(16, {12288}));
  ASSERT_TRUE(winsec::SidFromText("S-1-0x10-1", sid));  // hexadecimal only after 0x
  EXPECT_EQ(sid, MakeSid(16, {1}));
}

TEST_F(SidTextTest, TextThatIsNoSidGivesNoSid) {
  const std::string texts[] = {
      "",
      "S-",
      "S-1",
      "S-1-5",                       // no sub-authority
      "S-1-5-21-1-2-3-4-5-6-7-8",    // nine sub-authorities
      "S-1-5-21-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16",
      "s-1-5-18",
      "X-1-5-18",
      ".DEFAULT",
      "S-1-5-21-1-2-3-1001_Classes",
      "S-1-5-18-",
      "S-1-5--18",
      "S-1--5-18",
      "S-1-5-x",
      "S-1-5- 18",
      "S-1-5-+18",
      "S-1-5--1",
      "S-1-5-4294967296",            // beyond 32 bits
      "S-1-4294967296-1",            // a decimal authority beyond 32 bits
      "S-1-0x-1",
      "S-1-0x1000000000000-1",       // beyond 48 bits
      "S-2-5-18",                    // only revision 1 exists
      "S-01x-5-18",
      std::string("S-1-5-18\0-1", 11),
      "S-1-5-18\n",
      "CORP\\auditor",
  };
  for (const std::string& text : texts) {
    platform::Sid sid = MakeSid(5, {99});
    base::StoreLastError(0, "");
    EXPECT_FALSE(winsec::SidFromText(text, sid)) << text;
    EXPECT_EQ(sid, MakeSid(5, {99})) << text;
    EXPECT_EQ(base::LastErrorCode(), base::kErrorOwnText) << text;
    EXPECT_NE(base::LastErrorText().find("is not a valid SID text"), std::string::npos) << text;
  }
}

TEST_F(SidTextTest, RelativeIdentifierIsTheLastOfAtLeastTwoSubAuthorities) {
  uint32_t rid = 0;
  ASSERT_TRUE(winsec::SidRid(MakeSid(5, {32, 544}), rid));
  EXPECT_EQ(rid, 544u);

  for (const platform::Sid& sid : {MakeSid(5, {18}), MakeSid(0, {})}) {
    base::StoreLastError(0, "");
    rid = 7;
    EXPECT_FALSE(winsec::SidRid(sid, rid));
    EXPECT_EQ(rid, 7u);
    EXPECT_EQ(base::LastErrorText(), "SID does not contain the miminum required sub authorities.");
    // Such a SID is of no kind, not even "any".
    EXPECT_FALSE(winsec::SidIsOfKind(sid, winsec::kRidKindAny));
  }
}

TEST_F(SidTextTest, KindsMatchTheirRelativeIdentifiers) {
  const uint32_t rids[] = {500, 512, 544, 545, 513, 501, 514, 547, 548, 549, 550, 551, 1105, 0};
  // For each kind 1..8, the identifiers it matches.
  const std::vector<std::vector<uint32_t>> matches = {
      {500, 512, 544}, {545, 513}, {501, 514}, {547}, {548}, {549}, {550}, {551},
  };
  for (uint32_t kind = 1; kind <= 8; ++kind) {
    for (const uint32_t rid : rids) {
      const auto& want = matches[kind - 1];
      const bool expected = std::find(want.begin(), want.end(), rid) != want.end();
      EXPECT_EQ(winsec::SidIsOfKind(MakeSid(5, {21, 1, 2, 3, rid}), kind), expected) << kind << " " << rid;
    }
  }
  for (const uint32_t kind : {winsec::kRidKindAny, 9u, 1000u})
    for (const uint32_t rid : rids) EXPECT_TRUE(winsec::SidIsOfKind(MakeSid(5, {32, rid}), kind));
}

TEST_F(SidTextTest, AdministratorTextIsOfTheAdministratorKind) {
  platform::Sid sid;
  ASSERT_TRUE(winsec::SidFromText("S-1-5-21-1004336348-1177238915-682003330-500", sid));
  EXPECT_TRUE(winsec::SidIsOfKind(sid, winsec::kRidKindAdministrators));
  EXPECT_TRUE(winsec::SidIsOfKind(MakeSid(5, {21, 9, 513}), winsec::kRidKindUsers));
  EXPECT_FALSE(winsec::SidIsOfKind(MakeSid(5, {21, 9, 512}), winsec::kRidKindUsers));
}

}  // namespace
