// The smb backend's network browser over a configured list: the tree the machine tree's
// enumerator walks, ranges named by the resolver (the listed addresses first), stop
// requests, and WMI that is never reached.
#include <gtest/gtest.h>

#if QUORVANE_HAVE_SMB

#include <atomic>
#include <functional>

#include "platform/NetEnum.h"
#include "platform/Wmi.h"
#include "platform/posix/PosixResolver.h"
#include "platform/smb/ListedNamesResolver.h"
#include "platform/smb/SmbLink.h"
#include "platform/smb/SmbNetEnum.h"
#include "platform/smb/SmbNetwork.h"

namespace {

using platform::EnumHandle;
using platform::Ipv4Address;
using platform::NetResource;
using platform::WinError;

// Reverse names of 10.0.0.x: only .3 ("web-03.example.com") and .5 ("pc-01") have one.
// `looked` is told each address looked up.
platform::posix::PosixResolver::NameService FakeNames(std::function<void()> looked) {
  return {[](const std::string&, platform::HostEntry&) { return platform::kWsaHostNotFound; },
          [looked](Ipv4Address address, platform::HostEntry& entry) {
            if (looked) looked();
            if (address == Ipv4Address::FromOctets(10, 0, 0, 3)) entry.name = "web-03.example.com";
            else if (address == Ipv4Address::FromOctets(10, 0, 0, 5)) entry.name = "pc-01";
            else return platform::kWsaHostNotFound;
            entry.addresses = {address};
            return platform::kErrorSuccess;
          }};
}

platform::NetworkList List(const char* text) {
  std::string problem;
  auto list = platform::ParseNetworkList(text, problem);
  EXPECT_TRUE(list) << problem;
  return list.value_or(platform::NetworkList{});
}

// Every entry below `parent` as "remoteName/displayType", or the failure's code.
std::string Listing(platform::NetEnum& netEnum, const NetResource* parent,
                    uint32_t usage = platform::kResourceUsageContainer) {
  EnumHandle handle;
  if (const WinError error = netEnum.OpenEnum(platform::kResourceGlobalNet, platform::kResourceTypeAny, usage, parent,
                                              handle))
    return "error " + std::to_string(error);
  std::string out;
  std::vector<NetResource> entries;
  while (netEnum.EnumResource(handle, 2, entries) == platform::kErrorSuccess) {
    for (const auto& e : entries) {
      EXPECT_EQ(e.provider, platform::kMicrosoftWindowsNetwork);
      out += e.remoteName + "/" + std::to_string(e.displayType) + " ";
    }
  }
  EXPECT_EQ(netEnum.CloseEnum(handle), platform::kErrorSuccess);
  return out;
}

std::string Listing(platform::NetEnum& netEnum, const NetResource& parent,
                    uint32_t usage = platform::kResourceUsageContainer) {
  return Listing(netEnum, &parent, usage);
}

NetResource Domain(const std::string& name) {
  NetResource r;
  r.displayType = platform::kResourceDisplayTypeDomain;
  r.remoteName = name;
  r.provider = platform::kMicrosoftWindowsNetwork;
  return r;
}

class SmbNetEnumThreads : public ::testing::Test {
 protected:
  platform::smb::SmbNetEnum Browser(const char* listText, std::function<void()> looked = {}) {
    const platform::NetworkList list = List(listText);
    std::map<std::string, std::string> addresses;
    for (const auto& machine : list.machines)
      if (!machine.address.empty()) addresses[machine.name] = machine.address;
    auto resolver = std::make_shared<platform::smb::ListedNamesResolver>(
        addresses, std::make_shared<platform::posix::PosixResolver>(FakeNames(std::move(looked))));
    return platform::smb::SmbNetEnum(list, resolver, sessions_);
  }

  std::shared_ptr<platform::smb::SmbSessions> sessions_ =
      std::make_shared<platform::smb::SmbSessions>(platform::smb::SmbOptions{});
};

TEST_F(SmbNetEnumThreads, ListsTheProviderItsDomainsAndTheirMachinesThenTheNamedAddressesOfARange) {
  auto browser = Browser(
      "SALES\\PC-01\nOFFICE\\FILES=10.0.0.4\nSALES\\10.0.0.1-10.0.0.6\nsales\\pc-02\nEMPTY\\10.0.0.7-10.0.0.9");
  EXPECT_EQ(Listing(browser, nullptr), "Microsoft Windows Network/6 ");
  NetResource provider;
  provider.displayType = platform::kResourceDisplayTypeNetwork;
  provider.provider = platform::kMicrosoftWindowsNetwork;
  EXPECT_EQ(Listing(browser, &provider), "SALES/1 OFFICE/1 EMPTY/1 ");
  // In address order: .3 has a reverse name, .4 is FILES's listed address, .5 is named PC-01,
  // which is listed already.
  EXPECT_EQ(Listing(browser, Domain("sales")), "\\\\PC-01/2 \\\\pc-02/2 \\\\WEB-03/2 \\\\FILES/2 ");
  EXPECT_EQ(Listing(browser, Domain("OFFICE")), "\\\\FILES/2 ");
  EXPECT_EQ(Listing(browser, Domain("EMPTY")), "");
  EXPECT_EQ(Listing(browser, Domain("NOWHERE")), "error 67");
  NetResource other = Domain("SALES");
  other.provider = "Web Client Network";
  EXPECT_EQ(Listing(browser, &other), "error 1222");
  NetResource machine = Domain("\\\\PC-01");
  machine.displayType = platform::kResourceDisplayTypeServer;
  EXPECT_EQ(Listing(browser, &machine), "");
  EXPECT_EQ(Listing(browser, &machine, 0), "error 50");

  std::string name;
  EXPECT_EQ(browser.GetProviderName(platform::kWnncNetLanman, name), platform::kErrorSuccess);
  EXPECT_EQ(name, platform::kMicrosoftWindowsNetwork);
  std::vector<NetResource> entries;
  EXPECT_EQ(browser.EnumResource(EnumHandle{}, 1, entries), platform::kErrorInvalidHandle);
}

TEST_F(SmbNetEnumThreads, AStopRequestEndsARangesLookups) {
  std::atomic<int> lookups = 0;
  std::atomic<bool> stopAtFourth = true;
  auto browser = Browser("A\\10.0.0.1-10.0.0.200", [&] {
    if (++lookups == 4 && stopAtFourth) sessions_->StopCalls();
  });
  EXPECT_EQ(Listing(browser, Domain("A")), "error 1223");
  EXPECT_EQ(lookups, 4);
  // The stop ended the listing in progress; a later one runs whole.
  stopAtFourth = false;
  lookups = 0;
  EXPECT_EQ(Listing(browser, Domain("A")), "\\\\WEB-03/2 \\\\PC-01/2 ");
  EXPECT_EQ(lookups, 200);
}

TEST(SmbNetworkThreads, ListedAddressesAnswerTheResolverAndWmiIsNotAvailable) {
  platform::smb::SmbOptions options;
  std::string problem;
  options.list = *platform::ParseNetworkList("PEERNET\\VENDORPC=127.0.0.9\nPEERNET\\OTHER", problem);
  options.addresses["OTHER"] = "127.0.0.8";
  auto smb = platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});

  platform::HostEntry host;
  ASSERT_EQ(smb.network.resolver->HostByName("vendorpc", host), platform::kErrorSuccess);
  EXPECT_EQ(host.addresses, std::vector<Ipv4Address>{Ipv4Address::FromOctets(127, 0, 0, 9)});
  ASSERT_EQ(smb.network.resolver->HostByAddr(Ipv4Address::FromOctets(127, 0, 0, 8), host), platform::kErrorSuccess);
  EXPECT_EQ(host.name, "OTHER");

  platform::WmiService service;
  std::string message = "left over";
  EXPECT_EQ(smb.network.wmi->Connect("VENDORPC", "", "", service, message), platform::kRpcServerUnavailable);
  EXPECT_EQ(message, "");
  EXPECT_FALSE(service);
}

}  // namespace

#endif
