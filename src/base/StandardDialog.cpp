#include "base/StandardDialog.h"

namespace base {

StandardDialogStyle StandardDialogStyleOf(StandardDialogKind kind) {
  switch (kind) {
    case StandardDialogKind::ConfirmYesNo:
      return {"Confirm", StandardIcon::Question, {"&Yes", "&No"}, 1, 1};
    case StandardDialogKind::ConfirmOkCancel:
      return {"Confirm", StandardIcon::Question, {"OK", "Cancel"}, 1, 1};
    case StandardDialogKind::Information:
      return {"Information", StandardIcon::Information, {"OK"}, 0, 0};
    case StandardDialogKind::Error:
      return {"Error", StandardIcon::Error, {"OK"}, 0, 0};
  }
  return {"", StandardIcon::Information, {"OK"}, 0, 0};
}

std::string_view StandardDialogCaption(StandardDialogKind kind, std::string_view title) {
  return title.empty() ? StandardDialogStyleOf(kind).defaultCaption : title;
}

std::string StandardDialogCopyText(std::string_view caption, std::string_view message,
                                   const std::vector<std::string_view>& buttons) {
  const std::string rule = std::string(25, '-') + "\r\n";
  std::string text = rule;
  text.append(caption).append("\r\n").append(rule);
  text.append(message).append("\r\n").append(rule);
  for (std::string_view button : buttons) text.append(button).append("  ");
  text.append("\r\n").append(rule);
  return text;
}

}  // namespace base
