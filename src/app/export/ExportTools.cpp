#include "app/export/ExportTools.h"

#include <memory>

#include "app/export/GridExport.h"
#include "base/AppTexts.h"
#include "base/Format.h"

namespace app {
namespace {

constexpr char kHtmlFilter[] = "HTML (*.html)|*.HTML";
constexpr char kXlsFilter[] = "XLS (*.xls)|*.XLS";
constexpr char kXmlFilter[] = "XML (*.xml)|*.XML";

// Tells the job how far the export got; a stop request ends it before the file is finished.
ExportProgress Watched(JobControl& job) {
  return [&job](size_t written, size_t total) {
    job.Progress(written, total);
    return !job.StopRequested();
  };
}

}  // namespace

base::FileDialogOptions ExportTools::QuickExportDialog(ExportFormat format) const {
  const char* filter = format == ExportFormat::Xls   ? kXlsFilter
                       : format == ExportFormat::Xml ? kXmlFilter
                                                     : kHtmlFilter;
  base::FileDialogOptions options(filter, std::string(InfoOf(format).extension));
  options.fileName = lastQuickExport_;
  return options;
}

bool ExportTools::QuickExport(ExportFormat format, const tables::DataTable& table, const tables::GridLayout& layout,
                              std::vector<tables::Bookmark> selected) {
  if (job_.Running()) return false;
  const base::FileDialogOptions options = QuickExportDialog(format);
  const std::optional<std::filesystem::path> chosen = dialogs_.SaveFile(options);
  if (!chosen || chosen->empty()) return false;
  const std::filesystem::path file = base::WithDefaultExtension(*chosen, options.defaultExt);
  lastQuickExport_ = file;
  const std::string status = base::Format(kExportingFile, file.string().c_str());

  BackgroundJob::Events events;
  events.progress = [this, status](int percent) {
    if (events_.progress) events_.progress(status, percent);
  };
  events.ended = [this](const JobEnd& end) {
    if (events_.ended) events_.ended();
    if (end.kind == JobEnd::Kind::Failed) dialogs_.ShowError(end.error, base::kApplicationTitle);
  };
  const bool started = job_.Start(
      [format, file, fields = table.Fields(), rows = table.Filtered(), layout, selected = std::move(selected),
       makeWriter = makeWriter_](JobControl& job) {
        const std::unique_ptr<ExportWriter> writer = makeWriter(format, file, {});
        ExportGrid(fields, rows, layout, selected, *writer, Watched(job));
      },
      std::move(events));
  if (started && events_.started) events_.started(status);
  return started;
}

bool ExportTools::RunAdvanced(AdvancedExport request, std::function<void(int percent)> progress,
                              std::function<void(const JobEnd& end)> ended) {
  BackgroundJob::Events events{std::move(progress), std::move(ended)};
  return job_.Start(
      [request = std::move(request), makeWriter = makeWriter_](JobControl& job) {
        ExportSettings settings = request.Settings();
        settings.stop = job.StopToken();
        const std::unique_ptr<ExportWriter> writer = makeWriter(request.Format(), request.File(), settings);
        request.Write(*writer, Watched(job));
      },
      std::move(events));
}

}  // namespace app
