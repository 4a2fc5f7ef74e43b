#include "tables/AnsiCollation.h"

#include <array>
#include <cstdint>

#include "base/Utf8Text.h"

namespace tables {

namespace {

// Accents and other marks, in the order the second level sorts them.
enum Mark : uint8_t {
  None = 1,  // the key separator is 0, so every weight is at least 1
  Acute,
  Grave,
  Breve,
  Circumflex,
  Caron,
  Ring,
  Diaeresis,
  DoubleAcute,
  Tilde,
  DotAbove,
  Stroke,
  Cedilla,
  Ogonek,
  Macron,
  Variant,   // eth, dotless i, eng, long s, ...: a letter sorted as its base letter
  Ligature,  // æ, œ, ĳ, ß: sorted as their two letters
  Superscript,
};

enum Case : uint8_t { Lower = 1, Upper = 2 };

// Primary weights: spaces and punctuation (by code point), digits, Latin letters, then
// every other letter by its small form.
constexpr uint32_t kSymbolBase = 0x100;
constexpr uint32_t kDigitBase = 0x4000;
constexpr uint32_t kLatinBase = 0x5000;
constexpr uint32_t kOtherBase = 0x6000;

struct Element {
  uint32_t primary = 0;
  uint8_t secondary = None;
  uint8_t tertiary = Lower;
};

struct CharElements {
  std::array<Element, 2> e{};
  uint8_t count = 1;
};

// Base letter and mark of U+00C0 to U+017F. The base letter is a capital for a capital
// letter; '[' / '{' is thorn, sorted after z. 0 marks a symbol.
struct LatinLetter {
  char base;
  Mark mark;
};
constexpr LatinLetter kLatin[] = {
    {'A', Grave}, {'A', Acute}, {'A', Circumflex}, {'A', Tilde}, {'A', Diaeresis}, {'A', Ring}, {'A', Ligature}, {'C', Cedilla},  // U+00C0
    {'E', Grave}, {'E', Acute}, {'E', Circumflex}, {'E', Diaeresis}, {'I', Grave}, {'I', Acute}, {'I', Circumflex}, {'I', Diaeresis},  // U+00C8
    {'D', Variant}, {'N', Tilde}, {'O', Grave}, {'O', Acute}, {'O', Circumflex}, {'O', Tilde}, {'O', Diaeresis}, {0, None},  // U+00D0
    {'O', Stroke}, {'U', Grave}, {'U', Acute}, {'U', Circumflex}, {'U', Diaeresis}, {'Y', Acute}, {'[', None}, {'s', Ligature},  // U+00D8
    {'a', Grave}, {'a', Acute}, {'a', Circumflex}, {'a', Tilde}, {'a', Diaeresis}, {'a', Ring}, {'a', Ligature}, {'c', Cedilla},  // U+00E0
    {'e', Grave}, {'e', Acute}, {'e', Circumflex}, {'e', Diaeresis}, {'i', Grave}, {'i', Acute}, {'i', Circumflex}, {'i', Diaeresis},  // U+00E8
    {'d', Variant}, {'n', Tilde}, {'o', Grave}, {'o', Acute}, {'o', Circumflex}, {'o', Tilde}, {'o', Diaeresis}, {0, None},  // U+00F0
    {'o', Stroke}, {'u', Grave}, {'u', Acute}, {'u', Circumflex}, {'u', Diaeresis}, {'y', Acute}, {'{', None}, {'y', Diaeresis},  // U+00F8
    {'A', Macron}, {'a', Macron}, {'A', Breve}, {'a', Breve}, {'A', Ogonek}, {'a', Ogonek}, {'C', Acute}, {'c', Acute},  // U+0100
    {'C', Circumflex}, {'c', Circumflex}, {'C', DotAbove}, {'c', DotAbove}, {'C', Caron}, {'c', Caron}, {'D', Caron}, {'d', Caron},  // U+0108
    {'D', Stroke}, {'d', Stroke}, {'E', Macron}, {'e', Macron}, {'E', Breve}, {'e', Breve}, {'E', DotAbove}, {'e', DotAbove},  // U+0110
    {'E', Ogonek}, {'e', Ogonek}, {'E', Caron}, {'e', Caron}, {'G', Circumflex}, {'g', Circumflex}, {'G', Breve}, {'g', Breve},  // U+0118
    {'G', DotAbove}, {'g', DotAbove}, {'G', Cedilla}, {'g', Cedilla}, {'H', Circumflex}, {'h', Circumflex}, {'H', Stroke}, {'h', Stroke},  // U+0120
    {'I', Tilde}, {'i', Tilde}, {'I', Macron}, {'i', Macron}, {'I', Breve}, {'i', Breve}, {'I', Ogonek}, {'i', Ogonek},  // U+0128
    {'I', DotAbove}, {'i', Variant}, {'I', Ligature}, {'i', Ligature}, {'J', Circumflex}, {'j', Circumflex}, {'K', Cedilla}, {'k', Cedilla},  // U+0130
    {'k', Variant}, {'L', Acute}, {'l', Acute}, {'L', Cedilla}, {'l', Cedilla}, {'L', Caron}, {'l', Caron}, {'L', Variant},  // U+0138
    {'l', Variant}, {'L', Stroke}, {'l', Stroke}, {'N', Acute}, {'n', Acute}, {'N', Cedilla}, {'n', Cedilla}, {'N', Caron},  // U+0140
    {'n', Caron}, {'n', Variant}, {'N', Variant}, {'n', Variant}, {'O', Macron}, {'o', Macron}, {'O', Breve}, {'o', Breve},  // U+0148
    {'O', DoubleAcute}, {'o', DoubleAcute}, {'O', Ligature}, {'o', Ligature}, {'R', Acute}, {'r', Acute}, {'R', Cedilla}, {'r', Cedilla},  // U+0150
    {'R', Caron}, {'r', Caron}, {'S', Acute}, {'s', Acute}, {'S', Circumflex}, {'s', Circumflex}, {'S', Cedilla}, {'s', Cedilla},  // U+0158
    {'S', Caron}, {'s', Caron}, {'T', Cedilla}, {'t', Cedilla}, {'T', Caron}, {'t', Caron}, {'T', Stroke}, {'t', Stroke},  // U+0160
    {'U', Tilde}, {'u', Tilde}, {'U', Macron}, {'u', Macron}, {'U', Breve}, {'u', Breve}, {'U', Ring}, {'u', Ring},  // U+0168
    {'U', DoubleAcute}, {'u', DoubleAcute}, {'U', Ogonek}, {'u', Ogonek}, {'W', Circumflex}, {'w', Circumflex}, {'Y', Circumflex}, {'y', Circumflex},  // U+0170
    {'Y', Diaeresis}, {'Z', Acute}, {'z', Acute}, {'Z', DotAbove}, {'z', DotAbove}, {'Z', Caron}, {'z', Caron}, {'s', Variant},  // U+0178
};
static_assert(std::size(kLatin) == 0x180 - 0xC0);

constexpr Element LatinElement(char base, Mark mark) {
  const bool upper = base >= 'A' && base <= '[';
  const int index = (upper ? base - 'A' : base - 'a');  // 26 is thorn
  return {kLatinBase + static_cast<uint32_t>(index), mark, upper ? Upper : Lower};
}

// The second letter of the ligatures that sort as two letters.
constexpr char LigatureSecond(char32_t c) {
  switch (c) {
    case 0xC6: return 'E';   // Æ
    case 0xE6: return 'e';   // æ
    case 0xDF: return 's';   // ß
    case 0x132: return 'J';  // Ĳ
    case 0x133: return 'j';  // ĳ
    case 0x152: return 'E';  // Œ
    case 0x153: return 'e';  // œ
    default: return 0;
  }
}

// Greek and Cyrillic capitals fold to their small letters, as base::Utf8Lower does.
constexpr CharElements OtherLetter(char32_t c) {
  char32_t lower = c;
  if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) lower = c + 32;
  else if (c >= 0x400 && c <= 0x40F) lower = c + 80;
  CharElements out;
  out.e[0] = {kOtherBase + lower, None, lower == c ? Lower : Upper};
  return out;
}

constexpr bool IsSymbol(char32_t c) {
  return c < 0x180 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F);
}

constexpr CharElements ElementsOf(char32_t c) {
  CharElements out;
  if (c >= '0' && c <= '9') {
    out.e[0] = {kDigitBase + (c - '0'), None, Lower};
  } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    out.e[0] = LatinElement(static_cast<char>(c), None);
  } else if (c == 0xB2 || c == 0xB3 || c == 0xB9) {  // ² ³ ¹
    out.e[0] = {kDigitBase + (c == 0xB9 ? 1 : c - 0xB0), Superscript, Lower};
  } else if (c == 0xAA || c == 0xBA) {  // ª º
    out.e[0] = LatinElement(c == 0xAA ? 'a' : 'o', Superscript);
  } else if (c == 0xB5) {  // micro sign: the Greek letter mu
    return OtherLetter(0x3BC);
  } else if (c == 0x192) {  // ƒ
    out.e[0] = LatinElement('f', Variant);
  } else if (c >= 0xC0 && c < 0x180 && kLatin[c - 0xC0].base != 0) {
    const LatinLetter letter = kLatin[c - 0xC0];
    out.e[0] = LatinElement(letter.base, letter.mark);
    if (const char second = LigatureSecond(c)) {
      out.e[1] = LatinElement(second, Ligature);
      out.count = 2;
    }
  } else if (IsSymbol(c)) {
    out.e[0] = {kSymbolBase + c, None, Lower};
  } else {
    return OtherLetter(c);
  }
  return out;
}

constexpr std::array<CharElements, 0x180> BuildTable() {
  std::array<CharElements, 0x180> table{};
  for (char32_t c = 0; c < table.size(); ++c) table[c] = ElementsOf(c);
  return table;
}
constexpr std::array<CharElements, 0x180> kTable = BuildTable();

// The elements of a text one by one; a ligature gives two.
class ElementReader {
 public:
  explicit ElementReader(std::string_view text) : text_(text) {}

  bool Next(Element& e) {
    if (pending_) {
      e = second_;
      pending_ = false;
      return true;
    }
    if (pos_ >= text_.size()) return false;
    const auto byte = static_cast<unsigned char>(text_[pos_]);
    char32_t c;
    if (byte < 0x80) {
      c = byte;
      ++pos_;
    } else {
      c = base::NextUtf8Char(text_, pos_);
    }
    const CharElements ce = c < kTable.size() ? kTable[c] : ElementsOf(c);
    e = ce.e[0];
    if (ce.count == 2) {
      second_ = ce.e[1];
      pending_ = true;
    }
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  Element second_{};
  bool pending_ = false;
};

int Sign(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

int AnsiCompareText(std::string_view a, std::string_view b) {
  ElementReader ra(a), rb(b);
  int secondary = 0, tertiary = 0;  // the first difference on each lower level
  Element ea, eb;
  for (;;) {
    const bool hasA = ra.Next(ea);
    const bool hasB = rb.Next(eb);
    if (!hasA || !hasB) {
      if (hasA != hasB) return hasA ? 1 : -1;
      break;
    }
    if (ea.primary != eb.primary) return ea.primary < eb.primary ? -1 : 1;
    if (secondary == 0) secondary = Sign(ea.secondary, eb.secondary);
    if (tertiary == 0) tertiary = Sign(ea.tertiary, eb.tertiary);
  }
  return secondary != 0 ? secondary : tertiary;
}

void AppendAnsiSortKey(std::string& key, std::string_view text) {
  size_t count = 0;
  Element e;
  for (ElementReader r(text); r.Next(e);) ++count;
  // Three bytes a primary weight (the first never 0, the level separator), one a mark, one
  // a case.
  const size_t start = key.size();
  key.resize(start + 5 * count + 2);
  char* primary = key.data() + start;
  char* secondary = primary + 3 * count + 1;
  char* tertiary = secondary + count + 1;
  primary[3 * count] = '\0';
  secondary[count] = '\0';
  for (ElementReader r(text); r.Next(e);) {
    const uint32_t w = e.primary + 0x10000;
    *primary++ = static_cast<char>(w >> 16);
    *primary++ = static_cast<char>((w >> 8) & 0xFF);
    *primary++ = static_cast<char>(w & 0xFF);
    *secondary++ = static_cast<char>(e.secondary);
    *tertiary++ = static_cast<char>(e.tertiary);
  }
}

}  // namespace tables
