#pragma once
// Text for a terminal that keeps to one line: control characters written as C writes them.
#include <string>
#include <string_view>

namespace cli {

// "\r", "\n" and "\t" as those escapes, other control characters as "\xNN"; the rest as it is.
std::string VisibleText(std::string_view text);

}  // namespace cli
