#include "gui/printing/PdfExportWriter.h"

#include "gui/printing/PagePainter.h"
#include "gui/printing/PdfFile.h"
#include "gui/widgets/QtText.h"

namespace gui {

PdfExportWriter::PdfExportWriter(const std::filesystem::path& target, const app::ExportSettings& settings)
    : file_(target),
      rows_(settings.headerRow),
      title_(settings.title.empty() ? PathText(target.stem()) : ToQString(settings.title)),
      stop_(settings.stop) {}

void PdfExportWriter::Finish() {
  WritePdf(rows_, title_, PrintoutPageLayout(DefaultPageSize()), file_,
           [stop = stop_](int, int) { return !stop.stop_requested(); });
}

}  // namespace gui
