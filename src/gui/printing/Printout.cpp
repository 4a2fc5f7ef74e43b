#include "gui/printing/Printout.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>

#include "app/export/ExportFile.h"
#include "gui/printing/PagePainter.h"
#include "gui/printing/PdfExportWriter.h"
#include "gui/printing/PdfFile.h"
#include "gui/printing/PrintWait.h"
#include "gui/printing/PrintedRows.h"
#include "gui/widgets/QtText.h"

namespace gui {

namespace {

constexpr char kPrinterNotStarted[] = "The printer %1 could not be started.";
constexpr char kPrinterFailed[] = "The printer %1 did not take the document.";

void SetUp(QPrinter& printer, const QString& title) {
  printer.setPageLayout(PrintoutPageLayout(printer.pageLayout().pageSize()));
  printer.setFullPage(true);
  printer.setDocName(title);
}

PrintedRows Filled(const Printout& printout) {
  PrintedRows rows;
  if (printout.fill) printout.fill(rows);
  return rows;
}

// Prints on the printer as the print dialog left it: its PDF output through a file that
// replaces the chosen one when complete, else the printer itself. `rows` is filled on
// the worker when it has no columns yet.
bool PrintOn(QWidget* parent, QPrinter& printer, const Printout& printout, const PrintedRows* filled) {
  return RunPrinting(parent, printout.title, [&](const PageProgress& progress) {
    PrintedRows own;
    if (filled == nullptr) own = Filled(printout);
    const PrintedRows& rows = filled != nullptr ? *filled : own;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
      QPageLayout layout = printer.pageLayout();
      layout.setMode(QPageLayout::FullPageMode);
      app::ExportFile file(ToPath(printer.outputFileName()));
      return WritePdf(rows, printout.title, layout, file, progress);
    }
    QPainter painter;
    if (!painter.begin(&printer))
      throw app::ExportError(ToStdString(QString::fromLatin1(kPrinterNotStarted).arg(printer.printerName())));
    const bool done = PagePainter(rows, printout.title).Paint(painter, printer, progress);
    if (!done) printer.abort();
    if (!painter.end() && done)
      throw app::ExportError(ToStdString(QString::fromLatin1(kPrinterFailed).arg(printer.printerName())));
    return done;
  });
}

}  // namespace

bool PrintWithDialog(QWidget* parent, const Printout& printout) {
  QPrinter printer(QPrinter::HighResolution);
  SetUp(printer, printout.title);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  PrintOn(parent, printer, printout, nullptr);
  return true;
}

void ShowPrintPreview(QWidget* parent, const Printout& printout) {
  // The preview keeps its pages in memory and asks for them on the window thread.
  const PrintedRows rows = Filled(printout);
  QPrinter printer(QPrinter::HighResolution);
  SetUp(printer, printout.title);
  QPrintPreviewDialog preview(&printer, parent);
  std::exception_ptr error;
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
    // The preview paints into pictures; its "Print" asks for the real pages, which are
    // printed as the print dialog's are.
    if (target->paintEngine() != nullptr && target->paintEngine()->type() == QPaintEngine::Picture) {
      QPainter painter(target);
      PagePainter(rows, printout.title).Paint(painter, *target);
      return;
    }
    try {
      PrintOn(&preview, *target, printout, &rows);
    } catch (...) {
      error = std::current_exception();
    }
  });
  preview.exec();
  if (error) std::rethrow_exception(error);
}

bool PrintToPdf(const Printout& printout, const std::filesystem::path& file) {
  return RunPrinting(nullptr, printout.title, [&](const PageProgress& progress) {
    const PrintedRows rows = Filled(printout);
    app::ExportFile out(file);
    return WritePdf(rows, printout.title, PrintoutPageLayout(DefaultPageSize()), out, progress);
  });
}

std::unique_ptr<app::ExportWriter> MakePdfWriter(const std::filesystem::path& file,
                                                 const app::ExportSettings& settings) {
  return std::make_unique<PdfExportWriter>(file, settings);
}

std::unique_ptr<app::ExportWriter> MakeDesktopExportWriter(app::ExportFormat format, const std::filesystem::path& file,
                                                           const app::ExportSettings& settings) {
  if (format == app::ExportFormat::Pdf) return MakePdfWriter(file, settings);
  return app::MakeExportWriter(format, file, settings);
}

}  // namespace gui
