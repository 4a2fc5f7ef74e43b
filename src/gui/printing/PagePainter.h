#pragma once
// Paints a printout's rows onto pages: the title in the header, "Page n of N" in the
// footer, the column captions on top of every page, the columns sharing the width between
// the margins by their widths, each cell's text cut to its column with an ellipsis, group
// rows in bold across the page, rows indented by their level. Works on any paged device
// (a printer, a PDF writer, the print preview) and on any thread that may paint on it.
#include <QPageLayout>
#include <QString>
#include <functional>

#include "gui/printing/PrintedRows.h"

class QPagedPaintDevice;
class QPainter;

namespace gui {

inline constexpr double kPageMarginMm = 12.7;
inline constexpr double kHeaderFooterMm = 6.35;  // from the page's edge to the header and the footer
inline constexpr char kPageFooter[] = "Page %1 of %2";

// Hears after each page how many are done of how many; false stops the printing.
using PageProgress = std::function<bool(int done, int total)>;

// The layout a printout starts from: landscape, 12.7 mm margins, and the whole page open
// to the painter (the header and the footer lie in the margins).
QPageLayout PrintoutPageLayout(const QPageSize& size);

class PagePainter {
 public:
  PagePainter(const PrintedRows& rows, QString title) : rows_(rows), title_(std::move(title)) {}

  // How many pages the rows take on this device's pages.
  int PageCount(QPagedPaintDevice& device) const;
  // Paints every page; `painter` is active on `device`. False when `progress` stopped it.
  bool Paint(QPainter& painter, QPagedPaintDevice& device, const PageProgress& progress = {}) const;

 private:
  struct Geometry;
  Geometry Measure(QPagedPaintDevice& device) const;

  const PrintedRows& rows_;
  QString title_;
};

}  // namespace gui
