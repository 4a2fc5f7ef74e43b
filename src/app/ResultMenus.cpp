#include "app/ResultMenus.h"

namespace app {

using Item = ExportMenuItem;

std::vector<ExportMenuItem> DetailedResultsExportMenu(bool hasData) {
  if (!hasData) return {Item::Separator, Item::NoData};
  return {Item::ExportHtml, Item::ExportExcel, Item::ExportXml, Item::Separator, Item::ExportAdvanced, Item::Separator};
}

std::vector<ExportMenuItem> ResultListExportMenu(bool hasData) {
  if (!hasData) return {Item::Separator, Item::NoData};
  return {Item::ExportAdvanced, Item::Separator};
}

std::string_view ExportMenuItemText(ExportMenuItem item) {
  switch (item) {
    case Item::ExportHtml:
      return kExportAsHtml;
    case Item::ExportExcel:
      return kExportAsExcel;
    case Item::ExportXml:
      return kExportAsXml;
    case Item::ExportAdvanced:
      return kExportAdvanced;
    case Item::NoData:
      return kNoDataAvailable;
    case Item::Separator:
      break;
  }
  return {};
}

std::optional<ExportFormat> QuickExportFormat(ExportMenuItem item) {
  switch (item) {
    case Item::ExportHtml:
      return ExportFormat::Html;
    case Item::ExportExcel:
      return ExportFormat::Xls;
    case Item::ExportXml:
      return ExportFormat::Xml;
    default:
      return std::nullopt;
  }
}

MultiTaskingMenuState MultiTaskingMenuStateFor(bool hasLines) { return {true, hasLines, hasLines, hasLines}; }

}  // namespace app
