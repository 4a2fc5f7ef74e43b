#include "gui/printing/PageBreaks.h"

#include <algorithm>

namespace gui {

std::vector<size_t> PageStarts(const std::vector<PrintedRows::Line>& lines, size_t linesPerPage) {
  const size_t perPage = std::max<size_t>(linesPerPage, 1);
  std::vector<size_t> starts{0};
  size_t at = 0;
  while (lines.size() - at > perPage) {
    const size_t full = at + perPage;  // a line follows: the loop's condition
    size_t cut = full;
    while (cut > at && lines[cut - 1].group) --cut;
    // A page of group rows only breaks where it is full.
    if (cut == at) cut = full;
    starts.push_back(cut);
    at = cut;
  }
  return starts;
}

}  // namespace gui
