#pragma once
// The kinds of standard message dialog: caption, icon and buttons, which button has the
// focus (Enter presses it) and which one Escape presses; and the text Ctrl+C copies.
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class StandardDialogKind { ConfirmYesNo, ConfirmOkCancel, Information, Error };
enum class StandardIcon { Question, Information, Error };

struct StandardDialogStyle {
  std::string_view defaultCaption;  // shown when the caller gives no title
  StandardIcon icon;
  std::vector<std::string_view> buttons;  // in order
  size_t focused;                         // index of the focused button
  size_t cancel;                          // index of the button Escape presses
};

StandardDialogStyle StandardDialogStyleOf(StandardDialogKind kind);

// The caption a dialog of this kind shows for `title`.
std::string_view StandardDialogCaption(StandardDialogKind kind, std::string_view title);

// What Ctrl+C puts on the clipboard: rules of 25 hyphens around the caption and the
// message, then every button caption followed by two blanks, each line ending in CR LF.
std::string StandardDialogCopyText(std::string_view caption, std::string_view message,
                                   const std::vector<std::string_view>& buttons);

}  // namespace base
