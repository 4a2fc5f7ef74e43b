#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/LastError.h"
#include "queue/AltCredentialKey.h"
#include "queue/AltPasswordCodec.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFieldChars = 150;

mode_t Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

class AltCredentialKeyTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;
  const fs::path keyPath_ = dir_ / "config/Quorvane/AlternateCredentials.key";
};

TEST_F(AltCredentialKeyTest, SealsWithANewOwnerOnlyKeyAndOpensAgain) {
  queue::AltCredentialKey key(keyPath_);
  const auto sealed = key.Seal("S3cret!", kFieldChars);
  ASSERT_TRUE(sealed) << base::LastErrorText();
  EXPECT_TRUE(queue::IsSealedAltPassword(*sealed));
  EXPECT_EQ(sealed->find("S3cret"), std::string::npos);
  EXPECT_NE(queue::DecodeAltPassword(*sealed), "S3cret!");
  EXPECT_EQ(key.Open(*sealed), "S3cret!");
  EXPECT_NE(key.Seal("S3cret!", kFieldChars), sealed);  // a fresh nonce each time

  EXPECT_EQ(Mode(keyPath_), 0600u);
  EXPECT_EQ(Mode(keyPath_.parent_path()), 0700u);
  EXPECT_EQ(fs::file_size(keyPath_), 32u);
  EXPECT_EQ(std::distance(fs::directory_iterator(keyPath_.parent_path()), {}), 1);  // no temporary left

  // Another object on the same file (the next run) opens it; another key does not.
  queue::AltCredentialKey again(keyPath_);
  EXPECT_EQ(again.Open(*sealed), "S3cret!");
  queue::AltCredentialKey other(dir_ / "other.key");
  ASSERT_TRUE(other.Seal("x", kFieldChars));
  EXPECT_EQ(other.Open(*sealed), std::nullopt);
  EXPECT_EQ(base::LastErrorText(),
            "The stored password was not sealed with this user's credential key, or it was altered");
}

TEST_F(AltCredentialKeyTest, AlteredOrForeignFormsAreRefused) {
  queue::AltCredentialKey key(keyPath_);
  std::string sealed = *key.Seal("password", kFieldChars);
  std::string altered = sealed;
  altered[10] = altered[10] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {altered, sealed.substr(0, 20), std::string("!"), std::string("!!!!"),
                                 queue::EncodeAltPassword("password")}) {
    EXPECT_EQ(key.Open(bad), std::nullopt) << bad;
  }
}

TEST_F(AltCredentialKeyTest, LongestPasswordThatFitsTheField) {
  queue::AltCredentialKey key(keyPath_);
  const auto longest = key.Seal(std::string(71, 'p'), kFieldChars);
  ASSERT_TRUE(longest);
  EXPECT_LE(longest->size(), kFieldChars);
  EXPECT_EQ(key.Open(*longest), std::string(71, 'p'));
  EXPECT_EQ(key.Seal(std::string(72, 'p'), kFieldChars), std::nullopt);
  EXPECT_EQ(key.Seal("", kFieldChars).has_value(), true);
}

TEST_F(AltCredentialKeyTest, KeyOthersCanReadIsNotUsed) {
  queue::AltCredentialKey maker(keyPath_);
  const std::string sealed = *maker.Seal("pw", kFieldChars);
  fs::permissions(keyPath_, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  queue::AltCredentialKey key(keyPath_);
  EXPECT_EQ(key.Open(sealed), std::nullopt);
  EXPECT_NE(base::LastErrorText().find("can be read by other users"), std::string::npos) << base::LastErrorText();
  EXPECT_EQ(key.Seal("pw", kFieldChars), std::nullopt);  // nor replaced
}

TEST_F(AltCredentialKeyTest, OpeningNeverMakesAKey) {
  queue::AltCredentialKey key(keyPath_);
  EXPECT_EQ(key.Open("!AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), std::nullopt);
  EXPECT_FALSE(fs::exists(keyPath_));

  testsupport::WriteFile(keyPath_, "short");
  fs::permissions(keyPath_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  EXPECT_EQ(key.Seal("pw", kFieldChars), std::nullopt);
  EXPECT_NE(base::LastErrorText().find("is not a key of this program"), std::string::npos) << base::LastErrorText();
  EXPECT_EQ(testsupport::ReadFile(keyPath_), "short");  // never overwritten
}

using AltCredentialKeyThreads = AltCredentialKeyTest;  // its cases start threads

TEST_F(AltCredentialKeyThreads, ProgramsMakingTheKeyAtOnceShareOne) {
  std::vector<std::optional<std::string>> sealed(4);
  {
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < sealed.size(); ++i) {
      threads.emplace_back([&, i] {
        queue::AltCredentialKey key(keyPath_);  // each its own object, like separate processes
        sealed[i] = key.Seal("same", kFieldChars);
      });
    }
  }
  queue::AltCredentialKey key(keyPath_);
  for (const auto& s : sealed) {
    ASSERT_TRUE(s);
    EXPECT_EQ(key.Open(*s), "same");
  }
}

}  // namespace
