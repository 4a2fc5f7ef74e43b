#pragma once
// What both workbook formats (the Excel 2003 worksheet and the .xlsx workbook) ask of the
// settings they take, so that a spreadsheet program opens the file without a complaint.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What a worksheet holds: more rows fail the export; longer text is cut, as a spreadsheet
// would refuse the file.
inline constexpr uint32_t kSheetRowMax = 1'048'576;
inline constexpr size_t kSheetColumnMax = 16'384;
inline constexpr size_t kCellTextMax = 32'767;  // characters

// Why a spreadsheet would refuse this sheet name (1 to 31 characters, none of []:*?/\,
// no apostrophe at either end), or nullopt when it takes it.
std::optional<std::string> SheetNameProblem(std::string_view name);

// What the export says when a worksheet would take more rows or columns than it holds.
std::string SheetRowsProblem();
std::string SheetColumnsProblem();

// The page footer in the spreadsheets' header and footer codes: text without a section
// code of its own ("&L", "&C", "&R") is centred.
std::string FooterCode(std::string_view footer);

}  // namespace app
