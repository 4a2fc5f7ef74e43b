#pragma once
// The remembered answers of the custom dialogs: below HKEY_CURRENT_USER, key
// "Software\Quorvane\Dialogs" holds one REG_DWORD per dialog title, 1 = show the dialog,
// 0 = the user asked not to see it again.
#include <string_view>

#include "platform/Registry.h"

namespace base {

inline constexpr std::string_view kDialogsKey = "Software\\Quorvane\\Dialogs";

class DialogAnswers {
 public:
  explicit DialogAnswers(platform::Registry& registry) : registry_(registry) {}

  // False only when the title's value is a DWORD 0; a missing value, a value of another
  // type or any registry error means show.
  bool ShouldShow(std::string_view title);
  // Records the answer of a showing; a registry error is ignored.
  void Record(std::string_view title, bool showAgain);
  // Forgets every remembered answer by deleting the key ("Reset Dialogs State").
  void ResetDialogsState();

 private:
  platform::Registry& registry_;
};

}  // namespace base
