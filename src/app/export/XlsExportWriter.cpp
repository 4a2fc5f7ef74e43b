#include "app/export/XlsExportWriter.h"

#include <algorithm>
#include <cstdio>

#include "app/export/ExportText.h"
#include "app/export/RowShape.h"
#include "app/export/SheetRules.h"
#include "base/Utf8Text.h"

namespace app {

namespace {

// Styles: "h" the header row; "g0".."g15" group rows by level (a spreadsheet indents 15
// steps at most); "<kind><alignment>" the data cells, kind "s" text and numbers, "d" dates,
// "t" dates with a time, alignment L, R or C.
constexpr uint32_t kMaxIndent = 15;

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?mso-application progid=\"Excel.Sheet\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n";

void AppendStyles(std::string& out) {
  out += " <Styles>\n";
  out += "  <Style ss:ID=\"Default\" ss:Name=\"Normal\"><Alignment ss:Vertical=\"Top\"/></Style>\n";
  out += "  <Style ss:ID=\"h\"><Font ss:Bold=\"1\"/><Interior ss:Color=\"#E0E0E0\" ss:Pattern=\"Solid\"/></Style>\n";
  for (uint32_t level = 0; level <= kMaxIndent; ++level)
    out += "  <Style ss:ID=\"g" + std::to_string(level) + "\"><Alignment ss:Horizontal=\"Left\" ss:Indent=\"" +
           std::to_string(level) + "\"/><Font ss:Bold=\"1\"/><Interior ss:Color=\"#F0F0F0\" ss:Pattern=\"Solid\"/></Style>\n";
  struct Kind {
    char id;
    std::string_view numberFormat;
  };
  static constexpr Kind kKinds[] = {{'s', ""}, {'d', "yyyy\\-mm\\-dd"}, {'t', "yyyy\\-mm\\-dd\\ hh:mm:ss"}};
  struct Align {
    char id;
    std::string_view horizontal;
  };
  static constexpr Align kAligns[] = {{'L', "Left"}, {'R', "Right"}, {'C', "Center"}};
  for (const Kind& kind : kKinds)
    for (const Align& align : kAligns) {
      out += "  <Style ss:ID=\"";
      out += kind.id;
      out += align.id;
      out += "\"><Alignment ss:Horizontal=\"";
      out += align.horizontal;
      out += "\" ss:Vertical=\"Top\" ss:WrapText=\"1\"/>";
      if (!kind.numberFormat.empty()) {
        out += "<NumberFormat ss:Format=\"";
        out += kind.numberFormat;
        out += "\"/>";
      }
      out += "</Style>\n";
    }
  out += " </Styles>\n";
}

char AlignmentId(tables::ColumnAlignment alignment) {
  switch (alignment) {
    case tables::ColumnAlignment::Right:
      return 'R';
    case tables::ColumnAlignment::Center:
      return 'C';
    case tables::ColumnAlignment::Left:
      break;
  }
  return 'L';
}

// A spreadsheet's column width is in points; the grid's in pixels at 96 per inch.
std::string Points(int pixels) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", std::max(pixels, 0) * 0.75);
  return buffer;
}

// "2024-05-01T13:45:00.000", or nothing for a date a spreadsheet cannot hold.
bool AppendDateTime(std::string& out, base::DateTime value) {
  if (!base::HasCivilForm(value)) return false;
  const base::CivilTime c = base::ToCivil(value);
  if (c.year < 1900) return false;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", c.year, c.month, c.day, c.hour, c.minute,
                c.second, c.millisecond);
  out += buffer;
  return true;
}

}  // namespace

XlsExportWriter::XlsExportWriter(const std::filesystem::path& target, const ExportSettings& settings)
    : file_(target), settings_(settings) {
  if (const auto problem = SheetNameProblem(settings_.sheetName)) file_.Fail(*problem);
}

void XlsExportWriter::CountRow() {
  if (rows_++ == kSheetRowMax) file_.Fail(SheetRowsProblem());
}

void XlsExportWriter::Begin(std::span<const ExportColumn> columns) {
  if (columns.size() > kSheetColumnMax) file_.Fail(SheetColumnsProblem());
  types_.clear();
  alignments_.clear();
  text_ = kHead;
  if (!settings_.title.empty()) {
    text_ += " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\"><Title>";
    AppendXmlText(text_, settings_.title);
    text_ += "</Title></DocumentProperties>\n";
  }
  AppendStyles(text_);
  text_ += " <Worksheet ss:Name=\"";
  AppendXmlAttribute(text_, settings_.sheetName);
  text_ += "\">\n  <Table>\n";
  for (const ExportColumn& column : columns) {
    types_.push_back(column.type);
    alignments_.push_back(AlignmentId(column.alignment));
    text_ += "   <Column ss:Width=\"" + Points(column.width) + "\"/>\n";
  }
  if (settings_.headerRow) {
    CountRow();
    text_ += "   <Row>";
    for (const ExportColumn& column : columns) {
      text_ += "<Cell ss:StyleID=\"h\"><Data ss:Type=\"String\">";
      AppendXmlText(text_, base::Utf8Prefix(column.caption, kCellTextMax));
      text_ += "</Data></Cell>";
    }
    text_ += "</Row>\n";
  }
  file_.Write(text_);
}

void XlsExportWriter::GroupRow(uint32_t level, std::string_view caption) {
  CountRow();
  text_ = "   <Row><Cell";
  if (types_.size() > 1) text_ += " ss:MergeAcross=\"" + std::to_string(types_.size() - 1) + "\"";
  text_ += " ss:StyleID=\"g" + std::to_string(std::min(level, kMaxIndent)) + "\"><Data ss:Type=\"String\">";
  AppendXmlText(text_, base::Utf8Prefix(caption, kCellTextMax));
  text_ += "</Data></Cell></Row>\n";
  file_.Write(text_);
}

void XlsExportWriter::DataRow(std::span<const tables::ValueRef> cells, uint32_t) {
  CheckRowShape(cells.size(), types_.size());
  CountRow();
  text_ = "   <Row>";
  for (size_t i = 0; i < cells.size(); ++i) {
    const tables::ValueRef& cell = cells[i];
    char kind = 's';
    std::string data;
    std::string_view type = "String";
    switch (cell.Kind()) {
      case tables::ValueKind::Null:
        break;
      case tables::ValueKind::Integer:
        type = "Number";
        data = std::to_string(cell.AsInt());
        break;
      case tables::ValueKind::Boolean:
        type = "Boolean";
        data = cell.AsBool() ? "1" : "0";
        break;
      case tables::ValueKind::Date:
        if (AppendDateTime(data, cell.AsDate())) {
          type = "DateTime";
          kind = types_[i] == tables::FieldType::Date ? 'd' : 't';
        } else {
          data = tables::ValueText(cell, types_[i]);
        }
        break;
      case tables::ValueKind::Text:
        AppendXmlText(data, base::Utf8Prefix(cell.AsText(), kCellTextMax));
        break;
    }
    text_ += "<Cell ss:StyleID=\"";
    text_ += kind;
    text_ += alignments_[i];
    text_ += '"';
    if (cell.IsNull()) {
      text_ += "/>";
      continue;
    }
    text_ += "><Data ss:Type=\"";
    text_ += type;
    text_ += "\">";
    text_ += data;
    text_ += "</Data></Cell>";
  }
  text_ += "</Row>\n";
  file_.Write(text_);
}

void XlsExportWriter::Finish() {
  text_ = "  </Table>\n  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\n";
  if (!settings_.pageFooter.empty()) {
    text_ += "   <PageSetup><Footer x:Data=\"";
    AppendXmlAttribute(text_, FooterCode(settings_.pageFooter));
    text_ += "\"/></PageSetup>\n";
  }
  if (settings_.headerRow)
    text_ +=
        "   <FreezePanes/><FrozenNoSplit/><SplitHorizontal>1</SplitHorizontal><TopRowBottomPane>1</TopRowBottomPane>"
        "<ActivePane>2</ActivePane>\n";
  text_ += "  </WorksheetOptions>\n </Worksheet>\n</Workbook>\n";
  file_.Write(text_);
  file_.Commit();
}

}  // namespace app
