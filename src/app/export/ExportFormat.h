#pragma once
// The formats a grid, a table or a result list can be exported to, with the names the
// command line takes and the extensions and dialog filters the file dialogs use.
#include <optional>
#include <span>
#include <string_view>

namespace app {

enum class ExportFormat {
  Html,  // an HTML table
  Xls,   // an Excel worksheet in SpreadsheetML 2003 (XML), which spreadsheets open as a workbook
  Xml,   // a plain XML document of rows and fields
  Csv,   // comma-separated text with ";" between values
  Text,  // tab-separated text
  Xlsx,  // an Office Open XML workbook
  Json,  // an array of objects
  Pdf,   // the rows as printed; written by the desktop program, which lays out pages
};

struct ExportFormatInfo {
  ExportFormat format;
  std::string_view name;       // as the command line takes it: "html", "xls", ...
  std::string_view extension;  // without the dot: "html"
  std::string_view description;  // as the advanced export dialog lists it
  // Carries the grid's groups as group rows (the quick exports' forms).
  bool grouped = false;
  // Written by the desktop program only (MakeExportWriter refuses it).
  bool desktopOnly = false;
};

// The formats MakeExportWriter writes, which the command line offers.
std::span<const ExportFormatInfo> ExportFormats();
// Those and the desktop program's own: what the advanced export dialog offers.
std::span<const ExportFormatInfo> AdvancedExportFormats();
const ExportFormatInfo& InfoOf(ExportFormat format);
// One of ExportFormats() by its name, in any letter case.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

}  // namespace app
