#include "base/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace base {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr double kFirstDay = -693'593;  // 0001-01-01
constexpr double kLastDay = 2'958'465;  // 9999-12-31

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string NumberText(double days) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", days);
  return buffer;
}

// Reads exactly `digits` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t digits, int& value) {
  if (text.size() - pos < digits) return false;
  for (size_t i = 0; i < digits; ++i)
    if (text[pos + i] < '0' || text[pos + i] > '9') return false;
  const char* first = text.data() + pos;
  const auto [end, ec] = std::from_chars(first, first + digits, value);
  if (ec != std::errc() || end != first + digits) return false;
  pos += digits;
  return true;
}

}  // namespace

bool HasCivilForm(DateTime value) { return value.days >= kFirstDay && value.days < kLastDay + 1; }

DateTime MakeDateTime(const CivilTime& c) {
  const auto dayNumber = static_cast<double>(DaysFromCivil(c.year, c.month, c.day) - kEpochOffset);
  const double time =
      static_cast<double>(((c.hour * 60LL + c.minute) * 60 + c.second) * 1000 + c.millisecond) / kMsPerDay;
  return {dayNumber >= 0 ? dayNumber + time : dayNumber - time};
}

CivilTime ToCivil(DateTime value) {
  const double whole = std::trunc(value.days);
  auto dayNumber = static_cast<int64_t>(whole);
  int64_t ms = std::llround(std::fabs(value.days - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounded up to the next midnight
    ms -= kMsPerDay;
    ++dayNumber;
  }
  CivilTime c;
  CivilFromDays(dayNumber + kEpochOffset, c.year, c.month, c.day);
  c.millisecond = static_cast<int>(ms % 1000);
  c.second = static_cast<int>(ms / 1000 % 60);
  c.minute = static_cast<int>(ms / 60'000 % 60);
  c.hour = static_cast<int>(ms / 3'600'000);
  return c;
}

DateTime FromTimePoint(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(moment.time_since_epoch()).count();
  const int64_t unixDay = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
  const int64_t msOfDay = ms - unixDay * kMsPerDay;
  const auto dayNumber = static_cast<double>(unixDay - kEpochOffset);
  const double time = static_cast<double>(msOfDay) / kMsPerDay;
  return {dayNumber >= 0 ? dayNumber + time : dayNumber - time};
}

std::string FormatDate(DateTime value) {
  if (!HasCivilForm(value)) return NumberText(value.days);
  const CivilTime c = ToCivil(value);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buffer;
}

std::string FormatDateTime(DateTime value) {
  if (!HasCivilForm(value)) return NumberText(value.days);
  const CivilTime c = ToCivil(value);
  char buffer[40];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                        c.minute, c.second);
  if (c.millisecond != 0 && n > 0)
    std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%03d", c.millisecond);
  return buffer;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  CivilTime c;
  size_t pos = 0;
  const bool civil = ReadDigits(text, pos, 4, c.year) && pos < text.size() && text[pos++] == '-' &&
                     ReadDigits(text, pos, 2, c.month) && pos < text.size() && text[pos++] == '-' &&
                     ReadDigits(text, pos, 2, c.day);
  if (!civil) {
    // A plain number of days, as values without a calendar form are written.
    double days = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(days)) return std::nullopt;
    return DateTime{days};
  }
  if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month))
    return std::nullopt;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, c.hour) || pos >= text.size() || text[pos++] != ':' ||
        !ReadDigits(text, pos, 2, c.minute))
      return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadDigits(text, pos, 2, c.second)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!ReadDigits(text, pos, 3, c.millisecond)) return std::nullopt;
      }
    }
    if (pos != text.size() || c.hour > 23 || c.minute > 59 || c.second > 59) return std::nullopt;
  }
  return MakeDateTime(c);
}

}  // namespace base
