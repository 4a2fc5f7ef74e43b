#pragma once
// Printing of grids and of the machine tree, through Qt's print support: the print dialog
// then the pages, the modal print preview, or a PDF file. Pages are landscape with 12.7 mm
// margins, 6.35 mm for the header (the title) and the footer (the page number), the column
// headers on top of every page, group rows across the page, rows indented by their level.
//
// What is printed comes as the calls an export writer gets (app::ExportWriter: Begin with the
// columns, group rows, data rows), so a grid prints what its export writes
// (app::ExportGrid / app::ExportRows) and the tree prints its nodes the same way. `fill`
// runs once per printing (the preview runs it again when it repaints), on the thread that
// prints: it must only read rows taken when the printout was made.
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
// False when the dialog was cancelled.
bool PrintWithDialog(QWidget* parent, const Printout& printout);
// The print preview, modal.
void ShowPrintPreview(QWidget* parent, const Printout& printout);
// The printout as a PDF file (replaced only when complete). Throws app::ExportError.
void PrintToPdf(const Printout& printout, const std::filesystem::path& file);

// The writer behind PDF in the advanced export: the rows it is given, laid out as printed.
std::unique_ptr<app::ExportWriter> MakePdfWriter(const std::filesystem::path& file,
                                                 const app::ExportSettings& settings);

}  // namespace gui
