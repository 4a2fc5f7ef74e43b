#pragma once
// What the user is told at the end of a check for updates: one custom dialog for each
// outcome, five lines, never remembered. Two of them ask a question: with no address set
// whether to open the connection settings, with a newer version whether to open its
// address in the browser; the window does either when the answer is "&Yes".
#include <string>
#include <string_view>

#include "app/liveupdate/UpdateOutcome.h"
#include "base/Dialogs.h"

namespace app {

inline constexpr int kUpdateMessageLines = 5;

struct UpdateMessage {
  std::string text;
  std::string_view title;
  base::CustomIcon icon = base::CustomIcon::Information;
  bool yesNo = false;  // a question: the window acts on "&Yes"
};

UpdateMessage UpdateMessageFor(const UpdateOutcome& outcome);

// Shows the outcome's dialog; true when it asked its question and the answer was "&Yes".
bool ReportUpdateOutcome(base::Dialogs& dialogs, const UpdateOutcome& outcome);

}  // namespace app
