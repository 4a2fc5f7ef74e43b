#pragma once
// Reads an export file back with an independent reader (read_export.py beside this file,
// run by the system's Python with its csv, json, xml, html modules and openpyxl) and returns
// what it saw: {"header": [...] or null, "lines": [["g", level, text] | ["r", [cells]]],
// "meta": {...}}.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/export/ExportFormat.h"

namespace exporttest {

nlohmann::json ReadBack(app::ExportFormat format, const std::filesystem::path& file, bool headerRow);

// Why the workbook reader cannot run here, or empty when it can.
std::string WorkbookReaderMissing();

}  // namespace exporttest
