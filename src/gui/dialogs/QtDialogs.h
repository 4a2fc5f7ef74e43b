#pragma once
// The desktop program's dialogs: base::Dialogs shown as real windows. The core decides
// what is asked and what is remembered; this class only shows and reports the answer.
#include <QStringList>
#include <memory>

#include "base/Dialogs.h"

class QWidget;

namespace gui {

class CustomDialogMsg;

class QtDialogs final : public base::Dialogs {
 public:
  // Without `answers` nothing is remembered (every custom dialog shows).
  explicit QtDialogs(base::DialogAnswers* answers = nullptr);
  ~QtDialogs() override;

  bool ConfirmYesNo(std::string_view message, std::string_view title) override;
  bool ConfirmOkCancel(std::string_view message, std::string_view title) override;
  void ShowInformation(std::string_view message, std::string_view title) override;
  void ShowError(std::string_view message, std::string_view title) override;
  std::optional<std::filesystem::path> OpenFile(const base::FileDialogOptions& options) override;
  std::optional<std::filesystem::path> SaveFile(const base::FileDialogOptions& options) override;
  std::optional<base::ChosenFile> SaveFileOfType(const base::FileDialogOptions& options) override;

 protected:
  base::CustomDialogResult PresentCustom(const base::CustomDialogRequest& request) override;

 private:
  std::optional<base::ChosenFile> File(bool save, const base::FileDialogOptions& options);

  // The two custom dialog windows, made once and reused.
  std::unique_ptr<CustomDialogMsg> ok_;
  std::unique_ptr<CustomDialogMsg> yesNo_;
};

// "Name|*.a;*.b|Other|*.c" as Qt's name filters: "Name (*.a *.b)", "Other (*.c)".
QStringList NameFilters(std::string_view filter);

}  // namespace gui
