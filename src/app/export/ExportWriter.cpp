#include "app/export/ExportWriter.h"

#include "app/export/DelimitedExportWriter.h"
#include "app/export/HtmlExportWriter.h"
#include "app/export/JsonExportWriter.h"
#include "app/export/XlsExportWriter.h"
#include "app/export/XlsxExportWriter.h"
#include "app/export/XmlExportWriter.h"

namespace app {

std::unique_ptr<ExportWriter> MakeExportWriter(ExportFormat format, const std::filesystem::path& target,
                                               const ExportSettings& settings) {
  switch (format) {
    case ExportFormat::Html:
      return std::make_unique<HtmlExportWriter>(target, settings);
    case ExportFormat::Xls:
      return std::make_unique<XlsExportWriter>(target, settings);
    case ExportFormat::Xml:
      return std::make_unique<XmlExportWriter>(target, settings);
    case ExportFormat::Csv:
      return std::make_unique<DelimitedExportWriter>(target, settings.csvDelimiter, settings);
    case ExportFormat::Text:
      return std::make_unique<DelimitedExportWriter>(target, '\t', settings);
    case ExportFormat::Xlsx:
      return std::make_unique<XlsxExportWriter>(target, settings);
    case ExportFormat::Json:
      return std::make_unique<JsonExportWriter>(target, settings);
    case ExportFormat::Pdf:
      throw ExportError(target.string() + ": " + kPdfByDesktop);
  }
  throw std::invalid_argument("unknown export format");
}

}  // namespace app
