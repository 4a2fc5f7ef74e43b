// With forced logging every recorded failure goes to the log; none of them may carry a
// password, in clear or in its Base64 form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CredentialLab.h"
#include "base/LastError.h"
#include "queue/AltCredentialConnect.h"
#include "queue/AltCredentialStore.h"
#include "queue/AltPasswordCodec.h"
#include "queue/NetConnection.h"
#include "support/LogFixture.h"

namespace {

using NoPasswordInLogTest = apptest::LogFixture;

TEST_F(NoPasswordInLogTest, FailuresWithCredentialsLeaveNoPasswordBehind) {
  UseCommandLine({"-FORCELOG"});
  const std::string password = "Tr0ub4dor&3";
  const std::vector<std::string> secrets = {password, "Tr0ub4dor", queue::EncodeAltPassword(password).substr(0, 12)};
  std::vector<std::string> recorded;
  auto check = [&](const char* step) {
    recorded.push_back(base::LastErrorText());
    for (const std::string& secret : secrets) {
      EXPECT_EQ(base::LastErrorText().find(secret), std::string::npos) << step;
      EXPECT_EQ(LogText().find(secret), std::string::npos) << step;
    }
  };

  queuetest::CredentialLab lab;
  EXPECT_FALSE(queue::ApplyAltCredential(lab.net, "SECURE", "DMZ\\admin", password, false));
  check("wrong password");
  int used = 0;
  EXPECT_FALSE(queue::ConnectWithAltCredentials(lab.net, "NOSUCH", {{1, password, password}}, false, used));
  check("unknown machine, password as user name");
  std::string errorText;
  EXPECT_FALSE(queue::AddNetConnection(*lab.net.connections, "\\\\SECURE\\" + password, "u", password, 0, errorText));
  check("bad share");

  queue::AltCredentialStore store(dir_ / "cred/AlternateCredentials.acr", dir_ / "key/AlternateCredentials.key");
  store.Table().Append({{"Domain", "DMZ"}, {"UserName", "DMZ\\admin"}, {"Password", store.StoredPassword(password)}});
  EXPECT_FALSE(store.Save());  // its folder does not exist
  check("save");
  queue::AltCredentialStore stranger(dir_ / "x.acr", dir_ / "other/AlternateCredentials.key");
  std::string clear;
  EXPECT_FALSE(stranger.ClearPassword(store.Find("DMZ")->password, clear));
  check("sealed with another key");
  EXPECT_FALSE(stranger.ClearPassword("!" + queue::EncodeAltPassword(password), clear));
  check("altered sealed form");

  // Every step did record something, and it reached the log.
  for (const std::string& text : recorded) {
    EXPECT_FALSE(text.empty());
    EXPECT_NE(LogText().find(text), std::string::npos) << text;
  }
}

}  // namespace
