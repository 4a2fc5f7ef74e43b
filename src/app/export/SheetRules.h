#pragma once
// What both workbook formats (the Excel 2003 worksheet and the .xlsx workbook) ask of the
// settings they take, so that a spreadsheet program opens the file without a complaint.
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Why a spreadsheet would refuse this sheet name (1 to 31 characters, none of []:*?/\,
// no apostrophe at either end), or nullopt when it takes it.
std::optional<std::string> SheetNameProblem(std::string_view name);

// The page footer in the spreadsheets' header and footer codes: text without a section
// code of its own ("&L", "&C", "&R") is centred.
std::string FooterCode(std::string_view footer);

}  // namespace app
