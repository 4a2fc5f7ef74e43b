#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/LastError.h"
#include "queue/AltCredentialStore.h"
#include "queue/AltPasswordCodec.h"
#include "support/TestSupport.h"
#include "tables/TableFile.h"

namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

mode_t Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

class AltCredentialStoreTest : public ::testing::Test {
 protected:
  queue::AltCredentialStore MakeStore() const { return queue::AltCredentialStore(file_, key_); }

  static void Add(queue::AltCredentialStore& store, const std::string& domain, const std::string& user,
                  const std::string& password, const std::string& description = {}) {
    store.Table().Append({{"Domain", domain},
                          {"UserName", user},
                          {"Password", store.StoredPassword(password)},
                          {"Description", description}});
  }
  static std::string Password(queue::AltCredentialStore& store, const std::string& domain) {
    const auto found = store.Find(domain);
    EXPECT_TRUE(found) << domain;
    std::string clear;
    EXPECT_TRUE(found && store.ClearPassword(found->password, clear)) << base::LastErrorText();
    return clear;
  }
  // A file as credential files were written before passwords were sealed.
  void WritePlainFile(const std::vector<std::array<std::string, 4>>& rows) const {
    tables::DataTable table(queue::AltCredentialsLayout());
    for (const auto& r : rows) {
      table.Append({{"Domain", r[0]}, {"UserName", r[1]}, {"Password", queue::EncodeAltPassword(r[2])},
                    {"Description", r[3]}});
    }
    tables::SaveTableFile(table, file_);
  }

  testsupport::TempDir dir_;
  const fs::path file_ = dir_ / "AlternateCredentials.acr";
  const fs::path key_ = dir_ / "config/AlternateCredentials.key";
};

TEST_F(AltCredentialStoreTest, FindsTheFirstRowOfTheDomainIgnoringCase) {
  auto store = MakeStore();
  Add(store, "CORP", "CORP\\auditor", "first");
  Add(store, "WORKGROUP", "admin", "wg");
  Add(store, "corp", "other", "second");
  EXPECT_EQ(store.Find("corp")->userName, "CORP\\auditor");
  EXPECT_EQ(store.Find("Corp")->userName, "CORP\\auditor");
  EXPECT_EQ(Password(store, "workgroup"), "wg");
  EXPECT_FALSE(store.Find("COR"));
  EXPECT_FALSE(store.Find(""));
}

TEST_F(AltCredentialStoreTest, FileRoundTripIsOwnerOnlyAndHoldsNoPassword) {
  {
    auto store = MakeStore();
    Add(store, "CORP", "CORP\\auditor", "S3cret!", "domain admins");
    Add(store, "LAB", "", "", "empty password");
    Add(store, "EU", "eu\\admin", "p\xC3\xA4ss w\xC3\xB6rd");  // UTF-8
    ASSERT_TRUE(store.Save()) << base::LastErrorText();
  }
  EXPECT_EQ(Mode(file_), 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 2);  // the file and the key folder
  const std::string bytes = testsupport::ReadFile(file_);
  for (const std::string secret : {"S3cret!", "UzNjcmV0IQ", "w\xC3\xB6rd"}) EXPECT_FALSE(Contains(bytes, secret));

  auto loaded = MakeStore();
  ASSERT_TRUE(loaded.Load()) << base::LastErrorText();
  ASSERT_EQ(loaded.Table().RowCount(), 3u);
  EXPECT_EQ(loaded.Find("corp")->description, "domain admins");
  EXPECT_EQ(Password(loaded, "CORP"), "S3cret!");
  EXPECT_EQ(Password(loaded, "LAB"), "");
  EXPECT_EQ(Password(loaded, "EU"), "p\xC3\xA4ss w\xC3\xB6rd");
}

TEST_F(AltCredentialStoreTest, PlainBase64FileLoadsAndIsSealedOnTheNextSave) {
  WritePlainFile({{"CORP", "CORP\\auditor", "S3cret!", "old"}, {"WG", "admin", "pw2", ""}});
  fs::permissions(file_, fs::perms::all, fs::perm_options::replace);
  auto store = MakeStore();
  ASSERT_TRUE(store.Load());
  EXPECT_EQ(store.Find("CORP")->password, "UzNjcmV0IQ==");
  EXPECT_EQ(Password(store, "CORP"), "S3cret!");

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Mode(file_), 0600u);
  EXPECT_FALSE(Contains(testsupport::ReadFile(file_), "UzNjcmV0IQ"));
  EXPECT_TRUE(queue::IsSealedAltPassword(store.Find("CORP")->password));  // the list holds the sealed form too
  auto again = MakeStore();
  ASSERT_TRUE(again.Load());
  EXPECT_TRUE(queue::IsSealedAltPassword(again.Find("WG")->password));
  EXPECT_EQ(Password(again, "CORP"), "S3cret!");
  EXPECT_EQ(Password(again, "WG"), "pw2");
}

TEST_F(AltCredentialStoreTest, PasswordTooLongToSealKeepsTheBase64Form) {
  const std::string longest(111, 'L');  // the most the Base64 form holds
  auto store = MakeStore();
  Add(store, "CORP", "u", longest);
  EXPECT_EQ(store.Find("CORP")->password, queue::EncodeAltPassword(longest));
  ASSERT_TRUE(store.Save());
  auto loaded = MakeStore();
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(Password(loaded, "CORP"), longest);
}

TEST_F(AltCredentialStoreTest, UnreadableFileIsRefusedAndTheListKept) {
  auto store = MakeStore();
  EXPECT_FALSE(store.Load());  // missing: an empty list
  EXPECT_TRUE(store.Table().IsEmpty());

  Add(store, "CORP", "u", "p");
  ASSERT_TRUE(store.Save());
  std::string bytes = testsupport::ReadFile(file_);
  const std::vector<std::string> corrupt = {"", "TPF0", bytes.substr(0, bytes.size() / 2), "garbage that is no table"};
  for (const std::string& content : corrupt) {
    testsupport::WriteFile(file_, content);
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(Contains(base::LastErrorText(), file_.filename().string())) << base::LastErrorText();
    ASSERT_EQ(store.Table().RowCount(), 1u);
    EXPECT_EQ(Password(store, "CORP"), "p");
  }
}

TEST_F(AltCredentialStoreTest, SaveThatCannotWriteKeepsTheOldFile) {
  auto store = MakeStore();
  Add(store, "CORP", "u", "p");
  ASSERT_TRUE(store.Save());
  const std::string before = testsupport::ReadFile(file_);

  queue::AltCredentialStore elsewhere(dir_ / "no-such-folder/AlternateCredentials.acr", key_);
  EXPECT_FALSE(elsewhere.Save());
  EXPECT_TRUE(Contains(base::LastErrorText(), "no-such-folder")) << base::LastErrorText();

  fs::create_directory(dir_ / "blocker.acr");  // a folder where the file should go
  queue::AltCredentialStore blocked(dir_ / "blocker.acr", key_);
  Add(blocked, "X", "u", "p");
  EXPECT_FALSE(blocked.Save());
  EXPECT_EQ(testsupport::ReadFile(file_), before);
}

TEST_F(AltCredentialStoreTest, SealedPasswordOfAnotherUserIsNotOpened) {
  auto store = MakeStore();
  Add(store, "CORP", "u", "S3cret!");
  ASSERT_TRUE(store.Save());
  queue::AltCredentialStore otherUser(file_, dir_ / "other/AlternateCredentials.key");
  ASSERT_TRUE(otherUser.Load());
  std::string clear = "untouched";
  EXPECT_FALSE(otherUser.ClearPassword(otherUser.Find("CORP")->password, clear));
  EXPECT_EQ(clear, "");
}

using AltCredentialStoreThreads = AltCredentialStoreTest;  // its cases start threads

TEST_F(AltCredentialStoreThreads, LookupsWhileTheListIsEdited) {
  auto store = MakeStore();
  Add(store, "CORP", "CORP\\auditor", "p");
  std::atomic<bool> done{false};
  std::atomic<int> misses{0};
  std::vector<std::jthread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!done) {
        const auto found = store.Find("corp");
        if (!found || found->userName != "CORP\\auditor") ++misses;
      }
    });
  }
  for (int i = 0; i < 300; ++i) {
    store.Table().Append({{"Domain", "D" + std::to_string(i)}});
    store.Table().Delete(store.Table().Last().GetBookmark());
  }
  done = true;
  readers.clear();
  EXPECT_EQ(misses, 0);
}

}  // namespace

namespace {

// The desktop program's list, edited since it was loaded, saved after a command line
// changed the file: neither loses the other's change.
TEST_F(AltCredentialStoreTest, SavingAnEditedListKeepsWhatAnotherProgramChangedMeanwhile) {
  {
    auto first = MakeStore();
    Add(first, "KEEP", "k", "k-1");
    Add(first, "GONE", "g", "g-1");
    Add(first, "CHANGED", "c", "c-1");
    ASSERT_TRUE(first.Save());
  }
  auto window = MakeStore();
  ASSERT_TRUE(window.Load());
  {
    auto commandLine = MakeStore();
    ASSERT_TRUE(commandLine.Load());
    Add(commandLine, "ADDED", "a", "a-1");
    auto& table = commandLine.Table();
    for (const tables::Row& row : table.Rows()) {
      if (row.Text(table.FieldIndex("Domain")) == "GONE") table.Delete(row.GetBookmark());
      if (row.Text(table.FieldIndex("Domain")) == "CHANGED") table.Update(row.GetBookmark(), {{"UserName", "c2"}});
    }
    ASSERT_TRUE(commandLine.Save());
  }
  Add(window, "MINE", "m", "m-1");
  ASSERT_TRUE(window.SaveKeepingOtherChanges()) << base::LastErrorText();

  auto after = MakeStore();
  ASSERT_TRUE(after.Load());
  std::vector<std::string> rows;
  for (const tables::Row& row : after.Table().Rows())
    rows.push_back(std::string(row.Text(after.Table().FieldIndex("Domain"))) + "/" +
                   std::string(row.Text(after.Table().FieldIndex("UserName"))));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"ADDED/a", "CHANGED/c2", "KEEP/k", "MINE/m"}));
  EXPECT_EQ(Password(after, "ADDED"), "a-1");
}

}  // namespace
