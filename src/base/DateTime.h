#pragma once
// Dates as the tables and their files keep them: days since 30 December 1899, the
// fraction being the time of day. Before that day the whole part counts backwards while
// the fraction still counts forwards (-1.25 is 29 December 1899, 06:00).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct DateTime {
  double days = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct CivilTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Dates from 1 January 0001 to 31 December 9999 have a calendar form.
bool HasCivilForm(DateTime value);

DateTime MakeDateTime(const CivilTime& civil);
// Rounded to the millisecond. Only for values with a calendar form.
CivilTime ToCivil(DateTime value);

// The moment of a clock, in the clock's own time (no time-zone shift).
DateTime FromTimePoint(std::chrono::system_clock::time_point moment);

// "2024-05-01" and "2024-05-01 13:45:00" (".250" added when there are milliseconds).
// Values without a calendar form are written as their number of days.
std::string FormatDate(DateTime value);
std::string FormatDateTime(DateTime value);

// Reads "YYYY-MM-DD", optionally followed by a space or "T" and "HH:MM", ":SS", ".fff";
// also a plain number of days. Nothing else.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace base
