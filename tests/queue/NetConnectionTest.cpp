#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/LastError.h"
#include "queue/NetConnection.h"

namespace {

// Remembers what each call was given and answers with a preset code.
class RecordingConnections : public platform::NetConnections {
 public:
  struct Added {
    std::string remote;
    std::optional<std::string> user;
    std::optional<std::string> password;
  };
  platform::WinError AddConnection(std::string_view remoteName, const std::optional<std::string>& user,
                                   const std::optional<std::string>& password, uint32_t,
                                   platform::CallTimeout) override {
    added.push_back({std::string(remoteName), user, password});
    return addAnswer;
  }
  platform::WinError CancelConnection(std::string_view name, bool force) override {
    cancelled.emplace_back(std::string(name), force);
    return cancelAnswer;
  }
  platform::WinError ShareExists(std::string_view, platform::CallTimeout) override { return 0; }

  platform::WinError addAnswer = 0;
  platform::WinError cancelAnswer = 0;
  std::vector<Added> added;
  std::vector<std::pair<std::string, bool>> cancelled;
};

TEST(NetConnectionTest, TextMarkersOfUserAndPassword) {
  struct Case {
    std::string user, password;
    std::optional<std::string> passedUser, passedPassword;
  };
  const Case cases[] = {
      {"CORP\\auditor", "S3cret!", "CORP\\auditor", "S3cret!"},
      {"", "pw", std::nullopt, "pw"},        // no user: the calling account
      {"u", "\x02", "u", std::nullopt},      // the default password
      {"u", "\x03", "u", ""},                // an empty password
      {"u", "", "u", ""},
      {"u", "\x02\x02", "u", "\x02\x02"},    // only the single character is a marker
  };
  RecordingConnections connections;
  for (const Case& c : cases) {
    std::string errorText = "old";
    EXPECT_TRUE(queue::AddNetConnection(connections, "PC01", c.user, c.password, 0, errorText));
    EXPECT_EQ(errorText, "");
    ASSERT_FALSE(connections.added.empty());
    EXPECT_EQ(connections.added.back().remote, "\\\\PC01");
    EXPECT_EQ(connections.added.back().user, c.passedUser);
    EXPECT_EQ(connections.added.back().password, c.passedPassword);
  }
  std::string errorText;
  ASSERT_TRUE(queue::AddNetConnection(connections, "\\\\PC02", "u", "p", 0, errorText));
  EXPECT_EQ(connections.added.back().remote, "\\\\PC02");
}

TEST(NetConnectionTest, FailureRecordsTheSystemMessageAsOwnText) {
  RecordingConnections connections;
  connections.addAnswer = platform::kErrorLogonFailure;
  std::string errorText;
  EXPECT_FALSE(queue::AddNetConnection(connections, "PC01", "CORP\\auditor", "wrong-pw", 0, errorText));
  EXPECT_EQ(errorText, "The user name or password is incorrect.");
  EXPECT_EQ(base::LastErrorText(), errorText);
  EXPECT_EQ(base::LastErrorCode(), base::kErrorOwnText);

  // A code without a message still replaces the older reason.
  connections.addAnswer = 0x4711;
  EXPECT_FALSE(queue::AddNetConnection(connections, "PC01", "u", "p", 0, errorText));
  EXPECT_EQ(errorText, "The network connection failed with error 18193");
  EXPECT_EQ(base::LastErrorText(), errorText);
}

TEST(NetConnectionTest, CancelRecordsAFailureWithItsCode) {
  RecordingConnections connections;
  base::RecordErrorText("before");
  queue::CancelNetConnection(connections, "PC01", true);
  EXPECT_EQ(connections.cancelled, (std::vector<std::pair<std::string, bool>>{{"\\\\PC01", true}}));
  EXPECT_EQ(base::LastErrorText(), "before");  // success records nothing

  connections.cancelAnswer = platform::kErrorNotConnected;
  queue::CancelNetConnection(connections, "PC01", false);
  EXPECT_EQ(base::LastErrorCode(), platform::kErrorNotConnected);
  EXPECT_EQ(base::LastErrorText(), "This network connection does not exist.");
}

}  // namespace
