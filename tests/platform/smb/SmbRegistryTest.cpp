// The smb backend's registry against real Samba servers on loopback addresses: the same
// keys and values as the .reg file they were loaded from, Windows' codes for each failure,
// one session per machine, time-outs and stop requests.
#include <gtest/gtest.h>

#if QUORVANE_HAVE_SMB

#include <future>
#include <optional>
#include <thread>

#include "platform/MemoryRegistry.h"
#include "platform/RegValueData.h"
#include "platform/StoreRegistry.h"
#include "platform/reg/RegFileReader.h"
#include "platform/smb/SmbNetwork.h"
#include "platform/smb/SmbRegistry.h"
#include "support/SilentServer.h"
#include "support/SmbPeer.h"
#include "support/Wait.h"

namespace {

using testsupport::SilentServer;

using namespace std::chrono_literals;
using platform::HKey;
using platform::Registry;
using platform::WinError;
using testsupport::SmbPeer;

constexpr const char* kTestKey = "SOFTWARE\\Quorvane Test";

// Holds more than the 64 KiB first offered for a value, so the client must ask again.
std::string BigValueLine() {
  std::string line = "\"Big\"=hex:";
  for (int i = 0; i < 70000; ++i) line += (i ? "," : "") + std::string(i % 2 ? "5a" : "a5");
  return line + "\n";
}

std::string PeerRegistry() {
  return "Windows Registry Editor Version 5.00\n\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane Test]\n"
         "\"Name\"=\"Peer value\"\n"
         "\"Count\"=dword:0000002a\n"
         "\"Path\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,00,25,00,00,00\n"
         "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
         "\"Bin\"=hex:01,02,03\n" +
         BigValueLine() +
         "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane Test\\Sub]\n"
         "@=\"default\"\n"
         "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane Test\\Sub\\Ünïcødé Kèy]\n"
         "\"Wört\"=\"größer\"\n"
         "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Secret]\n"
         "\"Hidden\"=\"x\"\n"
         "\n";  // net registry import loses the last value without this blank line
}

// Only administrators may use HKLM\SOFTWARE\Secret.
constexpr const char* kSecretSddl = "HKLM\\SOFTWARE\\Secret\tO:BAG:SYD:(A;;RPWPCCDCLCRCWOWDSDSW;;;BA)\n";

// A key tree through the Registry calls as one comparable text.
std::string Dump(Registry& registry, HKey key, const std::string& path) {
  std::string out = "[" + path + "]\n";
  platform::RegValue value;
  for (uint32_t i = 0;; ++i) {
    const WinError error = registry.EnumValue(key, i, value);
    if (error == platform::kErrorNoMoreItems) break;
    if (error) return out + "<EnumValue " + std::to_string(error) + ">\n";
    platform::RegData queried;
    const WinError queryError = registry.QueryValue(key, value.name, queried);
    out += "  " + value.name + " " + platform::RegTypeName(value.data.type) + " " +
           std::to_string(value.data.bytes.size()) + (queryError ? " <QueryValue failed>" : "") +
           (queried.bytes == value.data.bytes ? "" : " <QueryValue differs>") + "\n";
    if (value.data.bytes.size() < 64) out += "    " + std::string(value.data.bytes.begin(), value.data.bytes.end()) + "\n";
  }
  std::string name;
  for (uint32_t i = 0;; ++i) {
    const WinError error = registry.EnumKey(key, i, name);
    if (error == platform::kErrorNoMoreItems) break;
    if (error) return out + "<EnumKey " + std::to_string(error) + ">\n";
    HKey sub;
    if (const WinError openError = registry.OpenKey(key, name, platform::kKeyRead, sub))
      return out + "<OpenKey " + name + " " + std::to_string(openError) + ">\n";
    out += Dump(registry, sub, path + "\\" + name);
    registry.CloseKey(sub);
  }
  return out;
}

class SmbRegistryThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = SmbPeer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    peer_.emplace(SmbPeer::Address(0), "PEER", PeerRegistry(), kSecretSddl);
    std::string problem;
    ASSERT_TRUE(peer_->Start(problem)) << problem;
  }

  platform::smb::SmbNetwork Network(const std::string& user, std::optional<std::string> password = {},
                                    std::chrono::milliseconds idleTime = 30s) {
    platform::smb::SmbOptions options;
    options.defaultLogin = {"", user, password.value_or(peer_->password())};
    options.addresses[peer_->name()] = peer_->address();
    options.idleTime = idleTime;
    return platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  }

  std::optional<SmbPeer> peer_;
};

TEST_F(SmbRegistryThreads, ServesTheKeysAndValuesOfItsRegFile) {
  platform::MemoryRegistry store;
  platform::ApplyRegFile(platform::ParseRegFile(PeerRegistry(), "peer.reg"), store.Root());
  platform::StoreRegistry lab(store.Root(), "LAB");
  HKey labRoot, labKey;
  ASSERT_EQ(lab.ConnectRegistry("", platform::kHkeyLocalMachine, labRoot, 5s), 0u);
  ASSERT_EQ(lab.OpenKey(labRoot, kTestKey, platform::kKeyRead, labKey), 0u);

  auto smb = Network(SmbPeer::kAdmin);
  Registry& registry = *smb.network.registry;
  HKey root, key;
  ASSERT_EQ(registry.ConnectRegistry("\\\\PEER", platform::kHkeyLocalMachine, root, 10s), 0u);
  ASSERT_EQ(registry.OpenKey(root, kTestKey, platform::kKeyRead, key), 0u);
  EXPECT_EQ(Dump(registry, key, kTestKey), Dump(lab, labKey, kTestKey));

  platform::RegKeyInfo info;
  ASSERT_EQ(registry.QueryInfoKey(key, info), 0u);
  EXPECT_EQ(info.subKeys, 1u);
  EXPECT_EQ(info.values, 6u);
  EXPECT_GE(info.maxValueLen, 70000u);
  platform::RegData missing;
  EXPECT_EQ(registry.QueryValue(key, "Nothing", missing), platform::kErrorFileNotFound);
  HKey none;
  EXPECT_EQ(registry.OpenKey(root, "SOFTWARE\\Nothing", platform::kKeyRead, none), platform::kErrorFileNotFound);
  EXPECT_EQ(registry.CloseKey(key), 0u);
  EXPECT_EQ(registry.CloseKey(key), platform::kErrorInvalidHandle);
  EXPECT_EQ(registry.CloseKey(root), 0u);
}

TEST_F(SmbRegistryThreads, SessionsOfSeveralThreadsWalkSideBySide) {
  // Each thread has a backend, and so a session, of its own: Samba is entered from all.
  auto first = Network(SmbPeer::kAdmin);
  HKey root, key;
  ASSERT_EQ(first.network.registry->ConnectRegistry("PEER", platform::kHkeyLocalMachine, root, 10s), 0u);
  ASSERT_EQ(first.network.registry->OpenKey(root, kTestKey, platform::kKeyRead, key), 0u);
  const std::string expected = Dump(*first.network.registry, key, kTestKey);
  std::vector<std::future<std::string>> walks;
  for (int i = 0; i < 4; ++i) {
    walks.push_back(std::async(std::launch::async, [&] {
      auto smb = Network(SmbPeer::kAdmin);
      HKey threadRoot, threadKey;
      if (smb.network.registry->ConnectRegistry("PEER", platform::kHkeyLocalMachine, threadRoot, 10s) ||
          smb.network.registry->OpenKey(threadRoot, kTestKey, platform::kKeyRead, threadKey))
        return std::string("<no connection>");
      std::string all;
      for (int walk = 0; walk < 3; ++walk) all += Dump(*smb.network.registry, threadKey, kTestKey);
      return all;
    }));
  }
  for (auto& walk : walks) EXPECT_EQ(walk.get(), expected + expected + expected);
}

TEST_F(SmbRegistryThreads, AnswersWindowsCodesForWhatFails) {
  const std::string noServer = SmbPeer::Address(1);
  const struct {
    const char* what;
    std::string machine;
    std::string user;
    std::optional<std::string> password;
    WinError expected;
  } cases[] = {
      {"wrong password", "PEER", SmbPeer::kAdmin, "not the password", platform::kErrorLogonFailure},
      {"unknown account", "PEER", "nobody-here", "x", platform::kErrorLogonFailure},
      {"no server at the address", noServer, SmbPeer::kAdmin, {}, platform::kErrorBadNetPath},
      {"a name nobody knows", "no-such-machine.invalid", SmbPeer::kAdmin, {}, platform::kErrorBadNetPath},
      {"this computer", "\\\\TESTHOST", SmbPeer::kAdmin, {}, platform::kErrorNotSupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto smb = Network(c.user, c.password);
    HKey root;
    EXPECT_EQ(smb.network.registry->ConnectRegistry(c.machine, platform::kHkeyLocalMachine, root, 10s), c.expected);
  }
}

TEST_F(SmbRegistryThreads, KeysGuardedForAdministratorsAreDeniedToOtherUsers) {
  for (const auto& [user, expected] : {std::pair{SmbPeer::kAdmin, 0u}, std::pair{SmbPeer::kUser, 5u}}) {
    SCOPED_TRACE(user);
    auto smb = Network(user);
    HKey root, key;
    ASSERT_EQ(smb.network.registry->ConnectRegistry("PEER", platform::kHkeyLocalMachine, root, 10s), 0u);
    EXPECT_EQ(smb.network.registry->OpenKey(root, "SOFTWARE\\Secret", platform::kKeyRead, key), expected);
    HKey created;
    EXPECT_EQ(smb.network.registry->CreateKey(root, "SOFTWARE\\Secret\\New", platform::kKeyAllAccess, {}, created),
              expected);
  }
}

TEST_F(SmbRegistryThreads, CreatesWritesAndDeletesKeys) {
  auto smb = Network(SmbPeer::kAdmin);
  Registry& registry = *smb.network.registry;
  HKey root, key;
  ASSERT_EQ(registry.ConnectRegistry("PEER", platform::kHkeyLocalMachine, root, 10s), 0u);
  bool created = false;
  ASSERT_EQ(registry.CreateKey(root, "SOFTWARE\\Quorvane Test\\Made", platform::kKeyAllAccess, {}, key, &created), 0u);
  EXPECT_TRUE(created);
  ASSERT_EQ(registry.SetValue(key, "Text", platform::RegData{platform::kRegSz, {'h', 'i', 0}}), 0u);
  platform::RegData read;
  ASSERT_EQ(registry.QueryValue(key, "Text", read), 0u);
  EXPECT_EQ(read.bytes, (std::vector<uint8_t>{'h', 'i', 0}));
  ASSERT_EQ(registry.CloseKey(key), 0u);
  ASSERT_EQ(registry.CreateKey(root, "SOFTWARE\\Quorvane Test\\Made", platform::kKeyAllAccess, {}, key, &created), 0u);
  EXPECT_FALSE(created);
  ASSERT_EQ(registry.CloseKey(key), 0u);
  EXPECT_EQ(registry.DeleteKey(root, "SOFTWARE\\Quorvane Test\\Made"), 0u);
  EXPECT_EQ(registry.OpenKey(root, "SOFTWARE\\Quorvane Test\\Made", platform::kKeyRead, key),
            platform::kErrorFileNotFound);
}

TEST_F(SmbRegistryThreads, OneSessionPerMachineClosedWhenIdle) {
  auto smb = Network(SmbPeer::kAdmin, {}, 50ms);
  Registry& registry = *smb.network.registry;
  std::vector<HKey> keys;
  for (int i = 0; i < 5; ++i) {
    HKey root, key;
    ASSERT_EQ(registry.ConnectRegistry("PEER", platform::kHkeyLocalMachine, root, 10s), 0u);
    ASSERT_EQ(registry.OpenKey(root, kTestKey, platform::kKeyRead, key), 0u);
    keys.insert(keys.end(), {root, key});
  }
  EXPECT_EQ(smb.sessions->OpenLinks(), 1u);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(smb.sessions->OpenLinks(), 1u) << "closed while keys were open";
  for (const HKey key : keys) EXPECT_EQ(registry.CloseKey(key), 0u);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return smb.sessions->OpenLinks() == 0; }, "the idle session to close"));
}

TEST_F(SmbRegistryThreads, AServerStoppedMidWalkFailsTheNextCallAndIsReachedAgainOnceBack) {
  auto smb = Network(SmbPeer::kAdmin);
  Registry& registry = *smb.network.registry;
  HKey root, key;
  ASSERT_EQ(registry.ConnectRegistry("PEER", platform::kHkeyLocalMachine, root, 10s), 0u);
  ASSERT_EQ(registry.OpenKey(root, kTestKey, platform::kKeyRead, key), 0u);
  peer_->Stop();
  std::string name;
  EXPECT_EQ(registry.EnumKey(key, 0, name), platform::kRpcServerUnavailable);
  HKey again;
  EXPECT_EQ(registry.ConnectRegistry("PEER", platform::kHkeyLocalMachine, again, 10s), platform::kErrorBadNetPath);
  std::string problem;
  ASSERT_TRUE(peer_->Start(problem)) << problem;
  ASSERT_EQ(registry.ConnectRegistry("PEER", platform::kHkeyLocalMachine, again, 10s), 0u);
  EXPECT_EQ(registry.OpenKey(again, kTestKey, platform::kKeyRead, key), 0u);
}

TEST(SmbCallLimitsThreads, AServerThatNeverAnswersTimesOutOrIsStopped) {
  platform::smb::SmbOptions options;
  options.defaultLogin = {"", "someone", "secret"};
  auto smb = platform::smb::MakeSmbNetwork(options, {"TESTHOST", "", "tester"});
  // Goes before the backend, so that the calls given up on end (the connections are reset)
  // while the backend waits for them.
  SilentServer silent(SmbPeer::Address(2));
  if (!silent.listening()) GTEST_SKIP() << "cannot listen on port 445 (needs root)";
  HKey root;
  EXPECT_EQ(smb.network.registry->ConnectRegistry(SmbPeer::Address(2), platform::kHkeyLocalMachine, root, 200ms),
            platform::kErrorTimeout);

  auto pending = std::async(std::launch::async, [&] {
    HKey other;
    return smb.network.registry->ConnectRegistry(SmbPeer::Address(2), platform::kHkeyLocalMachine, other, 600s);
  });
  EXPECT_EQ(testsupport::AnswerOnceStopped(std::move(pending), [&] { smb.sessions->StopCalls(); }),
            platform::smb::kErrorCancelled);
}

}  // namespace

#else

TEST(SmbRegistryThreads, Skipped) {
  GTEST_SKIP() << "built without the smb backend (Samba's client libraries were not installed)";
}

#endif
