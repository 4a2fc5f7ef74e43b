#include "app/export/SheetRules.h"

#include "base/Utf8Text.h"

namespace app {

namespace {
constexpr size_t kSheetNameMax = 31;
}  // namespace

std::optional<std::string> SheetNameProblem(std::string_view name) {
  if (name.empty()) return "the sheet name is empty";
  if (base::Utf8Length(name) > kSheetNameMax)
    return "the sheet name \"" + std::string(name) + "\" is longer than 31 characters";
  if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
    return "the sheet name \"" + std::string(name) + "\" holds one of [ ] : * ? / \\";
  if (name.front() == '\'' || name.back() == '\'')
    return "the sheet name \"" + std::string(name) + "\" starts or ends with an apostrophe";
  return std::nullopt;
}

std::string SheetRowsProblem() {
  return "a worksheet holds at most " + std::to_string(kSheetRowMax) + " rows, the header row included";
}

std::string SheetColumnsProblem() { return "a worksheet holds at most " + std::to_string(kSheetColumnMax) + " columns"; }

std::string FooterCode(std::string_view footer) {
  if (footer.empty()) return {};
  const bool sectioned = footer.size() >= 2 && footer[0] == '&' &&
                         (footer[1] == 'L' || footer[1] == 'C' || footer[1] == 'R');
  return sectioned ? std::string(footer) : "&C" + std::string(footer);
}

}  // namespace app
