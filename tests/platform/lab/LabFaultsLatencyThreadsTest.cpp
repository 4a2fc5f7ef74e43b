#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "LabTestSupport.h"
#include "platform/lab/LabRegistry.h"
#include "support/TestLab.h"

namespace {

using namespace platform;

TEST(LabFaults, EveryNamedCallFailsWithItsCode) {
  labtest::BasicLab lab;
  Network& net = lab.net;
  HKey root;
  ASSERT_EQ(net.registry->ConnectRegistry("FAULTY", kHkeyLocalMachine, root, kDefaultCallTimeout), 0u);
  ScHandle manager, service;
  ASSERT_EQ(net.services->OpenManager("FAULTY", kScManagerAllAccess, manager, kDefaultCallTimeout), 0u);
  ASSERT_EQ(net.services->OpenService(manager, "RemoteRegistry", kServiceAllAccess, service), 0u);

  struct Case {
    const char* fault;
    WinError code;
    std::function<WinError()> call;
  };
  const std::vector<Case> cases = {
      {"ping", 11050, [&] {
         IcmpHandle h;
         net.icmp->CreateFile(h);
         EchoResult result;
         net.icmp->SendEcho(h, *ParseIpv4("10.0.0.40"), {}, std::chrono::milliseconds(100), result);
         net.icmp->CloseHandle(h);
         return result.status;
       }},
      {"resolve", 11002, [&] {
         HostEntry e;
         return net.resolver->HostByName("FAULTY", e, kDefaultCallTimeout);
       }},
      {"registry_connect", 1722, [&] {
         HKey h;
         return net.registry->ConnectRegistry("NOCONNECT", kHkeyLocalMachine, h, kDefaultCallTimeout);
       }},
      {"registry_open", 1011, [&] {
         HKey h;
         return net.registry->OpenKey(root, "SOFTWARE", kKeyRead, h);
       }},
      {"registry_enum", 1726, [&] {
         std::string name;
         return net.registry->EnumKey(root, 0, name);
       }},
      {"registry_enum", 1726, [&] {
         RegValue value;
         return net.registry->EnumValue(root, 0, value);
       }},
      {"registry_enum", 1726, [&] {
         RegKeyInfo info;
         return net.registry->QueryInfoKey(root, info);
       }},
      {"registry_query", 1012, [&] {
         RegData data;
         return net.registry->QueryValue(root, "x", data);
       }},
      {"registry_write", 1013, [&] {
         HKey h;
         return net.registry->CreateKey(root, "x", kKeyAllAccess, {}, h, nullptr);
       }},
      {"service_query", 1053, [&] {
         ServiceStatus status;
         return net.services->QueryStatus(service, status);
       }},
      {"service_start", 1068, [&] { return net.services->Start(service); }},
      {"lsa", 1727, [&] {
         PrimaryDomainInfo info;
         return net.security->QueryPrimaryDomain("FAULTY", info, kDefaultCallTimeout);
       }},
      {"share", 64, [&] { return net.connections->ShareExists("\\\\FAULTY\\ADMIN$", kDefaultCallTimeout); }},
      {"net_connect", 1203, [&] {
         return net.connections->AddConnection("\\\\FAULTY", std::nullopt, std::nullopt, 0, kDefaultCallTimeout);
       }},
      {"tod", 2102, [&] {
         TimeOfDayInfo tod;
         return net.netManagement->RemoteTOD("FAULTY", tod, kDefaultCallTimeout);
       }},
      {"transports", 2138, [&] {
         std::vector<WkstaTransport> t;
         return net.netManagement->WkstaTransportEnum("FAULTY", t, kDefaultCallTimeout);
       }},
      {"groups", 2220, [&] {
         std::vector<std::string> g;
         return net.netManagement->UserGetGroups("FAULTY", "CORP\\auditor", g, kDefaultCallTimeout);
       }},
      {"wmi", 1753, [&] {
         WmiService s;
         std::string message;
         return net.wmi->Connect("FAULTY", "", "", s, message, kDefaultCallTimeout);
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.code) << c.fault;
}

// A machine that stops answering part-way: its faults hold from its `after_calls`th call on,
// whatever the calls are, and for every later call; other machines answer as before.
TEST(LabFaults, AfterCallsHoldsTheFaultsBackUntilTheMachineAnsweredThatMany) {
  testsupport::TestLab lab(R"({"machines": [
      {"name": "LOST", "domain": "LAB", "faults": {"registry_connect": 53, "registry_enum": 1722, "after_calls": 3}},
      {"name": "OTHER", "domain": "LAB", "faults": {"registry_enum": 1722}}]})");
  lab.CreateKey("LOST", "HKEY_LOCAL_MACHINE\\SOFTWARE\\A");
  Registry& reg = lab.registry();
  HKey root;
  ASSERT_EQ(reg.ConnectRegistry("LOST", kHkeyLocalMachine, root, kDefaultCallTimeout), 0u);  // call 1
  std::string name;
  EXPECT_EQ(reg.EnumKey(root, 0, name), 0u);  // 2
  HKey key;
  EXPECT_EQ(reg.OpenKey(root, "SOFTWARE", kKeyRead, key), 0u);  // 3
  EXPECT_EQ(reg.EnumKey(key, 0, name), kRpcServerUnavailable);
  RegKeyInfo info;
  EXPECT_EQ(reg.QueryInfoKey(key, info), kRpcServerUnavailable);
  HKey sub;
  EXPECT_EQ(reg.OpenKey(key, "A", kKeyRead, sub), 0u);  // a call the faults leave alone
  reg.CloseKey(sub);
  reg.CloseKey(key);
  reg.CloseKey(root);
  EXPECT_EQ(reg.ConnectRegistry("LOST", kHkeyLocalMachine, root, kDefaultCallTimeout), kErrorBadNetPath);
  // Without after_calls the faults hold from the first call.
  ASSERT_EQ(reg.ConnectRegistry("OTHER", kHkeyLocalMachine, root, kDefaultCallTimeout), 0u);
  EXPECT_EQ(reg.EnumKey(root, 0, name), kRpcServerUnavailable);
  reg.CloseKey(root);
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

// A call marked "raise" throws instead of answering (a backend failing inside), held back
// by after_calls as any fault; the machine's other calls answer as before.
TEST(LabFaults, ACallMarkedRaiseThrowsInsteadOfAnswering) {
  testsupport::TestLab lab(R"({"machines": [
      {"name": "ODD", "domain": "LAB", "shares": ["ADMIN$"],
       "faults": {"share": "raise", "registry_connect": "raise", "after_calls": 1}}]})");
  NetConnections& connections = *lab.network().connections;
  EXPECT_EQ(connections.ShareExists("\\\\ODD\\ADMIN$"), 0u);  // its first call: held back
  EXPECT_THROW(connections.ShareExists("\\\\ODD\\ADMIN$"), lab::LabCallRaised);
  HKey root;
  try {
    lab.registry().ConnectRegistry("ODD", kHkeyLocalMachine, root, kDefaultCallTimeout);
    ADD_FAILURE() << "the connection answered";
  } catch (const lab::LabCallRaised& e) {
    EXPECT_STREQ(e.what(), "lab machine ODD: the registry_connect call raised an error");
  }
  EXPECT_EQ(connections.AddConnection("\\\\ODD", std::nullopt, std::nullopt), 0u);  // not marked
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST(LabLatency, EachRemoteCallWaitsTheMachinesLatencyOnTheClock) {
  labtest::BasicLab lab;
  Registry& reg = *lab.net.registry;
  using std::chrono::milliseconds;
  struct Case {
    const char* machine;
    milliseconds timeout;
    WinError expected;
    milliseconds slept;
  } cases[] = {
      {"PC01", milliseconds(1000), 0, milliseconds(2)},         // its own latency_ms
      {"WS01", milliseconds(1000), 0, milliseconds(1)},         // the lab's
      {"ADMIN-WS", milliseconds(1000), 0, milliseconds(0)},     // the local computer
      {"PC01", milliseconds(1), kErrorTimeout, milliseconds(1)},  // gives up after the time-out
  };
  const lab::LabWorld& world = *lab.lab.world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine);
    const bool remote = c.slept.count() > 0;  // the local computer is read without the network
    const auto before = lab.clock.Slept();
    const uint64_t callsBefore = world.NetworkCalls();
    HKey root;
    EXPECT_EQ(reg.ConnectRegistry(c.machine, kHkeyLocalMachine, root, c.timeout), c.expected);
    EXPECT_EQ(lab.clock.Slept() - before, c.slept);
    EXPECT_EQ(world.NetworkCalls() - callsBefore, remote ? 1u : 0u);  // one that timed out counts too
    if (!root) continue;
    // Calls on the connection wait again, and keep its time-out.
    HKey key;
    const auto opened = lab.clock.Slept();
    EXPECT_EQ(reg.OpenKey(root, "SOFTWARE", kKeyRead, key), 0u);
    EXPECT_EQ(lab.clock.Slept() - opened, c.slept);
    EXPECT_EQ(world.NetworkCalls() - callsBefore, remote ? 2u : 0u);
    reg.CloseKey(key);
    reg.CloseKey(root);
  }
  // An echo goes over the network too.
  IcmpHandle echo;
  ASSERT_EQ(lab.net.icmp->CreateFile(echo), 0u);
  EchoResult result;
  const uint64_t callsBefore = world.NetworkCalls();
  EXPECT_EQ(lab.net.icmp->SendEcho(echo, *ParseIpv4("10.0.0.11"), {}, milliseconds(1000), result), 1u);
  EXPECT_EQ(world.NetworkCalls() - callsBefore, 1u);
  lab.net.icmp->CloseHandle(echo);
}

TEST(LabThreads, ThirtyWorkersShareTheLabSafely) {
  labtest::BasicLab lab;
  Network net = lab.net;
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 30; ++t) {
    workers.emplace_back([&, t] {
      const std::string machine = t % 3 == 0 ? "PC01" : "WS0" + std::to_string(1 + t % 3);
      for (int i = 0; i < 200; ++i) {
        HKey root, key;
        if (net.registry->ConnectRegistry(machine, kHkeyLocalMachine, root, kDefaultCallTimeout) != 0) ++failures;
        if (net.registry->OpenKey(root, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", kKeyRead, key) != 0)
          ++failures;
        RegData data;
        if (net.registry->QueryValue(key, "CurrentVersion", data) != 0) ++failures;
        if (t % 5 == 0 && i % 20 == 0) {  // some write, which copies a shared registry once
          HKey created;
          if (net.registry->CreateKey(root, "Software\\T" + std::to_string(t), kKeyAllAccess, {}, created, nullptr) != 0)
            ++failures;
          net.registry->CloseKey(created);
        }
        net.registry->CloseKey(key);
        net.registry->CloseKey(root);

        ScHandle manager, service;
        net.services->OpenManager("PC01", kScManagerAllAccess, manager, kDefaultCallTimeout);
        if (net.services->OpenService(manager, "Spooler", kServiceAllAccess, service) != 0) ++failures;
        const WinError started = net.services->Start(service);
        if (started != 0 && started != kErrorServiceAlreadyRunning) ++failures;
        net.services->Close(service);
        net.services->Close(manager);

        const WinError added = net.connections->AddConnection("\\\\SECURE", std::string("SECURE\\admin"),
                                                              std::string("S3cret!"), 0, kDefaultCallTimeout);
        if (added != 0) ++failures;
        net.connections->CancelConnection("\\\\SECURE", true);

        AccountLookup account;
        if (net.security->LookupAccountName("PC01", "auditor", account, kDefaultCallTimeout) != 0) ++failures;
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(failures.load(), 0);
  // Every call went to a remote machine and is counted once: eight a round, and the writes.
  EXPECT_EQ(lab.lab.world->NetworkCalls(), 30u * 200u * 8u + 6u * 10u);
  EXPECT_EQ(dynamic_cast<lab::LabRegistry&>(*net.registry).OpenHandles(), 0u);
  // Each machine's private copy holds what its own workers wrote (T10 and T25 on WS02).
  for (const char* machine : {"WS02", "WS03", "WS01"}) {
    HKey root, key;
    ASSERT_EQ(net.registry->ConnectRegistry(machine, kHkeyLocalMachine, root, kDefaultCallTimeout), 0u);
    EXPECT_EQ(net.registry->OpenKey(root, "Software\\T10", kKeyRead, key) == 0, std::string(machine) == "WS02")
        << machine;
    net.registry->CloseKey(key);
    net.registry->CloseKey(root);
  }
}

}  // namespace
