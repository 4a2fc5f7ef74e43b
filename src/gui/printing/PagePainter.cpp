#include "gui/printing/PagePainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "gui/printing/PageBreaks.h"

namespace gui {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kBodyPoints = 8;
constexpr double kTitlePoints = 10;
constexpr double kRowSpacing = 1.45;  // a row's height in lines of its font
constexpr double kCellPaddingMm = 1.0;
constexpr double kIndentMm = 4.0;  // per level
const QColor kCaptionShade(0xe0, 0xe0, 0xe0);
const QColor kGroupShade(0xf0, 0xf0, 0xf0);
const QColor kRule(0xb0, 0xb0, 0xb0);

Qt::Alignment AlignmentOf(tables::ColumnAlignment alignment) {
  switch (alignment) {
    case tables::ColumnAlignment::Right:
      return Qt::AlignRight;
    case tables::ColumnAlignment::Center:
      return Qt::AlignHCenter;
    case tables::ColumnAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

QPageLayout PrintoutPageLayout(const QPageSize& size) {
  QPageLayout layout(size, QPageLayout::Landscape,
                     QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm), QPageLayout::Millimeter);
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

struct PagePainter::Geometry {
  double mmX = 1, mmY = 1;  // device pixels per millimetre
  QRectF header, body, footer;
  QFont text, bold, title;
  double rowHeight = 1, padding = 0, indent = 0;
  std::vector<double> left, width;  // of each column
  std::vector<size_t> pageStarts;
};

PagePainter::Geometry PagePainter::Measure(QPagedPaintDevice& device) const {
  Geometry g;
  const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
  g.mmX = dpiX / kMmPerInch;
  g.mmY = dpiY / kMmPerInch;
  const QPageLayout layout = device.pageLayout();
  const QRectF page = layout.fullRect(QPageLayout::Millimeter);
  const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
  // The page in the painter's coordinates: its origin is the paint rectangle's corner.
  const QRectF sheet(-paint.left() * g.mmX, -paint.top() * g.mmY, page.width() * g.mmX, page.height() * g.mmY);
  const double marginX = kPageMarginMm * g.mmX, marginY = kPageMarginMm * g.mmY;
  const double edgeY = kHeaderFooterMm * g.mmY;
  g.body = sheet.adjusted(marginX, marginY, -marginX, -marginY);
  g.header = QRectF(g.body.left(), sheet.top() + edgeY, g.body.width(), marginY - edgeY);
  g.footer = QRectF(g.body.left(), g.body.bottom(), g.body.width(), marginY - edgeY);

  g.text = QFont(QFont(), &device);
  g.text.setPointSizeF(kBodyPoints);
  // No ligatures: a PDF reader finds "Office" only where its letters are letters.
  g.text.setStyleStrategy(QFont::PreferNoShaping);
  g.bold = g.text;
  g.bold.setBold(true);
  g.title = g.bold;
  g.title.setPointSizeF(kTitlePoints);
  g.rowHeight = std::ceil(QFontMetricsF(g.text, &device).height() * kRowSpacing);
  g.padding = kCellPaddingMm * g.mmX;
  g.indent = kIndentMm * g.mmX;

  const std::vector<PrintedRows::Column>& columns = rows_.Columns();
  const double total = std::accumulate(columns.begin(), columns.end(), 0.0, [](double sum, const auto& column) {
    return sum + std::max(column.width, 1);
  });
  double x = g.body.left();
  for (const PrintedRows::Column& column : columns) {
    const double w = g.body.width() * std::max(column.width, 1) / total;
    g.left.push_back(x);
    g.width.push_back(w);
    x += w;
  }
  const double rowsHeight = g.body.height() - (rows_.HeaderRow() ? g.rowHeight : 0);
  const auto perPage = static_cast<size_t>(std::max(1.0, std::floor(rowsHeight / g.rowHeight)));
  g.pageStarts = PageStarts(rows_.Lines(), perPage);
  return g;
}

int PagePainter::PageCount(QPagedPaintDevice& device) const {
  return static_cast<int>(Measure(device).pageStarts.size());
}

bool PagePainter::Paint(QPainter& painter, QPagedPaintDevice& device, const PageProgress& progress) const {
  const Geometry g = Measure(device);
  const auto pages = static_cast<int>(g.pageStarts.size());
  const std::vector<PrintedRows::Column>& columns = rows_.Columns();
  const std::vector<PrintedRows::Line>& lines = rows_.Lines();
  const QFontMetricsF textMetrics(g.text, &device), boldMetrics(g.bold, &device), titleMetrics(g.title, &device);
  const QPen rule(kRule, 0);

  // A cell's text in its rectangle, cut to fit; `inset` leaves room for the level. Drawn at
  // its baseline: a page of a large grid holds hundreds of cells, and laying each out as a
  // text block would take most of the time.
  const auto cell = [&](const QRectF& box, double inset, const QString& text, const QFontMetricsF& metrics,
                        Qt::Alignment alignment) {
    const QRectF room = box.adjusted(g.padding + inset, 0, -g.padding, 0);
    if (room.width() <= 0 || text.isEmpty()) return;
    double width = metrics.horizontalAdvance(text);
    QString shown = text;
    if (width > room.width()) {
      shown = metrics.elidedText(text, Qt::ElideRight, room.width());
      width = metrics.horizontalAdvance(shown);
    }
    const double x = alignment == Qt::AlignRight     ? room.right() - width
                     : alignment == Qt::AlignHCenter ? room.left() + (room.width() - width) / 2
                                                     : room.left();
    const double baseline = room.top() + (room.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    painter.drawText(QPointF(x, baseline), shown);
  };

  for (int p = 0; p < pages; ++p) {
    if (p > 0 && !device.newPage()) return false;
    painter.setPen(Qt::black);
    painter.setFont(g.title);
    cell(g.header, -g.padding, title_, titleMetrics, Qt::AlignLeft);
    painter.setFont(g.text);
    cell(g.footer, 0, QString::fromLatin1(kPageFooter).arg(p + 1).arg(pages), textMetrics, Qt::AlignHCenter);

    double y = g.body.top();
    if (rows_.HeaderRow() && !columns.empty()) {
      painter.fillRect(QRectF(g.body.left(), y, g.body.width(), g.rowHeight), kCaptionShade);
      painter.setFont(g.bold);
      for (size_t c = 0; c < columns.size(); ++c)
        cell(QRectF(g.left[c], y, g.width[c], g.rowHeight), 0, columns[c].caption, boldMetrics,
             AlignmentOf(columns[c].alignment));
      y += g.rowHeight;
      painter.setPen(rule);
      painter.drawLine(QPointF(g.body.left(), y), QPointF(g.body.right(), y));
      painter.setPen(Qt::black);
    }

    const size_t end = p + 1 < pages ? g.pageStarts[static_cast<size_t>(p) + 1] : lines.size();
    for (size_t i = g.pageStarts[static_cast<size_t>(p)]; i < end; ++i) {
      const PrintedRows::Line& line = lines[i];
      const double inset = g.indent * line.level;
      if (line.group) {
        const QRectF across(g.body.left(), y, g.body.width(), g.rowHeight);
        painter.fillRect(across, kGroupShade);
        painter.setFont(g.bold);
        cell(across, inset, line.cells.front(), boldMetrics, Qt::AlignLeft);
      } else {
        painter.setFont(g.text);
        for (size_t c = 0; c < columns.size() && c < line.cells.size(); ++c)
          cell(QRectF(g.left[c], y, g.width[c], g.rowHeight), c == 0 ? inset : 0, line.cells[c], textMetrics,
               AlignmentOf(columns[c].alignment));
      }
      y += g.rowHeight;
      painter.setPen(rule);
      painter.drawLine(QPointF(g.body.left(), y), QPointF(g.body.right(), y));
      painter.setPen(Qt::black);
    }
    if (progress && !progress(p + 1, pages)) return false;
  }
  return true;
}

}  // namespace gui
