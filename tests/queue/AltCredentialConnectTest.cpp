#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CredentialLab.h"
#include "base/LastError.h"
#include "platform/Registry.h"
#include "queue/AdministratorProbe.h"
#include "queue/AltCredentialConnect.h"
#include "registry/RegistryContext.h"
#include "registry/RegistryVOZ.h"

namespace {

using queuetest::CredentialLab;
using queuetest::kLabPassword;

// Passes every call on to the lab and remembers the passwords of the connections asked for.
class PasswordRecorder : public platform::NetConnections {
 public:
  explicit PasswordRecorder(std::shared_ptr<platform::NetConnections> inner) : inner_(std::move(inner)) {}
  platform::WinError AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                                   const std::optional<std::string>& password, uint32_t flags,
                                   platform::CallTimeout timeout) override {
    passwords.push_back(password.value_or("<none>"));
    return inner_->AddConnection(remoteName, user, password, flags, timeout);
  }
  platform::WinError CancelConnection(std::string_view name, bool force) override {
    return inner_->CancelConnection(name, force);
  }
  platform::WinError ShareExists(std::string_view uncPath, platform::CallTimeout timeout) override {
    return inner_->ShareExists(uncPath, timeout);
  }
  std::vector<std::string> passwords;

 private:
  std::shared_ptr<platform::NetConnections> inner_;
};

class AltCredentialConnectTest : public ::testing::Test {
 protected:
  bool Reachable(const std::string& machine) { return registry::CanConnectRegistry(context_, machine); }
  bool Apply(const std::string& machine, const std::string& user, const std::string& password, bool skip = false,
             const queue::AltConnectOptions& options = {}) {
    return queue::ApplyAltCredential(lab_.net, machine, user, password, skip, options);
  }
  // The connection the lab holds to the machine, cancelled; false when there was none.
  bool HadConnection(const std::string& machine) {
    return lab_.net.connections->CancelConnection("\\\\" + machine, true) == platform::kErrorSuccess;
  }

  CredentialLab lab_;
  registry::RegistryContext context_{lab_.net};
};

TEST_F(AltCredentialConnectTest, DemandingMachineIsReachableAfterTheCredentialAndNotBefore) {
  EXPECT_FALSE(Reachable("SECURE"));
  EXPECT_EQ(lab_.net.connections->ShareExists("\\\\SECURE\\ADMIN$"), platform::kErrorAccessDenied);

  EXPECT_FALSE(Apply("SECURE", "DMZ\\admin", "wrong"));
  EXPECT_EQ(base::LastErrorText(), "The user name or password is incorrect.");
  EXPECT_FALSE(Reachable("SECURE"));

  EXPECT_TRUE(Apply("SECURE", "DMZ\\admin", kLabPassword));
  EXPECT_TRUE(Reachable("SECURE"));
  EXPECT_EQ(lab_.net.connections->ShareExists("\\\\SECURE\\ADMIN$"), platform::kErrorSuccess);

  EXPECT_FALSE(queue::CancelAltCredential(lab_.net, "SECURE"));
  EXPECT_FALSE(Reachable("SECURE"));
  EXPECT_FALSE(queue::CancelAltCredential(lab_.net, "SECURE"));  // nothing left to cancel: still just false
}

TEST_F(AltCredentialConnectTest, MachineTheUserReachesNeedsNoConnection) {
  EXPECT_TRUE(Apply("OPEN", "DMZ\\admin", "not even the right password"));
  EXPECT_FALSE(HadConnection("OPEN"));
  EXPECT_TRUE(Apply("\\\\ADMIN-WS", "x", "y"));  // the local computer
  EXPECT_FALSE(Apply("NOSUCH", "DMZ\\admin", kLabPassword));
}

TEST_F(AltCredentialConnectTest, CredentialsOfASetAreTriedInTurn) {
  const queue::TAltCredentials wrongThenRight{{1, "DMZ\\admin", "wrong"}, {1, "DMZ\\admin", kLabPassword}};
  int used = 99;
  EXPECT_TRUE(queue::ConnectWithAltCredentials(lab_.net, "SECURE", wrongThenRight, false, used));
  EXPECT_EQ(used, 1);
  EXPECT_TRUE(queue::ConnectWithAltCredentials(lab_.net, "SECURE", wrongThenRight, false, used));
  EXPECT_EQ(used, -1);  // already connected: the running user gets through
  ASSERT_TRUE(HadConnection("SECURE"));

  EXPECT_TRUE(queue::ConnectWithAltCredentials(lab_.net, "SECURE", {{1, "DMZ\\admin", kLabPassword}}, false, used));
  EXPECT_EQ(used, 0);
  ASSERT_TRUE(HadConnection("SECURE"));

  EXPECT_FALSE(queue::ConnectWithAltCredentials(lab_.net, "SECURE", {{1, "DMZ\\admin", "wrong"}}, false, used));
  EXPECT_EQ(used, -1);
  EXPECT_EQ(base::LastErrorText(), "The user name or password is incorrect.");
  EXPECT_FALSE(queue::ConnectWithAltCredentials(lab_.net, "SECURE", {}, false, used));
  EXPECT_FALSE(Reachable("SECURE"));
}

TEST_F(AltCredentialConnectTest, LongPasswordIsPassedWholeEveryTime) {
  auto recorder = std::make_shared<PasswordRecorder>(lab_.net.connections);
  platform::Network net = lab_.net;
  net.connections = recorder;
  EXPECT_TRUE(queue::ApplyAltCredential(net, "LONGPW", "DMZ\\admin", queuetest::kLongLabPassword, false));
  EXPECT_EQ(recorder->passwords, std::vector<std::string>{queuetest::kLongLabPassword});
  EXPECT_TRUE(Reachable("LONGPW"));
}

TEST_F(AltCredentialConnectTest, AdministratorProbeCreatesAndDeletesItsKey) {
  ASSERT_TRUE(Apply("SECURE", "DMZ\\admin", kLabPassword));
  registry::TVozRegistry registry(context_, 0x2001F);
  registry.SetRootKey(platform::kHkeyLocalMachine);
  ASSERT_TRUE(registry.Connect("\\\\SECURE"));
  EXPECT_TRUE(queue::ProbeAdministratorAccess(registry, *lab_.net.security));
  EXPECT_FALSE(registry.KeyExists(queue::kAdministratorProbeKey));
  EXPECT_TRUE(registry.KeyExists("SOFTWARE\\Microsoft"));
}

TEST(AltCredentialProbeTest, ProbeDecidesOnlyWhereTheLocalSystemIsNotNt) {
  CredentialLab lab(/*localLsaFails=*/true);  // the probe cannot build its security descriptor
  const queue::AltConnectOptions nt{};
  queue::AltConnectOptions notNt;
  notNt.localSystemIsNt = false;
  const struct {
    const char* machine;
    bool skip;
    const queue::AltConnectOptions& options;
    bool reached;
  } cases[] = {
      {"SECURE", false, nt, true},      // NT: reaching the registry is enough
      {"VISTA", false, nt, true},
      {"SECURE", false, notNt, false},  // the probe runs and fails
      {"SECURE", true, notNt, true},    // skipped for Windows other than 6.0
      {"VISTA", true, notNt, false},    // never skipped for 6.0
  };
  for (const auto& c : cases) {
    int used = 99;
    EXPECT_EQ(queue::ConnectWithAltCredentials(lab.net, c.machine, {{1, "DMZ\\admin", kLabPassword}}, c.skip, used,
                                               c.options),
              c.reached)
        << c.machine << " skip " << c.skip << " nt " << c.options.localSystemIsNt;
    lab.net.connections->CancelConnection(std::string("\\\\") + c.machine, true);
  }
  EXPECT_EQ(base::LastErrorCode(), platform::kRpcServerUnavailable);  // from the failed account lookup

  CredentialLab working;
  int used = 99;
  EXPECT_TRUE(queue::ConnectWithAltCredentials(working.net, "VISTA", {{1, "DMZ\\admin", kLabPassword}}, true, used,
                                               notNt));
  EXPECT_EQ(used, 0);
}

}  // namespace
