#pragma once
// Every question and message the program shows goes through Dialogs. The desktop program
// shows real windows; tests and the command line answer from a script (ScriptedDialogs).
//
// Two families: the standard message dialogs (confirmations, information, errors), built
// for each message, and the custom dialogs (one with "&OK", one with "&Yes"/"&No"), which
// can offer "&Do not show dialog again" and then honour the answer remembered under their
// title (DialogAnswers). The remembering is done here, so every implementation behaves
// alike; an implementation only presents.
//
// All calls are modal and made on the user-interface thread.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace base {

class DialogAnswers;

enum class CustomIcon { Information = 0, Confirmation = 1, Warning = 2, Error = 3 };

// What AskCustomYesNo returns. Callers act only on Yes.
enum class CustomAnswer { Yes = 0, No = 1, NotShown = 2 };

// How a custom dialog was closed: by one of its buttons, or by Escape / the close box.
enum class CustomButton { Ok, Yes, No, Closed };

struct CustomDialogRequest {
  std::string_view message;  // a carriage return starts a new line
  std::string_view title;    // the caption; the remembered answer's name
  CustomIcon icon = CustomIcon::Information;
  int lines = 1;             // text lines to make room for
  bool yesNo = false;        // the "&Yes"/"&No" dialog, else the "&OK" one
  bool showCheckBox = false; // "&Do not show dialog again" is offered (and starts unticked)
};

struct CustomDialogResult {
  CustomButton button = CustomButton::Closed;
  bool doNotShowAgain = false;  // the check box's state when the dialog closed
};

// The custom dialog's label is 13 pixels per line (at least one line); the window is 90
// pixels taller than the label.
constexpr int CustomDialogLabelHeight(int lines) { return 13 * (lines < 1 ? 1 : lines); }
constexpr int CustomDialogHeight(int lines) { return CustomDialogLabelHeight(lines) + 90; }

struct FileDialogOptions {
  FileDialogOptions() = default;
  FileDialogOptions(std::string filterText, std::string ext)
      : filter(std::move(filterText)), defaultExt(std::move(ext)) {}

  std::string filter;      // "Machine Queue Data|*.mqd"
  std::string defaultExt;  // "mqd": given to a name typed without extension
  std::filesystem::path initialDir;
  // The name in the dialog's name field when it opens (a path: the dialog starts in its
  // folder); empty: the field starts empty.
  std::filesystem::path fileName;
  bool mustExist = false;         // open dialog: only an existing file may be chosen
  bool confirmOverwrite = false;  // save dialog: ask before replacing an existing file
  bool confirmCreate = false;     // save dialog: ask before creating a new file
  int filterIndex = 1;            // the file type shown first: 1 for the filter's first
};

// What a file dialog that offers several types was closed with.
struct ChosenFile {
  std::filesystem::path path;
  int filterIndex = 1;  // the file type chosen: 1 for the filter's first
};

class Dialogs {
 public:
  // Without `answers` nothing is remembered: every custom dialog shows.
  explicit Dialogs(DialogAnswers* answers = nullptr) : answers_(answers) {}
  virtual ~Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Standard dialogs. An empty title gives the kind's standard caption.
  // Yes/No confirmation with "&No" focused: true only for "&Yes".
  virtual bool ConfirmYesNo(std::string_view message, std::string_view title) = 0;
  // OK/Cancel confirmation with "Cancel" focused: true only for "OK".
  virtual bool ConfirmOkCancel(std::string_view message, std::string_view title) = 0;
  virtual void ShowInformation(std::string_view message, std::string_view title) = 0;
  virtual void ShowError(std::string_view message, std::string_view title) = 0;

  // Custom dialogs. With `remember`, a title whose remembered answer is "do not show"
  // is skipped, and the buttons record the check box's answer under the title.
  void ShowCustomMessage(std::string_view message, std::string_view title, CustomIcon icon,
                         int lines, bool remember);
  CustomAnswer AskCustomYesNo(std::string_view message, std::string_view title, CustomIcon icon,
                              int lines, bool remember);

  // File dialogs: the chosen path, or nullopt when the user cancelled.
  virtual std::optional<std::filesystem::path> OpenFile(const FileDialogOptions& options) = 0;
  virtual std::optional<std::filesystem::path> SaveFile(const FileDialogOptions& options) = 0;
  // A save dialog whose caller goes by the file type chosen, too.
  virtual std::optional<ChosenFile> SaveFileOfType(const FileDialogOptions& options) = 0;

 protected:
  virtual CustomDialogResult PresentCustom(const CustomDialogRequest& request) = 0;

 private:
  CustomDialogResult Custom(const CustomDialogRequest& request, bool remember, bool& shown);

  DialogAnswers* answers_;
};

// `path` with ".ext" added when its file name has no extension (and ext is not empty).
std::filesystem::path WithDefaultExtension(const std::filesystem::path& path, std::string_view ext);

}  // namespace base
