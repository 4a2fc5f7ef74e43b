#pragma once
// "&Load List", "&Save List" and "&Merge List" of the working grids (the machine queue, the
// failed computers, the detailed results) with the file read or written on a background
// job, so that a large list does not hold the window. The file is chosen and the rows are
// taken on the user-interface thread; the rows read are taken in only when the job ends
// and only if nothing changed the table meanwhile, so a file that cannot be read, or a
// stopped read, leaves the list as it was. One runs at a time, for all the grids.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/BackgroundJob.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "tables/ListCommands.h"
#include "tables/TableFile.h"

namespace app {

// What the window shows while a list file is read or written.
inline constexpr char kReadingListFile[] = "Reading %s";
inline constexpr char kSavingListFile[] = "Saving %s";

// Reads a whole table file for these fields on the worker; tables::ReadTableFile unless a
// test gives a slower one.
using ListFileReader = std::function<tables::TableFileContents(
    const std::filesystem::path& file, const std::vector<tables::Field>& fields, const tables::ProgressFunction&)>;

class ListFileTools {
 public:
  // Each runs on the user-interface thread.
  struct Events {
    std::function<void(const std::string& status)> started;
    std::function<void(const std::string& status, int percent)> progress;
    std::function<void()> ended;         // the busy state is over: before an error shows
    std::function<void()> tableChanged;  // after the rows read were taken in
  };

  // `ui` and `dialogs` must outlive the tools, and each list given to them its job.
  ListFileTools(base::UiQueue& ui, base::Dialogs& dialogs) : dialogs_(dialogs), job_(ui) {}

  void SetEvents(Events events) { events_ = std::move(events); }
  void SetReader(ListFileReader reader) { reader_ = std::move(reader); }
  bool Busy() const { return job_.Running(); }
  // A save at work: the user's file, which closing the window waits for.
  bool Saving() const { return job_.Running() && saving_; }
  // The command ends without showing anything; the list and the file stay as they were.
  void Stop() { job_.Stop(); }

  // Each is false when it started nothing: another runs, or its dialog was cancelled.
  // "&Load List" (merge false) and "&Merge List".
  bool Load(tables::ListCommands& list, bool merge);
  // "&Save List": the rows as they are now, written whole or not at all.
  bool Save(tables::ListCommands& list);

 private:
  void Run(std::string status, std::function<void(JobControl&)> work, std::function<void()> done);

  base::Dialogs& dialogs_;
  Events events_;
  ListFileReader reader_ = [](const std::filesystem::path& file, const std::vector<tables::Field>& fields,
                              const tables::ProgressFunction& progress) {
    return tables::ReadTableFile(file, &fields, progress);
  };
  bool saving_ = false;
  BackgroundJob job_;  // last: its thread is joined before the rest goes
};

}  // namespace app
