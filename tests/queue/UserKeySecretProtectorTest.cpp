#include "queue/UserKeySecretProtector.h"

#include <gtest/gtest.h>

#include "app/LiveUpdateSettings.h"
#include "support/MemoryUserRegistry.h"
#include "support/TestSupport.h"

namespace {

constexpr const char* kKey = "Software\\Quorvane\\LiveUpdateSettings";

TEST(UserKeySecretProtectorTest, UpdatePasswordIsStoredSealedWithTheUsersKey) {
  testsupport::TempDir dir;
  queue::AltCredentialKey key(dir / "user.key");
  queue::UserKeySecretProtector protector(key);
  testsupport::MemoryUserRegistry reg;

  app::LiveUpdateSettings s;
  s.HttpPassword = "Upd4te!";
  ASSERT_TRUE(app::WriteLiveUpdateSettings(reg, s, &protector));
  const std::string stored = reg.GetText(kKey, "HttpPassword");
  EXPECT_EQ(stored.find("Upd4te"), std::string::npos);
  EXPECT_TRUE(protector.IsSealed(stored));

  app::LiveUpdateSettings back;
  ASSERT_TRUE(app::ReadLiveUpdateSettings(reg, back, &protector));
  EXPECT_EQ(back.HttpPassword, "Upd4te!");

  // Another user's key opens nothing: the password reads as empty.
  queue::AltCredentialKey otherKey(dir / "other.key");
  queue::UserKeySecretProtector other(otherKey);
  ASSERT_TRUE(app::ReadLiveUpdateSettings(reg, back, &other));
  EXPECT_EQ(back.HttpPassword, "");
}

TEST(UserKeySecretProtectorTest, PasswordsTypedByOlderVersionsReadAsTheyAre) {
  testsupport::TempDir dir;
  queue::AltCredentialKey key(dir / "user.key");
  queue::UserKeySecretProtector protector(key);
  testsupport::MemoryUserRegistry reg;
  for (const char* typed : {"plain", "!secret", "!AAAA", ""}) {
    reg.Put(kKey, "HttpPassword", typed);
    app::LiveUpdateSettings s;
    ASSERT_TRUE(app::ReadLiveUpdateSettings(reg, s, &protector));
    EXPECT_EQ(s.HttpPassword, typed);
  }
}

}  // namespace
