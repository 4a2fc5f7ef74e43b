#pragma once
// Dialogs without a screen, for tests and the command line: answers are queued in advance
// and handed out in order (one queue for confirmations, one for custom dialogs, one for
// file dialogs); every dialog shown is recorded.
//
// Once a queue is used up the non-interactive answer applies: a confirmation answers with
// its focused button ("&No", "Cancel"), a custom dialog is closed without a button (Escape),
// a file dialog is cancelled. So a command run without answers changes nothing it would
// have asked about.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "base/Dialogs.h"

namespace base {

enum class DialogKind {
  ConfirmYesNo,
  ConfirmOkCancel,
  Information,
  Error,
  CustomMessage,
  CustomYesNo,
  OpenFile,
  SaveFile
};

struct ShownDialog {
  DialogKind kind;
  std::string caption;  // standard dialogs: their standard caption when the title was empty
  std::string message;  // empty for file dialogs
  CustomIcon icon = CustomIcon::Information;  // custom dialogs
  int lines = 0;                              // custom dialogs
  bool checkBox = false;                      // custom dialogs: "&Do not show dialog again" offered
  FileDialogOptions file;                     // file dialogs
};

class ScriptedDialogs final : public Dialogs {
 public:
  explicit ScriptedDialogs(DialogAnswers* answers = nullptr) : Dialogs(answers) {}

  void QueueConfirm(bool yes);
  void QueueCustom(CustomButton button, bool doNotShowAgain = false);
  // `filterIndex`: the file type chosen with it; 0 leaves the one the dialog starts on.
  void QueueFile(std::optional<std::filesystem::path> path, int filterIndex = 0);
  // Answers queued but not asked for yet.
  size_t PendingAnswers() const;

  std::vector<ShownDialog> Shown() const;
  void ClearShown();
  // Called for every dialog as it is shown (the command line prints messages with it).
  void SetOnShown(std::function<void(const ShownDialog&)> onShown);

  bool ConfirmYesNo(std::string_view message, std::string_view title) override;
  bool ConfirmOkCancel(std::string_view message, std::string_view title) override;
  void ShowInformation(std::string_view message, std::string_view title) override;
  void ShowError(std::string_view message, std::string_view title) override;
  std::optional<std::filesystem::path> OpenFile(const FileDialogOptions& options) override;
  std::optional<std::filesystem::path> SaveFile(const FileDialogOptions& options) override;
  std::optional<ChosenFile> SaveFileOfType(const FileDialogOptions& options) override;

 protected:
  CustomDialogResult PresentCustom(const CustomDialogRequest& request) override;

 private:
  void Record(ShownDialog shown);
  bool Confirm(DialogKind kind, std::string_view message, std::string_view title);
  std::optional<ChosenFile> File(DialogKind kind, const FileDialogOptions& options);

  mutable std::mutex mutex_;
  std::deque<bool> confirms_;
  std::deque<CustomDialogResult> customs_;
  struct FileAnswer {
    std::optional<std::filesystem::path> path;
    int filterIndex = 0;
  };
  std::deque<FileAnswer> files_;
  std::vector<ShownDialog> shown_;
  std::function<void(const ShownDialog&)> onShown_;
};

}  // namespace base
