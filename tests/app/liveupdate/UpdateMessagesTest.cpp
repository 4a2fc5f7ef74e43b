#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/liveupdate/UpdateMessages.h"
#include "base/ScriptedDialogs.h"

namespace {

using app::UpdateOutcome;
using app::UpdateOutcomeKind;
using base::CustomIcon;
using base::DialogKind;

constexpr UpdateOutcomeKind kEveryOutcome[] = {
    UpdateOutcomeKind::NoAddress,    UpdateOutcomeKind::Aborted,     UpdateOutcomeKind::ConnectionLost,
    UpdateOutcomeKind::Unreachable,  UpdateOutcomeKind::FileMissing, UpdateOutcomeKind::NoUpdate,
    UpdateOutcomeKind::NewerVersion, UpdateOutcomeKind::Refused,     UpdateOutcomeKind::ProxyCredentials,
    UpdateOutcomeKind::Malformed,    UpdateOutcomeKind::TimedOut,    UpdateOutcomeKind::Certificate,
};

// The five outcomes the program has always reported keep their texts to the character.
TEST(UpdateMessagesTest, TheKnownOutcomesKeepTheirTexts) {
  struct Case {
    UpdateOutcomeKind kind;
    const char* message;
    const char* title;
    CustomIcon icon;
  } cases[] = {
      {UpdateOutcomeKind::Aborted,
       "Live Update Aborted\r\rYou can update the program at any time from the\rLive Update menu inside the program.\r",
       "Live Update Aborted", CustomIcon::Information},
      {UpdateOutcomeKind::ConnectionLost,
       "Connection Lost\r\rNo connection to Live Update server\rplease try again later.\r", "Connection Lost",
       CustomIcon::Error},
      {UpdateOutcomeKind::Unreachable,
       "Live Update Server - Unreachable\r\rFailed to connect to Live Update server\rplease try again later.\r",
       "Live Update Server Unreachable", CustomIcon::Error},
      {UpdateOutcomeKind::FileMissing,
       "No Information File Found.\r\rFailed to locate version info file for this program\rplease try again later.\r",
       "No Information File Found", CustomIcon::Error},
      {UpdateOutcomeKind::NoUpdate,
       "No Update Available.\r\rCurrently you are using the latest\rversion of the the program.\r",
       "No Update Available", CustomIcon::Information},
  };
  for (const auto& c : cases) {
    base::ScriptedDialogs dialogs;
    EXPECT_FALSE(app::ReportUpdateOutcome(dialogs, {c.kind, {}, {}, {}}));
    const auto shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, DialogKind::CustomMessage);
    EXPECT_EQ(shown[0].message, c.message);
    EXPECT_EQ(shown[0].caption, c.title);
    EXPECT_EQ(shown[0].icon, c.icon);
    EXPECT_EQ(shown[0].lines, 5);
    EXPECT_FALSE(shown[0].checkBox);
  }
}

// Every outcome has a dialog of its own in the same form: a title line, an empty line, the
// explanation, five lines, nothing remembered; no two share a title.
TEST(UpdateMessagesTest, EveryOutcomeHasItsOwnDialog) {
  std::set<std::string> titles;
  for (UpdateOutcomeKind kind : kEveryOutcome) {
    UpdateOutcome outcome{kind, *app::ParseVersionNumber("1.23.100.0"), "https://downloads.example.org/q/", {}};
    const app::UpdateMessage message = app::UpdateMessageFor(outcome);
    EXPECT_TRUE(titles.insert(std::string(message.title)).second) << message.title;
    EXPECT_TRUE(message.text.find("\r\r") != std::string::npos) << message.text;
    EXPECT_TRUE(message.text.ends_with('\r')) << message.text;
    // Four lines of text and the end: the room of five lines the dialog makes.
    EXPECT_EQ(std::count(message.text.begin(), message.text.end(), '\r'), 4) << message.text;

    base::ScriptedDialogs dialogs;
    app::ReportUpdateOutcome(dialogs, outcome);
    const auto shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines, 5);
    EXPECT_FALSE(shown[0].checkBox) << message.title;
  }
}

// A newer version is told with its number and address, and the offer to open the address;
// with no address the offer is the connection settings. Only "&Yes" accepts.
TEST(UpdateMessagesTest, TheTwoQuestions) {
  const UpdateOutcome newer{
      UpdateOutcomeKind::NewerVersion, *app::ParseVersionNumber("1.23.100.0"), "https://downloads.example.org/q/", {}};
  EXPECT_EQ(app::UpdateMessageFor(newer).text,
            "New Version Available\r\rVersion 1.23.100.0 is available at https://downloads.example.org/q/\r"
            "Do you want to open this address in your browser?\r");
  const UpdateOutcome none{UpdateOutcomeKind::NoAddress, {}, {}, {}};
  EXPECT_EQ(app::UpdateMessageFor(none).icon, CustomIcon::Confirmation);

  for (const UpdateOutcome& outcome : {newer, none}) {
    base::ScriptedDialogs dialogs;
    dialogs.QueueCustom(base::CustomButton::Yes);
    dialogs.QueueCustom(base::CustomButton::No);
    EXPECT_TRUE(app::ReportUpdateOutcome(dialogs, outcome));
    EXPECT_FALSE(app::ReportUpdateOutcome(dialogs, outcome));
    EXPECT_FALSE(app::ReportUpdateOutcome(dialogs, outcome));  // closed with Escape
    const auto shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, DialogKind::CustomYesNo);
  }
}

}  // namespace
