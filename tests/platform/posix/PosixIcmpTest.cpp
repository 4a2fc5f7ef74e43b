#include "platform/posix/PosixIcmp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/PrivateNetwork.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;
using platform::posix::IcmpSocketKind;
using platform::posix::PosixIcmp;
using testsupport::PrivateNetwork;

struct Echo {
  WinError opened = kErrorSuccess;
  uint32_t replies = 0;
  EchoResult result;
  std::chrono::milliseconds took{0};
};

// One echo with 32 bytes of "X" on a handle of its own.
Echo Ping(Icmp& icmp, std::string_view address, std::chrono::milliseconds timeout) {
  Echo echo;
  IcmpHandle handle;
  echo.opened = icmp.CreateFile(handle);
  if (echo.opened != kErrorSuccess) return echo;
  const std::vector<uint8_t> data(32, 'X');
  const auto start = std::chrono::steady_clock::now();
  echo.replies = icmp.SendEcho(handle, InetAddr(address), data, timeout, echo.result);
  echo.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(icmp.CloseHandle(handle), kErrorSuccess);
  return echo;
}

void ExpectReplyFromLoopback(const Echo& echo) {
  EXPECT_EQ(echo.replies, 1u);
  EXPECT_EQ(echo.result.status, kIpSuccess);
  EXPECT_EQ(echo.result.from, kLoopbackAddress);
  EXPECT_EQ(echo.result.dataSize, 32u);
  EXPECT_LT(echo.result.roundTripMs, 1000u);
}

// A namespace where ping sockets are allowed for every group, so both socket kinds work as root.
std::unique_ptr<PrivateNetwork> MakeNetwork(std::string& whyNot) {
  auto network = PrivateNetwork::Create(whyNot);
  if (network && !network->Shell("echo '0 2147483647' > /proc/sys/net/ipv4/ping_group_range")) {
    whyNot = "cannot allow ping sockets in the test's namespace";
    return nullptr;
  }
  return network;
}

TEST(PosixIcmpThreads, LoopbackRepliesFromManyThreadsAtOnce) {
  PosixIcmp icmp;
  if (Ping(icmp, "127.0.0.1", 1000ms).opened == kErrorAccessDenied) {
    GTEST_SKIP() << "neither ping sockets (net.ipv4.ping_group_range) nor raw sockets are allowed";
  }
  // Raw sockets see each other's replies; every echo must still get its own.
  std::vector<std::jthread> workers;
  std::vector<std::vector<Echo>> echoes(8);
  for (auto& mine : echoes) {
    workers.emplace_back([&icmp, &mine] {
      for (int i = 0; i < 5; ++i) mine.push_back(Ping(icmp, "127.0.0.1", 2000ms));
    });
  }
  workers.clear();
  for (const auto& mine : echoes) {
    for (const auto& echo : mine) ExpectReplyFromLoopback(echo);
  }
}

TEST(PosixIcmp, HandlesAndDataAreChecked) {
  PosixIcmp icmp;
  EchoResult result;
  const std::vector<uint8_t> data(32, 'X');
  EXPECT_EQ(icmp.SendEcho(IcmpHandle{999}, kLoopbackAddress, data, 100ms, result), 0u);
  EXPECT_EQ(result.status, kErrorInvalidHandle);
  EXPECT_EQ(icmp.CloseHandle(IcmpHandle{999}), kErrorInvalidHandle);

  IcmpHandle handle;
  if (icmp.CreateFile(handle) != kErrorSuccess) GTEST_SKIP() << "ICMP sockets are not allowed";
  const std::vector<uint8_t> huge(65501, 'X');
  EXPECT_EQ(icmp.SendEcho(handle, kLoopbackAddress, huge, 100ms, result), 0u);
  EXPECT_EQ(result.status, kErrorInvalidParameter);
  EXPECT_EQ(icmp.CloseHandle(handle), kErrorSuccess);
  EXPECT_EQ(icmp.CloseHandle(handle), kErrorInvalidHandle);
}

class PosixIcmpKindsThreads : public testing::TestWithParam<IcmpSocketKind> {};

INSTANTIATE_TEST_SUITE_P(Sockets, PosixIcmpKindsThreads,
                         testing::Values(IcmpSocketKind::kDatagram, IcmpSocketKind::kRaw),
                         [](const testing::TestParamInfo<IcmpSocketKind>& kind) { return kind.param == IcmpSocketKind::kRaw ? "Raw" : "Datagram"; });

TEST_P(PosixIcmpKindsThreads, SilentHostTimesOutOnTime) {
  std::string whyNot;
  const auto network = MakeNetwork(whyNot);
  if (!network) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(network->Shell("ip link add qv0 type veth peer name qv1 && ip addr add 10.253.0.1/24 dev qv0 && "
                             "ip link set qv0 up && ip link set qv1 up"));
  PosixIcmp icmp(GetParam());
  bool allowed = true;
  network->Run([&] {
    allowed = Ping(icmp, "127.0.0.1", 1000ms).opened != kErrorAccessDenied;
    if (!allowed) return;
    ExpectReplyFromLoopback(Ping(icmp, "127.0.0.1", 1000ms));
    EXPECT_EQ(Ping(icmp, "10.253.0.1", 1000ms).replies, 1u);
  });
  if (!allowed) GTEST_SKIP() << "this kind of ICMP socket is not allowed";
  ASSERT_TRUE(network->Shell("echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all"));
  network->Run([&] {
    const auto echo = Ping(icmp, "10.253.0.1", 150ms);
    EXPECT_EQ(echo.replies, 0u);
    EXPECT_EQ(echo.result.status, kIpReqTimedOut);
    EXPECT_GE(echo.took, 145ms);
    EXPECT_LT(echo.took, 1000ms);
    for (const auto timeout : {0ms, -5ms}) {
      const auto quick = Ping(icmp, "10.253.0.1", timeout);
      EXPECT_EQ(quick.result.status, kIpReqTimedOut);
      EXPECT_LT(quick.took, 100ms);
    }
  });
}

// The test's namespace routes 10.253.0.0/16 through a second namespace acting as a router,
// which answers with ICMP errors; addresses outside it have no route at all.
TEST_P(PosixIcmpKindsThreads, UnreachableHostsGiveTheirStatus) {
  std::string whyNot;
  const auto client = MakeNetwork(whyNot);
  const auto router = client ? PrivateNetwork::Create(whyNot) : nullptr;
  if (!router) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(client->Shell("ip link add qv0 type veth peer name qv1 netns " + router->Path() +
                            " && ip addr add 10.253.1.1/30 dev qv0 && ip link set qv0 up"));
  ASSERT_TRUE(router->Shell("ip addr add 10.253.1.2/30 dev qv1 && ip link set qv1 up && "
                            "echo 1 > /proc/sys/net/ipv4/ip_forward && echo 0 > /proc/sys/net/ipv4/icmp_ratelimit && "
                            "ip route add unreachable 10.253.9.0/24"));
  ASSERT_TRUE(client->Shell("ip route add 10.253.0.0/16 via 10.253.1.2"));

  struct Case {
    const char* address;
    IpStatus status;
    const char* from;
  };
  const Case cases[] = {
      {"10.253.9.1", kIpDestHostUnreachable, "10.253.1.2"},  // the router's "unreachable" route
      {"10.253.6.1", kIpDestNetUnreachable, "10.253.1.2"},   // the router has no route
      {"10.200.0.1", kIpDestNetUnreachable, "0.0.0.0"},      // we have no route: nothing is sent
  };
  PosixIcmp icmp(GetParam());
  bool allowed = true;
  client->Run([&] {
    allowed = Ping(icmp, "127.0.0.1", 1000ms).opened != kErrorAccessDenied;
    if (!allowed) return;
    // The router itself answers, once the new link is up (a busy machine may take a moment).
    bool routerUp = false;
    for (int attempt = 0; attempt < 10 && !routerUp; ++attempt) routerUp = Ping(icmp, "10.253.1.2", 500ms).replies == 1u;
    ASSERT_TRUE(routerUp);
    for (const auto& c : cases) {
      const auto echo = Ping(icmp, c.address, 2000ms);
      EXPECT_EQ(echo.replies, 0u) << c.address;
      EXPECT_EQ(echo.result.status, c.status) << c.address;
      EXPECT_EQ(InetNtoa(echo.result.from), c.from) << c.address;
    }
  });
  if (!allowed) GTEST_SKIP() << "this kind of ICMP socket is not allowed";
}

}  // namespace
