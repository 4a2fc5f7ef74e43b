#pragma once
// The machine tree's commands that wait on a machine or on a file: "Current logged on
// &User", "&Machine Names to Text" and the machine list files of the File menu. Each takes
// what it needs on the user-interface thread (the machine, the file dialog's answer, the
// rows), leaves the waiting to a background job, and shows its result or error when the
// job's end arrives, so the window keeps working meanwhile. One runs at a time.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BackgroundJob.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "discovery/MachineTreeFrame.h"

namespace app {

inline constexpr char kTextFilesFilter[] = "Text files (*.txt)|*.TXT";
inline constexpr char kTextFilesExt[] = "txt";
// Followed by the file's name, then the system's reason.
inline constexpr char kCannotWrite[] = "Cannot write ";
// What the window shows while a command works.
inline constexpr char kAskingCurrentUser[] = "Asking %s for its current logged on user";
inline constexpr char kWritingMachineNames[] = "Writing the machine names to %s";
inline constexpr char kReadingMachineList[] = "Reading %s";
inline constexpr char kSavingMachineList[] = "Saving %s";

class MachineTreeTools {
 public:
  // Each runs on the user-interface thread.
  struct Events {
    std::function<void(const std::string& status)> started;
    std::function<void(const std::string& status, int percent)> progress;
    std::function<void()> ended;        // the busy state is over: before the result or the error shows
    std::function<void()> treeChanged;  // after a machine list was taken
  };

  // `frame`, `ui` and `dialogs` must outlive the tools.
  MachineTreeTools(discovery::MachineTreeFrame& frame, base::UiQueue& ui, base::Dialogs& dialogs)
      : frame_(frame), dialogs_(dialogs), job_(ui) {}

  void SetEvents(Events events) { events_ = std::move(events); }
  bool Busy() const { return job_.Running(); }
  // A file of the user's being written (a names file, a machine list): closing the window
  // waits for it.
  bool Saving() const { return job_.Running() && saving_; }
  // The command ends without showing anything; a file being written stays as it was.
  void Stop() { job_.Stop(); }

  // Each is false when it started nothing: while another command works (the command
  // states keep them disabled then, so this is only a guard), cancelled in its dialog, or
  // nothing to do.
  // "Current logged on &User": the text is shown as information without a title.
  bool ShowCurrentUser(const std::string& machine);
  // "&Machine Names to Text": after the save dialog, the names one a line, whole or not at all.
  bool WriteMachineNames(std::vector<std::string> names);
  // "&Open Enumerate File" and "Merge Enumerate File": the open dialog always asks.
  bool OpenMachineList(bool merge);
  // "&Save Enumerate File" (to the current file when it exists) and "Save Enumerate File &As...".
  bool SaveMachineList(bool saveAs);

 private:
  // `done` runs when the work ended without an error; an error is shown with `errorTitle`.
  void Run(std::string status, std::string_view errorTitle, std::function<void(JobControl&)> work,
           std::function<void()> done);

  discovery::MachineTreeFrame& frame_;
  base::Dialogs& dialogs_;
  Events events_;
  bool saving_ = false;
  BackgroundJob job_;  // last: its thread is joined before the rest goes
};

}  // namespace app
