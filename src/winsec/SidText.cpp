#include "winsec/SidText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "base/Format.h"
#include "base/LastError.h"
#include "winsec/BinarySid.h"

namespace winsec {

namespace {

// Digits only (no sign, no blanks), at most `max`.
bool ParseNumber(std::string_view text, int base, uint64_t max, uint64_t& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size() && value <= max;
}

bool ParseAuthority(std::string_view text, std::array<uint8_t, 6>& authority) {
  uint64_t value = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    if (!ParseNumber(text.substr(2), 16, 0xFFFFFFFFFFFFull, value)) return false;
  } else if (!ParseNumber(text, 10, 0xFFFFFFFFull, value)) {
    return false;
  }
  for (size_t i = 0; i < authority.size(); ++i)
    authority[i] = static_cast<uint8_t>(value >> (8 * (authority.size() - 1 - i)));
  return true;
}

std::vector<std::string_view> SplitAtDashes(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
    if (dash == std::string_view::npos) return parts;
    start = dash + 1;
  }
}

bool ParseSidText(std::string_view text, platform::Sid& sid) {
  if (!text.starts_with("S-")) return false;
  const std::vector<std::string_view> parts = SplitAtDashes(text.substr(2));
  // revision, authority, then the sub-authorities
  if (parts.size() < 3 || parts.size() - 2 > kSidTextMaxSubAuthorities) return false;
  uint64_t revision = 0;
  if (!ParseNumber(parts[0], 10, 0xFF, revision) || revision != kSidRevision) return false;
  platform::Sid parsed;
  parsed.revision = kSidRevision;
  if (!ParseAuthority(parts[1], parsed.authority)) return false;
  for (size_t i = 2; i < parts.size(); ++i) {
    uint64_t sub = 0;
    if (!ParseNumber(parts[i], 10, 0xFFFFFFFFull, sub)) return false;
    parsed.subAuthorities.push_back(static_cast<uint32_t>(sub));
  }
  sid = std::move(parsed);
  return true;
}

}  // namespace

bool SidToText(const platform::Sid& sid, std::string& text) {
  if (!IsValidSid(sid)) {
    base::RecordErrorText(kInvalidSidStructure);
    return false;
  }
  const auto& a = sid.authority;
  std::string result = "S-" + std::to_string(sid.revision) + "-";
  if (a[0] != 0 || a[1] != 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    result += hex;
  } else {
    const uint32_t low = static_cast<uint32_t>(a[2]) << 24 | static_cast<uint32_t>(a[3]) << 16 |
                         static_cast<uint32_t>(a[4]) << 8 | a[5];
    result += std::to_string(low);
  }
  for (const uint32_t sub : sid.subAuthorities) result += "-" + std::to_string(sub);
  text = std::move(result);
  return true;
}

bool SidFromText(std::string_view text, platform::Sid& sid) {
  if (ParseSidText(text, sid)) return true;
  base::RecordErrorText(base::Format(kSidTextMalformed, std::string(text).c_str()));
  return false;
}

bool SidRid(const platform::Sid& sid, uint32_t& rid) {
  if (!IsValidSid(sid)) {
    base::RecordErrorText(kInvalidSidStructure);
    return false;
  }
  if (sid.subAuthorities.size() < 2) {
    base::RecordErrorText(kSidTooFewSubAuthorities);
    return false;
  }
  rid = sid.subAuthorities.back();
  return true;
}

bool SidIsOfKind(const platform::Sid& sid, uint32_t kind) {
  uint32_t rid = 0;
  if (!SidRid(sid, rid)) return false;
  switch (kind) {
    case kRidKindAdministrators: return rid == 500 || rid == 512 || rid == 544;
    case kRidKindUsers: return rid == 545 || rid == 513;
    case kRidKindGuests: return rid == 501 || rid == 514;
    case kRidKindPowerUsers: return rid == 547;
    case kRidKindAccountOperators: return rid == 548;
    case kRidKindServerOperators: return rid == 549;
    case kRidKindPrintOperators: return rid == 550;
    case kRidKindBackupOperators: return rid == 551;
    default: return true;
  }
}

}  // namespace winsec
