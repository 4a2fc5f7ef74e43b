#include "base/Dialogs.h"

#include "base/DialogAnswers.h"

namespace base {

CustomDialogResult Dialogs::Custom(const CustomDialogRequest& request, bool remember, bool& shown) {
  shown = !(remember && answers_ && !answers_->ShouldShow(request.title));
  if (!shown) return {};
  CustomDialogResult result = PresentCustom(request);
  // Escape and the close box record nothing. A dialog shown without the check box records
  // nothing either: a hidden box must not silence another dialog of the same title.
  if (remember && answers_ && result.button != CustomButton::Closed)
    answers_->Record(request.title, !result.doNotShowAgain);
  return result;
}

void Dialogs::ShowCustomMessage(std::string_view message, std::string_view title, CustomIcon icon,
                                int lines, bool remember) {
  bool shown = false;
  Custom({message, title, icon, lines, false, remember}, remember, shown);
}

CustomAnswer Dialogs::AskCustomYesNo(std::string_view message, std::string_view title, CustomIcon icon,
                                     int lines, bool remember) {
  bool shown = false;
  const CustomDialogResult result = Custom({message, title, icon, lines, true, remember}, remember, shown);
  if (!shown) return CustomAnswer::NotShown;
  return result.button == CustomButton::Yes ? CustomAnswer::Yes : CustomAnswer::No;
}

std::filesystem::path WithDefaultExtension(const std::filesystem::path& path, std::string_view ext) {
  if (ext.empty() || path.empty() || path.filename().has_extension()) return path;
  std::filesystem::path result = path;
  result += ".";
  result += std::string(ext);
  return result;
}

}  // namespace base
