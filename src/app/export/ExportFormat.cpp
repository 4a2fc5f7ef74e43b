#include "app/export/ExportFormat.h"

#include <array>

#include "base/Utf8Text.h"

namespace app {

namespace {

constexpr std::array kFormats{
    ExportFormatInfo{ExportFormat::Html, "html", "html", "HTML Document", true},
    ExportFormatInfo{ExportFormat::Xls, "xls", "xls", "Microsoft Excel Worksheet (XML)", true},
    ExportFormatInfo{ExportFormat::Xml, "xml", "xml", "XML Document", true},
    ExportFormatInfo{ExportFormat::Csv, "csv", "csv", "CSV Document (semicolon-separated)", false},
    ExportFormatInfo{ExportFormat::Text, "txt", "txt", "Text Document (tab-separated)", false},
    ExportFormatInfo{ExportFormat::Xlsx, "xlsx", "xlsx", "Microsoft Excel Workbook", false},
    ExportFormatInfo{ExportFormat::Json, "json", "json", "JSON Document", false},
    ExportFormatInfo{ExportFormat::Pdf, "pdf", "pdf", "PDF Document (as printed)", true, true},
};
// The desktop program's own formats come last.
constexpr size_t kFileFormats = 7;
static_assert(!kFormats[kFileFormats - 1].desktopOnly && kFormats[kFileFormats].desktopOnly);

}  // namespace

std::span<const ExportFormatInfo> ExportFormats() { return std::span(kFormats).first(kFileFormats); }

std::span<const ExportFormatInfo> AdvancedExportFormats() { return kFormats; }

const ExportFormatInfo& InfoOf(ExportFormat format) {
  for (const ExportFormatInfo& info : kFormats)
    if (info.format == format) return info;
  return kFormats.front();  // every enumerator is in the table (pinned by a test)
}

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const ExportFormatInfo& info : ExportFormats())
    if (base::EqualsIgnoreCase(info.name, name)) return info.format;
  return std::nullopt;
}

}  // namespace app
