#include "app/ListFileTools.h"

#include <memory>
#include <stdexcept>

#include "base/AppTexts.h"
#include "base/Format.h"

namespace app {
namespace {

// Thrown out of a read's or a write's progress report to abandon it.
struct ListFileStopped : std::runtime_error {
  ListFileStopped() : std::runtime_error("stopped") {}
};

tables::ProgressFunction StoppableProgress(JobControl& job) {
  return [&job](int percent) {
    if (job.StopRequested()) throw ListFileStopped();
    job.Progress(static_cast<size_t>(percent), 100);
  };
}

}  // namespace

void ListFileTools::Run(std::string status, std::function<void(JobControl&)> work, std::function<void()> done) {
  BackgroundJob::Events events;
  events.progress = [this, status](int percent) {
    if (events_.progress) events_.progress(status, percent);
  };
  events.ended = [this, done = std::move(done)](const JobEnd& end) {
    saving_ = false;
    // No busy cursor over the message box that may follow.
    if (events_.ended) events_.ended();
    if (end.kind == JobEnd::Kind::Failed) dialogs_.ShowError(end.error, base::kApplicationTitle);
    if (end.kind == JobEnd::Kind::Done && done) done();
  };
  job_.Start(std::move(work), std::move(events));
  if (events_.started) events_.started(status);
}

bool ListFileTools::Load(tables::ListCommands& list, bool merge) {
  if (job_.Running()) return false;
  const std::optional<std::filesystem::path> file = list.ChooseFile(false);
  if (!file) return false;
  auto contents = std::make_shared<tables::TableFileContents>();
  // Rows read for a table that changed meanwhile would undo that change (Load List) or
  // land beside rows the user did not merge them with: they are not taken.
  const uint64_t version = list.Table().Version();
  saving_ = false;
  Run(
      base::Format(kReadingListFile, file->string().c_str()),
      [reader = reader_, file = *file, fields = list.Table().Fields(), contents](JobControl& job) {
        *contents = reader(file, fields, StoppableProgress(job));
      },
      [this, &list, merge, file = *file, contents, version] {
        if (list.Table().Version() != version) return;
        try {
          list.TakeLoaded(std::move(*contents), merge, file);
        } catch (const std::exception& error) {
          dialogs_.ShowError(error.what(), base::kApplicationTitle);
          return;
        }
        if (events_.tableChanged) events_.tableChanged();
      });
  return true;
}

bool ListFileTools::Save(tables::ListCommands& list) {
  if (job_.Running()) return false;
  const std::optional<std::filesystem::path> file = list.ChooseFile(true);
  if (!file) return false;
  saving_ = true;
  Run(base::Format(kSavingListFile, file->string().c_str()),
      [file = *file, fields = list.Table().Fields(), rows = list.Table().Rows()](JobControl& job) {
        tables::SaveTableFile(fields, rows, file, StoppableProgress(job));
      },
      {});
  return true;
}

}  // namespace app
