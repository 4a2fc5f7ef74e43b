#pragma once
// "&Load from File" and "&Save to File" of the multi-tasking results list: its list view
// files (".dat", "Result Data"), chosen on the user-interface thread and read or written on
// a background job so that the window keeps working. A file that does not exist or is not a
// list view file is told in the two "I/O Error" boxes; every other failure passes silently
// and leaves the list and the file as they were. The lines read replace the list's only
// when the whole file has been read.
#include <functional>
#include <string>
#include <vector>

#include "app/BackgroundJob.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "tables/ListViewFile.h"

namespace app {

inline constexpr char kResultDataFilter[] = "Result Data|*.dat";
inline constexpr char kResultDataExt[] = "dat";

class ResultListFiles {
 public:
  // Each runs on the user-interface thread.
  struct Events {
    std::function<void(const std::string& status)> started;
    std::function<void()> ended;  // before a message box shows
  };

  // `ui` and `dialogs` must outlive the files.
  ResultListFiles(base::UiQueue& ui, base::Dialogs& dialogs) : dialogs_(dialogs), job_(ui) {}

  void SetEvents(Events events) { events_ = std::move(events); }
  bool Busy() const { return job_.Running(); }
  // A save at work: the user's file, which closing the window waits for.
  bool Saving() const { return job_.Running() && saving_; }
  // The command ends without showing anything; the list and the file stay as they were.
  void Stop() { job_.Stop(); }

  // Each is false when it started nothing: another runs, or its dialog was cancelled.
  // The open dialog takes an existing file; `take` gets its lines once they are read.
  bool Load(std::function<void(std::vector<tables::ListViewLine>)> take);
  // The save dialog asks before replacing a file; the lines as they are now are written.
  bool Save(std::vector<tables::ListViewLine> lines);

 private:
  bool Run(std::string status, std::function<void(JobControl&)> work, std::function<void()> done);

  base::Dialogs& dialogs_;
  Events events_;
  bool saving_ = false;
  BackgroundJob job_;  // last: its thread is joined before the rest goes
};

}  // namespace app
