#include "base/Utf8Text.h"

#include "platform/Utf.h"

namespace base {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

char32_t ToLower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F))
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c == 0x178) return 0xFF;
  // Latin Extended-A pairs capitals and small letters as even/odd neighbours, with a shift
  // between 0x139 and 0x148 and again from 0x179.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
  return c;
}

char32_t ToUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F))
    return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 1) ? c - 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
  return c;
}

template <typename Map>
std::string MapCase(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    char32_t c;
    if (platform::DecodeUtf8(text, pos, c)) {
      platform::AppendUtf8(out, map(c));
    } else {
      out += text[start];  // keep bytes that are not UTF-8 as they are
      pos = start + 1;
    }
  }
  return out;
}

}  // namespace

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (const char ch : text)
    if (!IsContinuation(static_cast<unsigned char>(ch))) ++count;
  return count;
}

std::string_view Utf8Prefix(std::string_view text, size_t maxChars) {
  if (text.size() <= maxChars) return text;  // fewer bytes than allowed characters
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
      if (chars == maxChars) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

char32_t NextUtf8Char(std::string_view text, size_t& pos) {
  char32_t c;
  if (platform::DecodeUtf8(text, pos, c)) return c;
  return static_cast<unsigned char>(text[pos++]);
}

std::string Utf8Upper(std::string_view text) { return MapCase(text, ToUpper); }
std::string Utf8Lower(std::string_view text) { return MapCase(text, ToLower); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (ToLower(NextUtf8Char(a, i)) != ToLower(NextUtf8Char(b, j))) return false;
  return i == a.size() && j == b.size();
}

}  // namespace base
