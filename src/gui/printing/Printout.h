#pragma once
// Printing of grids and of the machine tree, through Qt's print support: the print dialog
// then the pages, the modal print preview, or a PDF file. Pages are landscape with 12.7 mm
// margins, 6.35 mm for the header (the title) and the footer (the page number), the column
// headers on top of every page, group rows across the page, rows indented by their level.
//
// What is printed comes as the calls an export writer gets (app::ExportWriter: Begin with the
// columns, group rows, data rows), so a grid prints what its export writes
// (app::ExportGrid / app::ExportRows) and the tree prints its nodes the same way. `fill`
// runs once per printing, on the thread that prints (a worker for a printer or a file, the
// window thread for the preview): it must only read rows taken when the printout was made.
//
// Printing to a printer or a file paints on a worker while the window waits with the busy
// cursor; a long one shows its pages in a progress dialog that can stop it.
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/export/ExportWriter.h"

class QWidget;

namespace gui {

struct Printout {
  QString title;  // printed in every page's header
  std::function<void(app::ExportWriter& pages)> fill;
};

// The print dialog, then the printout on the printer chosen (Qt's PDF output among them).
// False when the dialog was cancelled. Throws app::ExportError when the printer or the file
// does not take the document.
bool PrintWithDialog(QWidget* parent, const Printout& printout);
// The print preview, modal. Its "Print" prints as PrintWithDialog does (and throws as it
// does, once the preview has closed).
void ShowPrintPreview(QWidget* parent, const Printout& printout);
// The printout as a PDF file (replaced only when complete). False when it was stopped.
// Throws app::ExportError.
bool PrintToPdf(const Printout& printout, const std::filesystem::path& file);

// The writer behind PDF in the advanced export: the rows it is given, laid out as printed.
std::unique_ptr<app::ExportWriter> MakePdfWriter(const std::filesystem::path& file,
                                                 const app::ExportSettings& settings);
// The desktop program's exports (an app::ExportWriterMaker): PDF as printed, the other
// formats as app::MakeExportWriter writes them.
std::unique_ptr<app::ExportWriter> MakeDesktopExportWriter(app::ExportFormat format, const std::filesystem::path& file,
                                                           const app::ExportSettings& settings);

}  // namespace gui
