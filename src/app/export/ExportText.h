#pragma once
// How cell text and captions go into export files. Text is always written as well-formed
// UTF-8: a byte that is no part of a UTF-8 character is read as Windows-1252, as the rest
// of the program reads such text, so nothing is dropped. The markup formats hold only the
// characters XML 1.0 allows: the other control characters (and U+FFFE, U+FFFF) become
// U+FFFD, since a single one would make the whole document unreadable.
#include <string>
#include <string_view>

namespace app {

void AppendUtf8(std::string& out, std::string_view text);

// For element text (& < > escaped; CR as a reference, which parsers would otherwise turn
// into LF) or for a double-quoted attribute value (also ", and tab, LF and CR as references,
// which parsers would otherwise turn into spaces).
void AppendXmlText(std::string& out, std::string_view text);
void AppendXmlAttribute(std::string& out, std::string_view text);

// A JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

// An XML element name for a caption: letters (Latin, Greek, Cyrillic, Japanese, Chinese,
// Korean), digits, "-", "." and "_" stay, anything else becomes "_"; a name that would
// start with a digit, "-", "." or the reserved "xml" gets a leading "_".
// "Scanned from key" -> "Scanned_from_key", "Zähler €" -> "Zähler__", "2nd" -> "_2nd", "" -> "_".
std::string XmlName(std::string_view caption);

}  // namespace app
