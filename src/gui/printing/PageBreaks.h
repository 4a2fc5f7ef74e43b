#pragma once
// Where the pages of a printout start. Every line is one row high, so a page holds a fixed
// number of them; a group row (or a run of them) never ends a page while a row follows it:
// it moves to the next page, above the rows it heads.
#include <cstddef>
#include <vector>

#include "gui/printing/PrintedRows.h"

namespace gui {

// The index of each page's first line; one page (starting at 0) when there are none.
std::vector<size_t> PageStarts(const std::vector<PrintedRows::Line>& lines, size_t linesPerPage);

}  // namespace gui
