#include "app/ResultListFiles.h"

#include <memory>
#include <optional>

#include "app/ListFileTools.h"
#include "base/Format.h"

namespace app {
namespace {

// The name field starts empty at each opening; a name typed without extension gets ".dat".
std::optional<std::filesystem::path> ChooseFile(base::Dialogs& dialogs, bool save) {
  base::FileDialogOptions options(kResultDataFilter, kResultDataExt);
  options.mustExist = !save;
  options.confirmOverwrite = save;
  const std::optional<std::filesystem::path> file = save ? dialogs.SaveFile(options) : dialogs.OpenFile(options);
  if (!file || file->empty()) return std::nullopt;
  return base::WithDefaultExtension(*file, kResultDataExt);
}

// What a read ended with: the lines, or the message of an error the user is told about.
struct ReadOutcome {
  std::vector<tables::ListViewLine> lines;
  bool read = false;
  std::string message;
  std::string title;
};

}  // namespace

bool ResultListFiles::Run(std::string status, std::function<void(JobControl&)> work, std::function<void()> done) {
  BackgroundJob::Events events;
  events.ended = [this, done = std::move(done)](const JobEnd& end) {
    saving_ = false;
    if (events_.ended) events_.ended();
    if (end.kind == JobEnd::Kind::Done && done) done();
  };
  if (!job_.Start(std::move(work), std::move(events))) return false;
  if (events_.started) events_.started(status);
  return true;
}

bool ResultListFiles::Load(std::function<void(std::vector<tables::ListViewLine>)> take) {
  if (job_.Running()) return false;
  const std::optional<std::filesystem::path> file = ChooseFile(dialogs_, false);
  if (!file) return false;
  auto outcome = std::make_shared<ReadOutcome>();
  saving_ = false;
  return Run(
      base::Format(kReadingListFile, file->string().c_str()),
      [file = *file, outcome](JobControl&) {
        try {
          outcome->lines = tables::LoadListViewFile(file);
          outcome->read = true;
        } catch (const tables::ListViewFileError& error) {
          // Only a missing file and a file of another kind are told; the rest is passed over.
          if (error.GetKind() == tables::ListViewFileError::Kind::Other) return;
          outcome->message = error.what();
          outcome->title = error.Title();
        }
      },
      [this, outcome, take = std::move(take)] {
        if (outcome->read) {
          take(std::move(outcome->lines));
        } else if (!outcome->message.empty()) {
          dialogs_.ShowError(outcome->message, outcome->title);
        }
      });
}

bool ResultListFiles::Save(std::vector<tables::ListViewLine> lines) {
  if (job_.Running()) return false;
  const std::optional<std::filesystem::path> file = ChooseFile(dialogs_, true);
  if (!file) return false;
  saving_ = true;
  return Run(base::Format(kSavingListFile, file->string().c_str()),
             [file = *file, lines = std::move(lines)](JobControl&) {
               try {
                 tables::SaveListViewFile(lines, file);
               } catch (const std::exception&) {
                 // A list that cannot be written is passed over; the file stays as it was.
               }
             },
             {});
}

}  // namespace app
