#include "app/export/ExportText.h"

#include <array>

#include "platform/Utf.h"

namespace app {

namespace {

// Walks `text` a character at a time: ASCII bytes as they are, other characters decoded
// (stray bytes through Windows-1252), handing each to `emit` with its UTF-8 form.
template <typename Emit>
void ForEachChar(std::string_view text, Emit&& emit) {
  size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      emit(char32_t{byte}, text.substr(pos, 1));
      ++pos;
      continue;
    }
    const size_t start = pos;
    char32_t c = 0;
    if (platform::DecodeUtf8(text, pos, c)) {
      emit(c, text.substr(start, pos - start));
      continue;
    }
    const std::string mapped = platform::Windows1252ToUtf8(text.substr(pos, 1));
    size_t mappedPos = 0;
    platform::DecodeUtf8(mapped, mappedPos, c);
    emit(c, std::string_view(mapped));
    ++pos;
  }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool XmlAllows(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return c != 0xFFFE && c != 0xFFFF;
}

// Letters that every XML parser takes in a name: those of XML 1.0's first editions in the
// scripts captions are written in (later editions allow more, but not every parser does).
bool IsNameStart(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
  struct Range {
    char32_t first, last;
  };
  static constexpr std::array kLetters{
      Range{0xC0, 0xD6},     Range{0xD8, 0xF6},     Range{0xF8, 0xFF},     Range{0x100, 0x131},
      Range{0x134, 0x13E},   Range{0x141, 0x148},   Range{0x14A, 0x17E},   Range{0x388, 0x38A},
      Range{0x38C, 0x38C},   Range{0x38E, 0x3A1},   Range{0x3A3, 0x3CE},   Range{0x401, 0x40C},
      Range{0x40E, 0x44F},   Range{0x451, 0x45C},   Range{0x45E, 0x481},   Range{0x3041, 0x3094},
      Range{0x30A1, 0x30FA}, Range{0x4E00, 0x9FA5}, Range{0xAC00, 0xD7A3},
  };
  for (const Range& r : kLetters)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

bool IsNameChar(char32_t c) { return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7; }

template <bool kAttribute>
void AppendMarkup(std::string& out, std::string_view text) {
  ForEachChar(text, [&out](char32_t c, std::string_view bytes) {
    switch (c) {
      case '&':
        out += "&amp;";
        return;
      case '<':
        out += "&lt;";
        return;
      case '>':
        out += "&gt;";
        return;
      case '\r':
        out += "&#13;";
        return;
      case '"':
        out += kAttribute ? "&quot;" : "\"";
        return;
      case '\n':
        out += kAttribute ? "&#10;" : "\n";
        return;
      case '\t':
        out += kAttribute ? "&#9;" : "\t";
        return;
      default:
        out += XmlAllows(c) ? bytes : kReplacement;
    }
  });
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view text) {
  if (platform::IsValidUtf8(text)) {
    out += text;
    return;
  }
  ForEachChar(text, [&out](char32_t, std::string_view bytes) { out += bytes; });
}

void AppendXmlText(std::string& out, std::string_view text) { AppendMarkup<false>(out, text); }
void AppendXmlAttribute(std::string& out, std::string_view text) { AppendMarkup<true>(out, text); }

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  ForEachChar(text, [&out](char32_t c, std::string_view bytes) {
    switch (c) {
      case '"':
        out += "\\\"";
        return;
      case '\\':
        out += "\\\\";
        return;
      case '\n':
        out += "\\n";
        return;
      case '\r':
        out += "\\r";
        return;
      case '\t':
        out += "\\t";
        return;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += bytes;
        }
    }
  });
  out += '"';
}

std::string XmlName(std::string_view caption) {
  std::string name;
  bool startsBadly = false;
  ForEachChar(caption, [&](char32_t c, std::string_view bytes) {
    if (!IsNameChar(c)) {
      name += '_';
      return;
    }
    if (name.empty() && !IsNameStart(c)) startsBadly = true;
    name += bytes;
  });
  const bool reserved = name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
  if (name.empty() || startsBadly || reserved) return "_" + name;
  return name;
}

}  // namespace app
