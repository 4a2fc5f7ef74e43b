#include <gtest/gtest.h>

#include "app/liveupdate/ProgramVersion.h"

namespace {

using app::ParseVersionNumber;

// Versions are ordered by number part by part; as text "1.23.100.0" would come first.
TEST(ProgramVersionTest, ComparedByNumberPartByPart) {
  struct Case {
    const char* older;
    const char* newer;
  } cases[] = {
      {"1.23.86.163", "1.23.100.0"},
      {"1.23.86.163", "1.23.86.164"},
      {"1.9.0.0", "1.10.0.0"},
      {"1.23.86.163", "2.0.0.0"},
      {"0.99.99.99", "1.0.0.0"},
      {"1.23.86.9", "1.23.86.10"},
      {"4294967294.0.0.0", "4294967295.0.0.0"},
  };
  for (const auto& c : cases) {
    const auto older = ParseVersionNumber(c.older);
    const auto newer = ParseVersionNumber(c.newer);
    ASSERT_TRUE(older && newer) << c.older << " " << c.newer;
    EXPECT_LT(*older, *newer) << c.older << " < " << c.newer;
    EXPECT_GT(*newer, *older) << c.newer << " > " << c.older;
  }
  EXPECT_EQ(*ParseVersionNumber("01.023.86.163"), *ParseVersionNumber("1.23.86.163"));
}

TEST(ProgramVersionTest, OnlyFourDecimalParts) {
  for (const char* bad : {"", "1.23.86", "1.23.86.163.1", "1.23..163", ".1.2.3", "1.2.3.", "1.2.3.x", " 1.2.3.4",
                          "1.2.3.4 ", "1.2.-3.4", "+1.2.3.4", "1.2.3.4294967296", "1,2,3,4", "v1.2.3.4"})
    EXPECT_FALSE(ParseVersionNumber(bad)) << '"' << bad << '"';
  const auto parsed = ParseVersionNumber("1.23.86.163");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Text(), "1.23.86.163");
  EXPECT_EQ(app::RunningVersion(), *parsed);
}

}  // namespace
