#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeNetEnum.h"
#include "base/EErrorMessageException.h"
#include "discovery/NetworkTexts.h"
#include "discovery/TVozEnumNet.h"
#include "support/LogFixture.h"

namespace {

using discovery::TVozEnumNet;
using discovery::TVozEnumNetRec;
using discoverytest::FakeNetEnum;

class TVozEnumNetTest : public apptest::LogFixture {
 protected:
  TVozEnumNetTest() {
    net.Add("", "Microsoft Windows Network");
    net.Add("Microsoft Windows Network", "CORP");
    net.Add("Microsoft Windows Network", "EMPTY");
    net.Add("Microsoft Windows Network", "LAB");
    net.Add("CORP", "\\\\PC17");
    net.Add("CORP", "\\\\PC18");
    net.Add("CORP", "\\\\PC19");
    net.Add("LAB", "\\\\LAB1");
    net.Add("", "Other Network");
    net.Add("Other Network", "WORKGROUP");
    net.Add("WORKGROUP", "\\\\KIOSK");
    net.Add("", "Empty Network");
    net.Add("Empty Network", "NOBODY");
  }

  // Every machine a walk visits, as provider/domain/machine.
  std::vector<std::string> Walk(const TVozEnumNet& e) {
    std::vector<std::string> seen;
    TVozEnumNetRec cursor;
    TVozEnumNet::InitCursor(cursor);
    for (bool more = e.FindFirst(cursor); more; more = e.FindNext(cursor))
      seen.push_back(cursor.Provider + "/" + cursor.Domain + "/" + cursor.Machine);
    return seen;
  }

  FakeNetEnum net;
};

TEST_F(TVozEnumNetTest, WalkVisitsEveryMachineOnceInProviderDomainMachineOrderWithoutEmptyBranches) {
  TVozEnumNet e(net);
  e.Enumerate(discovery::kLevelMachine);
  EXPECT_EQ(Walk(e), (std::vector<std::string>{"Microsoft Windows Network/CORP/PC17", "Microsoft Windows Network/CORP/PC18",
                                               "Microsoft Windows Network/CORP/PC19", "Microsoft Windows Network/LAB/LAB1",
                                               "Other Network/WORKGROUP/KIOSK"}));
  EXPECT_EQ(e.MachineCount(), 5u);
  EXPECT_EQ(e.ProviderCount(), 2u);  // "Empty Network" had no machine
  std::vector<std::string> domains;
  ASSERT_TRUE(e.GetDomains("microsoft windows network", domains));
  EXPECT_EQ(domains, (std::vector<std::string>{"CORP", "LAB"}));  // EMPTY removed
  std::vector<std::string> machines;
  ASSERT_TRUE(e.GetMachines("Other Network", "workgroup", machines));
  EXPECT_EQ(machines, std::vector<std::string>{"KIOSK"});
  EXPECT_FALSE(e.GetMachines("Other Network", "CORP", machines));
  EXPECT_EQ(net.open, 0);
}

TEST_F(TVozEnumNetTest, VmWareResourcesAreNeitherStoredNorEntered) {
  net.Add("", "VmWare Shared Folders");
  net.Add("VmWare Shared Folders", "HIDDEN");
  net.Add("HIDDEN", "\\\\GUEST");
  net.Add("Microsoft Windows Network", "vmware");  // a part of the text
  net.Add("vmware", "\\\\GUEST2");
  TVozEnumNet e(net);
  e.Enumerate(discovery::kLevelMachine);
  EXPECT_EQ(e.ProviderCount(), 2u);
  EXPECT_EQ(e.MachineCount(), 5u);
  std::vector<std::string> domains;
  ASSERT_TRUE(e.GetDomains("Microsoft Windows Network", domains));
  EXPECT_EQ(domains, (std::vector<std::string>{"CORP", "LAB"}));
  EXPECT_TRUE(discovery::NameIsPartOf("VmWare", discovery::kSkippedResources));
  EXPECT_FALSE(discovery::NameIsPartOf("", discovery::kSkippedResources));
}

TEST_F(TVozEnumNetTest, OpenFailureIsLoggedExceptForTheWebClientAndTheWalkGoesOn) {
  net.Add("", "Web Client Network");
  net.openErrors["Web Client Network"] = 1222;
  TVozEnumNet quiet(net);
  quiet.Enumerate(discovery::kLevelMachine);
  EXPECT_EQ(quiet.MachineCount(), 5u);
  EXPECT_EQ(LogText(), "");

  net.openErrors["LAB"] = 1222;
  TVozEnumNet e(net);
  e.Enumerate(discovery::kLevelMachine);
  EXPECT_EQ(e.MachineCount(), 4u);
  EXPECT_NE(LogText().find("\"The network is unavailable.\" for NetResource \"LAB\",TVozEnumNet.InternalEnumerate.WNetOpenEnum"),
            std::string::npos)
      << LogText();
  EXPECT_EQ(LogText().find("Web Client"), std::string::npos);
}

TEST_F(TVozEnumNetTest, EnumerationErrorKeepsWhatWasReadAndLogsIt) {
  net.enumErrors["CORP"] = 1222;  // after the first batch of two
  TVozEnumNet e(net);
  e.EnumerateDomain("Microsoft Windows Network", "CORP");
  std::vector<std::string> machines;
  ASSERT_TRUE(e.GetMachines("Microsoft Windows Network", "CORP", machines));
  EXPECT_EQ(machines, (std::vector<std::string>{"PC17", "PC18"}));
  EXPECT_EQ(e.LastError(), "The network is unavailable.");
  EXPECT_NE(LogText().find("Error in TVozEnumNet.InternalEnumerate = The network is unavailable."), std::string::npos);
}

TEST_F(TVozEnumNetTest, DomainWithoutMachinesIsRemovedButItsProviderStays) {
  TVozEnumNet e(net);
  e.EnumerateDomain("Microsoft Windows Network", "EMPTY");
  EXPECT_EQ(e.ProviderCount(), 1u);
  std::vector<std::string> domains{"x"};
  ASSERT_TRUE(e.GetDomains("Microsoft Windows Network", domains));
  EXPECT_TRUE(domains.empty());
  TVozEnumNetRec cursor;
  EXPECT_FALSE(e.FindFirst(cursor));
}

TEST_F(TVozEnumNetTest, ProviderEnumerationKeepsOnlyItsDomainsWithMachines) {
  TVozEnumNet e(net);
  e.EnumerateProvider("Microsoft Windows Network", discovery::kLevelMachine);
  EXPECT_EQ(Walk(e).size(), 4u);
  e.EnumerateProvider("Empty Network", discovery::kLevelMachine);
  EXPECT_EQ(e.ProviderCount(), 0u);
}

TEST_F(TVozEnumNetTest, DomainLevelKeepsDomainsAndRefusesTheMachineWalk) {
  TVozEnumNet e(net);
  e.Enumerate(discovery::kLevelDomain);
  std::vector<std::string> domains;
  ASSERT_TRUE(e.GetDomains("Microsoft Windows Network", domains));
  EXPECT_EQ(domains, (std::vector<std::string>{"CORP", "LAB"}));
  std::vector<std::string> machines;
  EXPECT_FALSE(e.GetMachines("Microsoft Windows Network", "CORP", machines));
  TVozEnumNetRec cursor;
  try {
    e.FindFirst(cursor);
    FAIL() << "FindFirst walked a domain-level enumeration";
  } catch (const base::EErrorMessageException& error) {
    EXPECT_STREQ(error.what(), discovery::kFindFirstNeedsMachineLevel);
  }
  TVozEnumNet empty(net);
  EXPECT_FALSE(empty.FindFirst(cursor));  // nothing stored: false before the level check
}

TEST(NetworkTextsTest, EnumerationAndNetworkErrorTexts) {
  FakeNetEnum net;
  EXPECT_EQ(discovery::EnumErrorText(net, 1222), "The network is unavailable.");
  EXPECT_EQ(discovery::EnumErrorText(net, 6), "The handle specified by the hEnum parameter is not valid.");
  EXPECT_EQ(discovery::EnumErrorText(net, 1208), "WNetGetLastError failed");
  net.extended = {5, "Browser refused", "Other Network"};
  EXPECT_EQ(discovery::EnumErrorText(net, 1208), "Extended Error: Browser refused from Provider: Other Network");
  EXPECT_EQ(discovery::EnumErrorText(net, 5), platform::SystemMessage(5));

  EXPECT_EQ(discovery::NetErrorText(2221, nullptr), "Unable to Load \"netmsg.dll\"");
  EXPECT_EQ(discovery::NetErrorText(53, nullptr), platform::SystemMessage(53));
  const auto library = discovery::NetMessageLibrary::Load();
  const std::string text = discovery::NetErrorText(2221, library.get());
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  EXPECT_THROW(discovery::RequireNetApi(nullptr), base::EErrorMessageException);
}

TEST_F(TVozEnumNetTest, DefaultProviderNameOrEmptyWithTheReasonLogged) {
  EXPECT_EQ(discovery::LookUpDefaultProviderName(net), "Microsoft Windows Network");
  net.providerNameError = 1222;
  EXPECT_EQ(discovery::LookUpDefaultProviderName(net), "");
  EXPECT_NE(LogText().find("API Error"), std::string::npos);
}

}  // namespace
