#include "gui/printing/PdfFile.h"

#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include "base/AppTexts.h"
#include "gui/printing/ExportFileDevice.h"
#include "gui/widgets/QtText.h"

namespace gui {

namespace {

// Points and text are vectors in a PDF; the resolution only sets the painter's unit.
constexpr int kPdfResolution = 300;

}  // namespace

QPageSize DefaultPageSize() {
  return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
}

bool WritePdf(const PrintedRows& rows, const QString& title, const QPageLayout& layout, app::ExportFile& file,
              const PageProgress& progress) {
  ExportFileDevice device(file);
  device.open(QIODevice::WriteOnly);
  bool done = false;
  {
    QPdfWriter pdf(&device);
    pdf.setResolution(kPdfResolution);
    pdf.setPageLayout(layout);
    pdf.setTitle(title);
    pdf.setCreator(ToQString(base::kApplicationTitle));
    QPainter painter;
    if (!painter.begin(&pdf)) file.Fail("the PDF document could not be started");
    done = PagePainter(rows, title).Paint(painter, pdf, progress);
    painter.end();
  }
  device.close();
  if (device.Failure()) throw app::ExportError(*device.Failure());
  if (!done) return false;
  file.Commit();
  return true;
}

}  // namespace gui
