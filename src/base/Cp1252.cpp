#include "base/Cp1252.h"

#include <array>

#include "base/Utf8Text.h"
#include "platform/Utf.h"

namespace base {

namespace {

// The characters of bytes 0x80 to 0x9F, the only bytes that differ from Latin-1, taken
// from the platform's decoding table so that both directions agree.
const std::array<char32_t, 32>& HighCharacters() {
  static const std::array<char32_t, 32> table = [] {
    std::array<char32_t, 32> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const std::string utf8 = platform::Windows1252ToUtf8(std::string(1, static_cast<char>(0x80 + i)));
      size_t pos = 0;
      t[i] = NextUtf8Char(utf8, pos);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view text) {
  const auto& high = HighCharacters();
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t c = NextUtf8Char(text, pos);
    const bool strayByte = pos == start + 1 && static_cast<unsigned char>(text[start]) >= 0x80;
    char byte = '?';
    if (strayByte) {
      // not UTF-8: no character to map
    } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      byte = static_cast<char>(c);
    } else {
      for (size_t i = 0; i < high.size(); ++i)
        if (high[i] == c) byte = static_cast<char>(0x80 + i);
    }
    out += byte;
  }
  return out;
}

std::string RepairUtf8(std::string_view text) {
  if (platform::IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t c = NextUtf8Char(text, pos);
    if (pos == start + 1 && static_cast<unsigned char>(text[start]) >= 0x80)
      out += platform::Windows1252ToUtf8(text.substr(start, 1));
    else
      platform::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace base
