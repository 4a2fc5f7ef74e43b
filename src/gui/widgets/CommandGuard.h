#pragma once
// The program's general error handler: a command that fails with an exception shows its
// message in an error box titled with the application title, and the window stays usable.
#include <exception>
#include <functional>

#include "base/AppTexts.h"
#include "base/Dialogs.h"

namespace gui {

inline void RunCommand(base::Dialogs& dialogs, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    dialogs.ShowError(error.what(), base::kApplicationTitle);
  }
}

}  // namespace gui
