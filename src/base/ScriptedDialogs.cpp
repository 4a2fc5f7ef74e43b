#include "base/ScriptedDialogs.h"

#include "base/StandardDialog.h"

namespace base {

void ScriptedDialogs::QueueConfirm(bool yes) {
  std::lock_guard lock(mutex_);
  confirms_.push_back(yes);
}

void ScriptedDialogs::QueueCustom(CustomButton button, bool doNotShowAgain) {
  std::lock_guard lock(mutex_);
  customs_.push_back({button, doNotShowAgain});
}

void ScriptedDialogs::QueueFile(std::optional<std::filesystem::path> path, int filterIndex) {
  std::lock_guard lock(mutex_);
  files_.push_back({std::move(path), filterIndex});
}

size_t ScriptedDialogs::PendingAnswers() const {
  std::lock_guard lock(mutex_);
  return confirms_.size() + customs_.size() + files_.size();
}

std::vector<ShownDialog> ScriptedDialogs::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void ScriptedDialogs::ClearShown() {
  std::lock_guard lock(mutex_);
  shown_.clear();
}

void ScriptedDialogs::SetOnShown(std::function<void(const ShownDialog&)> onShown) {
  std::lock_guard lock(mutex_);
  onShown_ = std::move(onShown);
}

void ScriptedDialogs::Record(ShownDialog shown) {
  std::function<void(const ShownDialog&)> onShown;
  {
    std::lock_guard lock(mutex_);
    shown_.push_back(shown);
    onShown = onShown_;
  }
  if (onShown) onShown(shown);
}

namespace {

ShownDialog MakeShown(DialogKind kind, std::string_view caption, std::string_view message) {
  ShownDialog shown{};
  shown.kind = kind;
  shown.caption = caption;
  shown.message = message;
  return shown;
}

StandardDialogKind StandardKindOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::ConfirmOkCancel: return StandardDialogKind::ConfirmOkCancel;
    case DialogKind::Information: return StandardDialogKind::Information;
    case DialogKind::Error: return StandardDialogKind::Error;
    default: return StandardDialogKind::ConfirmYesNo;
  }
}

}  // namespace

bool ScriptedDialogs::Confirm(DialogKind kind, std::string_view message, std::string_view title) {
  Record(MakeShown(kind, StandardDialogCaption(StandardKindOf(kind), title), message));
  std::lock_guard lock(mutex_);
  if (confirms_.empty()) return false;  // the focused button: "&No" / "Cancel"
  const bool yes = confirms_.front();
  confirms_.pop_front();
  return yes;
}

bool ScriptedDialogs::ConfirmYesNo(std::string_view message, std::string_view title) {
  return Confirm(DialogKind::ConfirmYesNo, message, title);
}

bool ScriptedDialogs::ConfirmOkCancel(std::string_view message, std::string_view title) {
  return Confirm(DialogKind::ConfirmOkCancel, message, title);
}

void ScriptedDialogs::ShowInformation(std::string_view message, std::string_view title) {
  Record(MakeShown(DialogKind::Information, StandardDialogCaption(StandardDialogKind::Information, title),
                   message));
}

void ScriptedDialogs::ShowError(std::string_view message, std::string_view title) {
  Record(MakeShown(DialogKind::Error, StandardDialogCaption(StandardDialogKind::Error, title), message));
}

CustomDialogResult ScriptedDialogs::PresentCustom(const CustomDialogRequest& request) {
  ShownDialog shown = MakeShown(request.yesNo ? DialogKind::CustomYesNo : DialogKind::CustomMessage,
                                request.title, request.message);
  shown.icon = request.icon;
  shown.lines = request.lines;
  shown.checkBox = request.showCheckBox;
  Record(std::move(shown));
  std::lock_guard lock(mutex_);
  if (customs_.empty()) return {};  // closed with Escape
  CustomDialogResult result = customs_.front();
  customs_.pop_front();
  // A box that is not offered cannot be ticked.
  if (!request.showCheckBox) result.doNotShowAgain = false;
  return result;
}

std::optional<ChosenFile> ScriptedDialogs::File(DialogKind kind, const FileDialogOptions& options) {
  ShownDialog shown = MakeShown(kind, {}, {});
  shown.file = options;
  Record(std::move(shown));
  std::lock_guard lock(mutex_);
  if (files_.empty()) return std::nullopt;
  FileAnswer answer = std::move(files_.front());
  files_.pop_front();
  if (!answer.path) return std::nullopt;
  return ChosenFile{std::move(*answer.path), answer.filterIndex != 0 ? answer.filterIndex : options.filterIndex};
}

namespace {

std::optional<std::filesystem::path> PathOf(std::optional<ChosenFile> chosen) {
  if (!chosen) return std::nullopt;
  return std::move(chosen->path);
}

}  // namespace

std::optional<std::filesystem::path> ScriptedDialogs::OpenFile(const FileDialogOptions& options) {
  return PathOf(File(DialogKind::OpenFile, options));
}

std::optional<std::filesystem::path> ScriptedDialogs::SaveFile(const FileDialogOptions& options) {
  return PathOf(File(DialogKind::SaveFile, options));
}

std::optional<ChosenFile> ScriptedDialogs::SaveFileOfType(const FileDialogOptions& options) {
  return File(DialogKind::SaveFile, options);
}

}  // namespace base
