#include "gui/dialogs/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "gui/dialogs/CustomDialogMsg.h"
#include "gui/dialogs/VozMsgDialog.h"
#include "gui/widgets/QtText.h"

namespace gui {

namespace {

// A dialog belongs to the window that was active when it was asked for.
QWidget* Owner() { return QApplication::activeWindow(); }

size_t RunStandard(base::StandardDialogKind kind, std::string_view message, std::string_view title) {
  VozMsgDialog dialog(kind, message, title, Owner());
  return dialog.Run();
}

}  // namespace

QStringList NameFilters(std::string_view filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return filters;
}

QtDialogs::QtDialogs(base::DialogAnswers* answers)
    : Dialogs(answers),
      ok_(std::make_unique<CustomDialogMsg>(false)),
      yesNo_(std::make_unique<CustomDialogMsg>(true)) {}

QtDialogs::~QtDialogs() = default;

bool QtDialogs::ConfirmYesNo(std::string_view message, std::string_view title) {
  return RunStandard(base::StandardDialogKind::ConfirmYesNo, message, title) == 0;
}

bool QtDialogs::ConfirmOkCancel(std::string_view message, std::string_view title) {
  return RunStandard(base::StandardDialogKind::ConfirmOkCancel, message, title) == 0;
}

void QtDialogs::ShowInformation(std::string_view message, std::string_view title) {
  RunStandard(base::StandardDialogKind::Information, message, title);
}

void QtDialogs::ShowError(std::string_view message, std::string_view title) {
  RunStandard(base::StandardDialogKind::Error, message, title);
}

base::CustomDialogResult QtDialogs::PresentCustom(const base::CustomDialogRequest& request) {
  QWidget* owner = Owner();
  CustomDialogMsg& dialog = request.yesNo ? *yesNo_ : *ok_;
  if (owner == &dialog) owner = nullptr;
  return dialog.Present(request, owner);
}

std::optional<std::filesystem::path> QtDialogs::OpenFile(const base::FileDialogOptions& options) {
  std::optional<base::ChosenFile> chosen = File(false, options);
  if (!chosen) return std::nullopt;
  return std::move(chosen->path);
}

std::optional<std::filesystem::path> QtDialogs::SaveFile(const base::FileDialogOptions& options) {
  std::optional<base::ChosenFile> chosen = File(true, options);
  if (!chosen) return std::nullopt;
  return std::move(chosen->path);
}

std::optional<base::ChosenFile> QtDialogs::SaveFileOfType(const base::FileDialogOptions& options) {
  return File(true, options);
}

std::optional<base::ChosenFile> QtDialogs::File(bool save, const base::FileDialogOptions& options) {
  // Qt's own dialog, the same on every desktop (and one a test can drive).
  QFileDialog dialog(Owner());
  dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
  const QStringList filters = NameFilters(options.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (options.filterIndex >= 1 && options.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[options.filterIndex - 1]);
  dialog.setDefaultSuffix(ToQString(options.defaultExt));
  if (!options.initialDir.empty()) dialog.setDirectory(PathText(options.initialDir));
  if (!options.fileName.empty()) dialog.selectFile(PathText(options.fileName));

  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QString chosen = dialog.selectedFiles().constFirst();
    if (save && options.confirmCreate && !QFileInfo::exists(chosen)) {
      const std::string question = ToStdString(chosen) + "\rThis file does not exist.\rDo you want to create it?";
      if (!ConfirmYesNo(question, ToStdString(dialog.windowTitle()))) continue;
    }
    const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
    return base::ChosenFile{ToPath(chosen), type >= 0 ? static_cast<int>(type) + 1 : options.filterIndex};
  }
  return std::nullopt;
}

}  // namespace gui
