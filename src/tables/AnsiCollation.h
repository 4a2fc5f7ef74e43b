#pragma once
// The order Windows' locale-aware comparison gives Western text (UTF-8) in a default
// locale, in three levels: first the base letters, ignoring case and accents (punctuation
// and spaces before digits, digits before letters, Latin letters a to z, then other
// scripts); then the accents; then the case, lower before upper.
#include <string>
#include <string_view>

namespace tables {

// Negative, zero or positive.
int AnsiCompareText(std::string_view a, std::string_view b);

// Appends a key whose byte order (as std::string compares) is the order above, so that
// sorting many values compares each pair with one memcmp.
void AppendAnsiSortKey(std::string& key, std::string_view text);

}  // namespace tables
