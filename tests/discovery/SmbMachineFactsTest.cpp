// The machine facts that come from the network management calls, collected from a real
// Samba server over the smb backend.
#include <gtest/gtest.h>

#if QUORVANE_HAVE_SMB

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "base/DateTime.h"
#include "discovery/MachineFactsCollector.h"
#include "platform/smb/SmbNetwork.h"
#include "support/SmbPeer.h"

namespace {

using testsupport::SmbPeer;

TEST(SmbMachineFactsThreads, TimeOfDayIsTheServersLocalTimeAndTransportsAreNotServedBySamba) {
  if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  SmbPeer peer(SmbPeer::Address(0), "PEER",
               "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane Test]\n\"A\"=\"b\"\n\n");
  std::string problem;
  ASSERT_TRUE(peer.Start(problem)) << problem;
  platform::smb::SmbOptions options;
  options.defaultLogin = {"", SmbPeer::kUser, peer.password()};
  options.addresses["PEER"] = peer.address();
  auto smb = platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  const auto services = discovery::MakeCollectorServices(smb.network);

  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);  // the server runs here, in this time zone
  const double expected = base::FromTimePoint(now).days + static_cast<double>(local.tm_gmtoff) / 86400;
  const std::optional<base::DateTime> time = discovery::RemoteTimeOfDay(services, "PEER");
  ASSERT_TRUE(time);
  EXPECT_LT(std::abs(time->days - expected) * 86400, 5.0) << base::FormatDateTime(*time);

  EXPECT_EQ(discovery::MacAddressOf(services, "PEER", true), std::nullopt);
}

}  // namespace

#else

TEST(SmbMachineFactsThreads, Skipped) {
  GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
}

#endif
