#pragma once
// A printout written as a PDF document into an export file (a temporary file beside the
// target that replaces it only when the document is complete).
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include "app/export/ExportFile.h"
#include "gui/printing/PagePainter.h"
#include "gui/printing/PrintedRows.h"

namespace gui {

// The paper of a document no printer was chosen for: Letter where the locale measures in
// inches, else A4.
QPageSize DefaultPageSize();

// Paints the rows on pages of `layout` into `file` and commits it. False when `progress`
// stopped it: the target is then as it was. Throws app::ExportError naming the file.
bool WritePdf(const PrintedRows& rows, const QString& title, const QPageLayout& layout, app::ExportFile& file,
              const PageProgress& progress = {});

}  // namespace gui
