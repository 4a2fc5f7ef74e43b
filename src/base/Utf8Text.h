#pragma once
// UTF-8 helpers the tables need beyond platform/Utf.h: cutting text to a number of
// characters, and letter-case mapping for case-insensitive search.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Number of characters (code points) in `text`. A stray byte counts as one character.
size_t Utf8Length(std::string_view text);

// The first `maxChars` characters of `text`; never splits a character.
std::string_view Utf8Prefix(std::string_view text, size_t maxChars);

// Decodes the character at `pos` and advances past it; a byte that does not start a
// well-formed character yields itself and advances by one.
char32_t NextUtf8Char(std::string_view text, size_t& pos);

// Letter case of the Latin, Greek and Cyrillic letters; other characters are unchanged.
std::string Utf8Upper(std::string_view text);
std::string Utf8Lower(std::string_view text);

// Compares ignoring letter case (as Utf8Lower would).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace base
