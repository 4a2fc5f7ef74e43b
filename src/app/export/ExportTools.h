#pragma once
// The exports of the results page, written on a background job so that the window keeps
// working and a long one can be stopped: the quick exports of the detailed results grid
// ("Export as HTML", "Export as EXCEL", "Export as XML") and the advanced export. What is
// written is taken on the user-interface thread when the export starts; a stopped or failed
// export leaves the target as it was.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BackgroundJob.h"
#include "app/export/AdvancedExport.h"
#include "app/export/ExportFormat.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "tables/DataTable.h"
#include "tables/GridLayout.h"

namespace app {

// What the window shows while a quick export writes its file.
inline constexpr char kExportingFile[] = "Exporting %s";
// The advanced export asked for while another export writes its file.
inline constexpr char kExportAtWork[] = "Another export is being written. Export again when it is done.";

// Makes the writer of an export, on the worker: MakeExportWriter unless a test gives a
// slower one.
using ExportWriterMaker = std::function<std::unique_ptr<ExportWriter>(
    ExportFormat format, const std::filesystem::path& target, const ExportSettings& settings)>;

class ExportTools {
 public:
  // Each runs on the user-interface thread.
  struct Events {
    std::function<void(const std::string& status)> started;
    std::function<void(const std::string& status, int percent)> progress;
    std::function<void()> ended;  // before an error shows
  };

  // `ui` and `dialogs` must outlive the tools.
  ExportTools(base::UiQueue& ui, base::Dialogs& dialogs) : dialogs_(dialogs), job_(ui) {}

  // The quick exports' events; the advanced export tells its own caller.
  void SetEvents(Events events) { events_ = std::move(events); }
  void SetWriterMaker(ExportWriterMaker maker) { makeWriter_ = std::move(maker); }
  bool Busy() const { return job_.Running(); }
  // Whatever runs ends without writing its file.
  void Stop() { job_.Stop(); }

  // The quick export's save dialog: the format's filter and extension, no question before
  // replacing a file, the name chosen last in its name field.
  base::FileDialogOptions QuickExportDialog(ExportFormat format) const;
  // Asks for the file, then writes the grid: the table's rows that pass its filter as
  // `layout` shows them, the `selected` rows with their group rows (every row when none is
  // selected). An error reaches the program's general error box. False when nothing
  // started: an export at work, a cancelled dialog.
  bool QuickExport(ExportFormat format, const tables::DataTable& table, const tables::GridLayout& layout,
                   std::vector<tables::Bookmark> selected);

  // Writes `request` to its file; `progress` and `ended` run on the user-interface thread
  // (JobEnd::Failed carries the error's text). False when another export is at work.
  bool RunAdvanced(AdvancedExport request, std::function<void(int percent)> progress,
                   std::function<void(const JobEnd& end)> ended);

 private:
  base::Dialogs& dialogs_;
  Events events_;
  std::filesystem::path lastQuickExport_;
  ExportWriterMaker makeWriter_ = MakeExportWriter;
  BackgroundJob job_;  // last: its thread is joined before the rest goes
};

}  // namespace app
