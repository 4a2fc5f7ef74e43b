// The configured list of a network that cannot be browsed: entries, ranges, comments and
// the refusal of a wrong entry with its line.
#include <gtest/gtest.h>

#include "platform/NetworkList.h"

namespace {

using platform::Ipv4Address;
using platform::ListedMachine;
using platform::ListedRange;
using platform::ParseNetworkList;

TEST(NetworkListTest, ReadsMachinesAddressesAndRangesByLineAndSemicolon) {
  std::string problem;
  const auto list = ParseNetworkList(
      "# branch office\r\n"
      "  SALES\\PC-01   \r\n"
      "SALES\\PC-02 = 10.0.0.7 ; LAB-PC\n"
      "\n"
      "OFFICE\\10.0.0.250-10.0.1.5   # the second floor\n"
      "10.1.0.1 - 10.1.0.1;sales\\files=fs1.example.com\n",
      problem);
  ASSERT_TRUE(list) << problem;
  EXPECT_EQ(list->machines, (std::vector<ListedMachine>{{"SALES", "PC-01", ""},
                                                        {"SALES", "PC-02", "10.0.0.7"},
                                                        {"WORKGROUP", "LAB-PC", ""},
                                                        {"sales", "files", "fs1.example.com"}}));
  EXPECT_EQ(list->ranges, (std::vector<ListedRange>{
                              {"OFFICE", Ipv4Address::FromOctets(10, 0, 0, 250), Ipv4Address::FromOctets(10, 0, 1, 5)},
                              {"WORKGROUP", Ipv4Address::FromOctets(10, 1, 0, 1), Ipv4Address::FromOctets(10, 1, 0, 1)}}));
  EXPECT_EQ(platform::ListedDomains(*list), (std::vector<std::string>{"SALES", "WORKGROUP", "OFFICE"}));
}

TEST(NetworkListTest, RefusesAWrongEntryNamingItsLine) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"A\\PC\nB\\two words", "line 2: 'B\\two words': not a machine name"},
      {"\\PC", "line 1: '\\PC': not a domain name"},
      {"A\\PC=", "line 1: 'A\\PC=': not an address"},
      {"A\\10.0.0.9-10.0.0.1", "line 1: 'A\\10.0.0.9-10.0.0.1': the range ends before it starts"},
      {"A\\10.0.0.1-10.0.0.300", "line 1: 'A\\10.0.0.1-10.0.0.300': not a range of two IPv4 addresses"},
      {"A\\10.0.0.0-10.1.0.0", "line 1: 'A\\10.0.0.0-10.1.0.0': the range holds more than 65536 addresses"},
      {"A\\B\\C", "line 1: 'A\\B\\C': not a machine name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    EXPECT_FALSE(ParseNetworkList(c.text, problem));
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem;
  const auto list = ParseNetworkList("A\\10.0.0.0-10.0.255.255\nA\\WEB-01", problem);
  ASSERT_TRUE(list) << problem;
  EXPECT_EQ(list->ranges.size(), 1u);
  EXPECT_EQ(list->machines.size(), 1u);
}

}  // namespace
