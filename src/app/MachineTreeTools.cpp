#include "app/MachineTreeTools.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "base/AppTexts.h"
#include "base/FileIo.h"
#include "base/Format.h"
#include "discovery/CurrentLoggedOnUser.h"
#include "registry/RegistryContext.h"
#include "tables/TableFile.h"

namespace app {
namespace {

// How often a long write looks for a stop request.
constexpr size_t kNamesPerStopCheck = 256;

// Thrown out of a write's progress report to abandon the write.
struct WriteStopped : std::runtime_error {
  WriteStopped() : std::runtime_error("stopped") {}
};

// The names one a line (CR LF). A stopped write leaves the file as it was.
void WriteNamesFile(const std::filesystem::path& path, const std::vector<std::string>& names, JobControl& job) {
  try {
    base::AtomicFileWriter file(path);
    std::ostream& out = file.Stream();
    for (size_t i = 0; i < names.size(); ++i) {
      if (i % kNamesPerStopCheck == 0 && job.StopRequested()) return;
      out << names[i] << "\r\n";
      job.Progress(i + 1, names.size());
    }
    file.Commit();
  } catch (const base::FileIoError& error) {
    throw std::runtime_error(kCannotWrite + path.string() + ": " + error.what());
  }
}

}  // namespace

void MachineTreeTools::Run(std::string status, std::string_view errorTitle, std::function<void(JobControl&)> work,
                           std::function<void()> done) {
  BackgroundJob::Events events;
  events.progress = [this, status](int percent) {
    if (events_.progress) events_.progress(status, percent);
  };
  events.ended = [this, errorTitle = std::string(errorTitle), done = std::move(done)](const JobEnd& end) {
    saving_ = false;
    // No busy cursor over the message box that may follow.
    if (events_.ended) events_.ended();
    if (end.kind == JobEnd::Kind::Failed) dialogs_.ShowError(end.error, errorTitle);
    if (end.kind == JobEnd::Kind::Done && done) done();
  };
  job_.Start(std::move(work), std::move(events));
  if (events_.started) events_.started(status);
}

bool MachineTreeTools::ShowCurrentUser(const std::string& machine) {
  if (job_.Running()) return false;
  auto text = std::make_shared<std::optional<std::string>>();
  Run(
      base::Format(kAskingCurrentUser, machine.c_str()), base::kApplicationTitle,
      [context = frame_.Services().registry, machine, text](JobControl& job) {
        *text = discovery::CurrentLoggedOnUserText(context, machine, job.StopToken());
      },
      [this, text] {
        if (*text) dialogs_.ShowInformation(**text, {});
      });
  return true;
}

bool MachineTreeTools::WriteMachineNames(std::vector<std::string> names) {
  if (job_.Running()) return false;
  base::FileDialogOptions options(kTextFilesFilter, kTextFilesExt);
  options.confirmOverwrite = true;
  const std::optional<std::filesystem::path> chosen = dialogs_.SaveFile(options);
  if (!chosen) return false;
  const std::filesystem::path path = base::WithDefaultExtension(*chosen, kTextFilesExt);
  saving_ = true;
  Run(base::Format(kWritingMachineNames, path.string().c_str()), {},
      [path, names = std::move(names)](JobControl& job) { WriteNamesFile(path, names, job); }, {});
  return true;
}

bool MachineTreeTools::OpenMachineList(bool merge) {
  if (frame_.IsBusy() || job_.Running()) return false;
  const std::optional<std::filesystem::path> file = frame_.ListFileToLoad(std::nullopt);
  if (!file) return false;
  auto contents = std::make_shared<tables::TableFileContents>();
  Run(
      base::Format(kReadingMachineList, file->string().c_str()), base::kApplicationTitle,
      [file = *file, fields = frame_.Table().Fields(), contents](JobControl& job) {
        *contents = tables::ReadTableFile(file, &fields, [&job](int percent) { job.Progress(percent, 100); });
      },
      [this, merge, file = *file, contents] {
        if (frame_.TakeLoadedList(merge, std::move(*contents), file) && events_.treeChanged) events_.treeChanged();
      });
  return true;
}

bool MachineTreeTools::SaveMachineList(bool saveAs) {
  if (job_.Running()) return false;
  const std::optional<std::filesystem::path> file =
      frame_.ListFileToSave(saveAs ? std::nullopt : std::optional(frame_.FileName()));
  if (!file) return false;
  saving_ = true;
  Run(base::Format(kSavingMachineList, file->string().c_str()), base::kApplicationTitle,
      [file = *file, fields = frame_.Table().Fields(), rows = frame_.Table().Rows()](JobControl& job) {
        tables::SaveTableFile(fields, rows, file, [&job](int percent) {
          if (job.StopRequested()) throw WriteStopped();
          job.Progress(percent, 100);
        });
      },
      {});
  return true;
}

}  // namespace app
