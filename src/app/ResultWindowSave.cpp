#include "app/ResultWindowSave.h"

#include <system_error>

#include "app/export/GridExport.h"
#include "app/export/QuotedTextExportWriter.h"
#include "base/AppTexts.h"
#include "base/Format.h"

namespace app {

ResultFileType ResultFileTypeOf(int filterIndex) {
  switch (filterIndex) {
    case 2: return ResultFileType::Html;
    case 3: return ResultFileType::Xml;
    case 4: return ResultFileType::Xls;
    default: return ResultFileType::Text;
  }
}

std::string_view DefaultExtensionOf(ResultFileType type) {
  switch (type) {
    case ResultFileType::Html: return "html";
    case ResultFileType::Xml: return "xml";
    case ResultFileType::Xls: return "xls";
    case ResultFileType::Text: break;
  }
  return kResultSaveDefaultExt;
}

std::filesystem::path ResultFileTarget(const std::filesystem::path& chosen, ResultFileType type) {
  std::filesystem::path target = chosen;
  target.replace_extension(std::filesystem::path(DefaultExtensionOf(type)));
  return target;
}

std::unique_ptr<ExportWriter> MakeResultFileWriter(ResultFileType type, const std::filesystem::path& target) {
  switch (type) {
    case ResultFileType::Html: return MakeExportWriter(ExportFormat::Html, target);
    case ResultFileType::Xml: return MakeExportWriter(ExportFormat::Xml, target);
    case ResultFileType::Xls: return MakeExportWriter(ExportFormat::Xls, target);
    case ResultFileType::Text: break;
  }
  return std::make_unique<QuotedTextExportWriter>(target);
}

base::FileDialogOptions ResultSaveDialog() {
  base::FileDialogOptions options(kResultSaveFilter, kResultSaveDefaultExt);
  options.confirmOverwrite = true;
  return options;
}

bool ResultWindowSave::SaveAs(const tables::DataTable& table, const tables::GridLayout& layout) {
  if (job_.Running()) return false;
  base::FileDialogOptions options = ResultSaveDialog();
  ResultFileType type = ResultFileType::Text;
  std::filesystem::path target;
  for (;;) {
    const std::optional<base::ChosenFile> chosen = dialogs_.SaveFileOfType(options);
    if (!chosen || chosen->path.empty()) return false;
    type = ResultFileTypeOf(chosen->filterIndex);
    target = ResultFileTarget(chosen->path, type);
    // The dialog asked about the name it returned; the name written may be another one.
    std::error_code error;
    if (target == chosen->path || !std::filesystem::exists(target, error) ||
        dialogs_.ConfirmYesNo(base::Format(kReplaceFileQuestion, target.string().c_str()), kSaveAsTitle))
      break;
    options.fileName = chosen->path;
    options.filterIndex = chosen->filterIndex;
  }

  BackgroundJob::Events events;
  events.ended = [this](const JobEnd& end) {
    if (events_.ended) events_.ended();
    if (end.kind == JobEnd::Kind::Failed) dialogs_.ShowError(end.error, base::kApplicationTitle);
  };
  const bool started = job_.Start(
      [type, target, fields = table.Fields(), rows = table.Filtered(), layout, makeWriter = makeWriter_](JobControl& job) {
        const std::unique_ptr<ExportWriter> writer = makeWriter(type, target);
        ExportGrid(fields, rows, layout, {}, *writer, [&job](size_t, size_t) { return !job.StopRequested(); });
      },
      std::move(events));
  if (started && events_.started) events_.started();
  return started;
}

}  // namespace app
