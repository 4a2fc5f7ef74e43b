#include "platform/rpc/NdrStrings.h"

#include "platform/Utf.h"

namespace platform::rpc {
namespace {

std::string UpToNul(const std::vector<uint8_t>& utf16) {
  size_t units = 0;
  while (units * 2 + 1 < utf16.size() && (utf16[units * 2] | utf16[units * 2 + 1]) != 0) ++units;
  return Utf16LeToUtf8(utf16.data(), units * 2);
}

}  // namespace

void WriteString(NdrWriter& w, std::string_view text) {
  auto utf16 = Utf8ToUtf16Le(text);
  utf16.push_back(0);
  utf16.push_back(0);
  w.ConformantVaryingString(utf16);
}

void WriteUniqueString(NdrWriter& w, std::string_view text, bool nullWhenEmpty) {
  const bool present = !(text.empty() && nullWhenEmpty);
  w.Pointer(present);
  if (present) WriteString(w, text);
}

std::string ReadString(NdrReader& r) { return UpToNul(r.ConformantVaryingBytes(2)); }

void WriteCountedStringHeader(NdrWriter& w, std::string_view text) {
  const auto bytes = static_cast<uint16_t>(Utf8ToUtf16Le(text).size());
  w.U16(bytes);
  w.U16(bytes);
  w.Pointer(true);
}

void WriteCountedStringBody(NdrWriter& w, std::string_view text) {
  const auto utf16 = Utf8ToUtf16Le(text);
  const auto units = static_cast<uint32_t>(utf16.size() / 2);
  w.U32(units);
  w.U32(0);
  w.U32(units);
  w.Bytes(utf16);
}

bool ReadCountedStringHeader(NdrReader& r) {
  r.U16();
  r.U16();
  return r.Pointer();
}

std::string ReadCountedStringBody(NdrReader& r) {
  const auto utf16 = r.ConformantVaryingBytes(2);
  return Utf16LeToUtf8(utf16.data(), utf16.size());
}

}  // namespace platform::rpc
