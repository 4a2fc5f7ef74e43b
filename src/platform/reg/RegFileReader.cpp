#include <algorithm>
#include "platform/reg/RegFileReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/RegValueData.h"
#include "platform/Utf.h"

namespace platform {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    if (c != prefix[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hex number of 1 to `maxDigits` digits, the whole of `text`.
std::optional<uint32_t> ParseHexNumber(std::string_view text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  uint32_t number = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = (number << 4) | static_cast<uint32_t>(digit);
  }
  return number;
}

// The first line without its line break, as raw bytes (the header is plain ASCII in
// every 8-bit form).
std::string_view FirstLine(std::string_view bytes) {
  const auto end = bytes.find_first_of("\r\n");
  return Trim(bytes.substr(0, end));
}

class Parser {
 public:
  Parser(const std::string& fileName, RegFileContent& content) : fileName_(fileName), content_(content) {}

  void Parse(std::string_view bytes) {
    const std::string text = Decode(bytes);
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
      const auto end = text.find('\n', start);
      lines.push_back(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    const auto header = Trim(lines.front());
    if (header != kHeader5 && header != kHeader4) {
      Fail(1, "not a registry file: the first line must be \"" + std::string(kHeader5) + "\" or \"" +
                  std::string(kHeader4) + "\"");
    }
    for (size_t i = 1; i < lines.size(); ++i) {
      const auto line = Trim(lines[i]);
      const int number = static_cast<int>(i) + 1;
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        Section(line, number);
      } else if (line.front() == '"' || line.front() == '@') {
        i = Value(lines, i);
      } else {
        Fail(number, "expected a [key] line, a value or a ; comment");
      }
    }
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& reason) const { throw RegFileError(fileName_, line, reason); }

  std::string Decode(std::string_view bytes) {
    const auto byte = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) Fail(1, "UTF-16 big-endian text is not supported");
    const bool utf16Bom = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    const bool utf16NoBom = bytes.size() >= 2 && byte(0) != 0 && byte(1) == 0;
    if (utf16Bom || utf16NoBom) {
      const size_t skip = utf16Bom ? 2 : 0;
      auto text = Utf16LeToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()) + skip, bytes.size() - skip);
      regedit4_ = FirstLine(text) == kHeader4;
      return text;
    }
    const bool utf8Bom = bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF;
    if (utf8Bom) bytes.remove_prefix(3);
    regedit4_ = FirstLine(bytes) == kHeader4;
    // Version 5.00 files without a byte-order mark are UTF-8; one that is not (saved as
    // "ANSI" by an editor) is read as Windows-1252, as REGEDIT4 files are.
    if (utf8Bom || (!regedit4_ && IsValidUtf8(bytes))) {
      if (!IsValidUtf8(bytes)) Fail(FirstBadUtf8Line(bytes), "the text is not valid UTF-8");
      return std::string(bytes);
    }
    return Windows1252ToUtf8(bytes);
  }

  static int FirstBadUtf8Line(std::string_view text) {
    size_t pos = 0;
    int line = 1;
    char32_t c = 0;
    while (pos < text.size()) {
      if (!DecodeUtf8(text, pos, c)) break;
      if (c == '\n') ++line;
    }
    return line;
  }

  void Section(std::string_view line, int number) {
    const auto close = line.rfind(']');
    if (close == std::string_view::npos) Fail(number, "the key line has no closing ']'");
    if (!Trim(line.substr(close + 1)).empty()) Fail(number, "text after the key line's closing ']'");
    auto path = line.substr(1, close - 1);
    RegFileEntry entry;
    entry.line = number;
    entry.kind = RegFileEntry::Kind::Key;
    if (!path.empty() && path.front() == '-') {
      entry.kind = RegFileEntry::Kind::DeleteKey;
      path.remove_prefix(1);
    }
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    const auto split = path.find('\\');
    const auto rootName = path.substr(0, split);
    const HKey root = PredefinedKeyFromName(rootName);
    if (!root) Fail(number, "unknown root key '" + std::string(rootName) + "'");
    entry.keyPath = std::string(PredefinedKeyName(root));
    if (split != std::string_view::npos) {
      const auto rest = path.substr(split + 1);
      if (rest.empty() || rest.front() == '\\' || rest.find("\\\\") != std::string_view::npos) {
        Fail(number, "empty key name in '" + std::string(path) + "'");
      }
      entry.keyPath += '\\';
      entry.keyPath += rest;
      if (static_cast<size_t>(std::count(rest.begin(), rest.end(), '\\')) >= kMaxKeyDepth) {
        Fail(number, "the key is nested more than " + std::to_string(kMaxKeyDepth) + " levels deep");
      }
    }
    inSection_ = true;
    skipping_ = entry.kind == RegFileEntry::Kind::DeleteKey;  // values under a deleted key are ignored
    content_.entries.push_back(std::move(entry));
  }

  // A quoted string at `pos` with \\ and \" escapes; leaves pos after the closing quote.
  std::string Quoted(std::string_view line, size_t& pos, int number) const {
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
      const char c = line[pos];
      if (c == '"') {
        ++pos;
        return text;
      }
      if (c == '\\' && pos + 1 < line.size()) {
        const char next = line[pos + 1];
        if (next == '\\' || next == '"') {
          text += next;
          ++pos;
          continue;
        }
      }
      text += c;
    }
    Fail(number, "missing closing quote");
  }

  // Only blanks or a comment may follow the data.
  void ExpectEnd(std::string_view rest, int number) const {
    rest = Trim(rest);
    if (!rest.empty() && rest.front() != ';') Fail(number, "unexpected text after the value: '" + std::string(rest) + "'");
  }

  // Parses the value starting on lines[index]; returns the index of its last line.
  size_t Value(const std::vector<std::string_view>& lines, size_t index) {
    const int number = static_cast<int>(index) + 1;
    const auto line = Trim(lines[index]);
    if (!inSection_) Fail(number, "value outside a [key] section");
    RegFileEntry entry;
    entry.line = number;
    entry.kind = RegFileEntry::Kind::Value;
    size_t pos = 0;
    if (line.front() == '@') {
      pos = 1;
    } else {
      entry.value.name = Quoted(line, pos, number);
    }
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '=') Fail(number, "expected '=' after the value name");
    ++pos;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const auto data = line.substr(pos);

    if (!data.empty() && data.front() == '-') {
      ExpectEnd(data.substr(1), number);
      entry.kind = RegFileEntry::Kind::DeleteValue;
    } else if (!data.empty() && data.front() == '"') {
      size_t at = 0;
      const auto text = Quoted(data, at, number);
      ExpectEnd(data.substr(at), number);
      entry.value.data = MakeStringValue("", text).data;
    } else if (StartsWithNoCase(data, "dword:")) {
      auto digits = data.substr(6);
      const auto comment = digits.find(';');
      digits = Trim(digits.substr(0, comment));
      const auto number32 = ParseHexNumber(digits, 8);
      if (!number32) Fail(number, "dword data must be 1 to 8 hex digits: '" + std::string(digits) + "'");
      entry.value.data = MakeDwordValue("", *number32).data;
    } else if (StartsWithNoCase(data, "hex")) {
      index = Hex(lines, index, data.substr(3), entry);
    } else {
      Fail(number, "unrecognised value data: '" + std::string(data) + "'");
    }
    if (!skipping_) content_.entries.push_back(std::move(entry));
    return index;
  }

  // hex:.. or hex(N):.. with its continuation lines; returns the index of the last line.
  size_t Hex(const std::vector<std::string_view>& lines, size_t index, std::string_view rest, RegFileEntry& entry) {
    const int number = static_cast<int>(index) + 1;
    uint32_t type = kRegBinary;
    if (!rest.empty() && rest.front() == '(') {
      const auto close = rest.find(')');
      const auto parsed = close == std::string_view::npos ? std::nullopt : ParseHexNumber(rest.substr(1, close - 1), 8);
      if (!parsed) Fail(number, "hex(N) needs a type number of 1 to 8 hex digits");
      type = *parsed;
      rest = rest.substr(close + 1);
    }
    if (rest.empty() || rest.front() != ':') Fail(number, "expected ':' after hex");
    rest.remove_prefix(1);

    std::string joined;
    while (true) {
      auto part = rest;
      if (const auto comment = part.find(';'); comment != std::string_view::npos) part = part.substr(0, comment);
      part = Trim(part);
      const bool continued = !part.empty() && part.back() == '\\';
      if (continued) part.remove_suffix(1);
      joined += part;
      if (!continued) break;
      if (++index >= lines.size()) Fail(number, "the value continues past the end of the file");
      rest = lines[index];
    }

    std::vector<uint8_t> bytes;
    std::string_view list = joined;
    while (!Trim(list).empty()) {
      const auto comma = list.find(',');
      const auto token = Trim(list.substr(0, comma));
      const auto parsed = ParseHexNumber(token, 2);
      if (!parsed) Fail(number, "bad hex byte '" + std::string(token) + "'");
      bytes.push_back(static_cast<uint8_t>(*parsed));
      if (comma == std::string_view::npos) break;
      list = list.substr(comma + 1);
    }
    // REGEDIT4 keeps string data in 8-bit characters; the store keeps UTF-16LE.
    if (regedit4_ && (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz)) {
      bytes = Utf8ToUtf16Le(Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    }
    entry.value.data = RegData{type, std::move(bytes)};
    return index;
  }

  const std::string& fileName_;
  RegFileContent& content_;
  bool regedit4_ = false;
  bool inSection_ = false;
  bool skipping_ = false;
};

}  // namespace

RegFileError::RegFileError(std::string file, int line, std::string reason)
    : std::runtime_error(file + (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": " + reason),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

RegFileContent ParseRegFile(std::string_view bytes, const std::string& fileName) {
  RegFileContent content;
  content.fileName = fileName;
  Parser(fileName, content).Parse(bytes);
  return content;
}

void ApplyRegFile(const RegFileContent& content, const RegKey& root) {
  RegKey current;
  const auto refuse = [&](const RegFileEntry& entry, const std::string& what, WinError error) {
    throw RegFileError(content.fileName, entry.line, what + ": " + SystemMessage(error));
  };
  for (const auto& entry : content.entries) {
    switch (entry.kind) {
      case RegFileEntry::Kind::Key:
        if (const auto error = CreateKey(root, entry.keyPath, current)) refuse(entry, "cannot create " + entry.keyPath, error);
        break;
      case RegFileEntry::Kind::DeleteKey:
        current.reset();
        if (const auto error = DeleteTree(root, entry.keyPath); error && error != kErrorFileNotFound) {
          refuse(entry, "cannot delete " + entry.keyPath, error);
        }
        break;
      case RegFileEntry::Kind::Value:
        if (const auto error = current->SetValue(entry.value)) refuse(entry, "cannot set a value", error);
        break;
      case RegFileEntry::Kind::DeleteValue:
        if (const auto error = current->DeleteValue(entry.value.name); error && error != kErrorFileNotFound) {
          refuse(entry, "cannot delete a value", error);
        }
        break;
    }
  }
}

void LoadRegFile(const std::filesystem::path& path, const RegKey& root) {
  std::string bytes;
  try {
    bytes = ReadInputFile(path, kRegFileLimit);
  } catch (const FileError& e) {
    throw RegFileError(path.string(), 0, e.what());
  }
  ApplyRegFile(ParseRegFile(bytes, path.string()), root);
}

}  // namespace platform
