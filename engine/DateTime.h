// Date-time values as the program stores them: days since 30 Dec 1899 with the time of day as
// the fraction, in local time; 0 means "no date". File times arrive as UTC seconds and are
// converted once, either to this value or to the packed local form of the search record.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace orvalis {

using TDateTime = double;

inline constexpr TDateTime kNoDate = 0.0;
// Days between 30 Dec 1899 and the Unix epoch.
inline constexpr int kUnixEpochDays = 25569;

struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);

// Returns nullopt when the fields make no valid date or time.
std::optional<TDateTime> TryEncodeDateTime(const TDateTimeParts& parts);
TDateTime EncodeDate(int year, int month, int day);  // caller guarantees a valid date
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
TDateTimeParts DecodeDateTime(TDateTime value);

// Whole part and time-of-day part, following the convention that the date part of a negative
// value is its truncation and the time is the absolute fraction.
TDateTime DatePart(TDateTime value);
TDateTime TimeFraction(TDateTime value);

// The C library's broken-down time of a date-time (tm_isdst -1: let the library decide).
struct tm ToBrokenDownTime(TDateTime value);
// The local time now in strftime's format ("%Y%m%d": "20261214").
std::string LocalNowText(const char* format);

// UTC seconds (plus nanoseconds) since the Unix epoch to a local date-time value.
TDateTime UnixToLocalDateTime(int64_t seconds, uint32_t nanoseconds = 0);
// Local date-time to UTC seconds (for tests and tools that create files dated at a local time).
int64_t LocalDateTimeToUnix(TDateTime value);
// Offset of local time from UTC in seconds at the given UTC instant; cached per day and thread.
int64_t LocalOffsetAt(int64_t unixSeconds);

// Packed local date-time of a search record: date in the high 16 bits (years since 1980, month,
// day), time in the low 16 bits (hours, minutes, seconds / 2). 0 when the instant is before
// 1980 or after 2107, which the packed form cannot hold.
uint32_t PackLocalDateTime(int64_t unixSeconds);

// The time half of a packed date-time, from the seconds since local midnight.
inline uint32_t PackTimeOfDay(uint32_t secOfDay) {
  return ((secOfDay / 3600) << 11) | ((secOfDay / 60 % 60) << 5) | (secOfDay % 60 / 2);
}
// UTC seconds that lie in one local day under one offset: every instant in it packs to the same
// date half. Files written together share their dates' days, so a reader keeps one stretch per
// kind of date and packs most dates without calendar or zone arithmetic.
struct TPackedStretch {
  int64_t From = 0;
  uint64_t Length = 0;        // empty until first filled
  int64_t LocalDayStart = 0;  // the local day's first second, as UTC seconds
  uint32_t DateHalf = 0;
};
uint32_t PackLocalDateTimeSlow(int64_t unixSeconds, TPackedStretch& stretch);
// PackLocalDateTime, through and into stretch.
inline uint32_t PackLocalDateTime(int64_t unixSeconds, TPackedStretch& stretch) {
  // Unsigned, so that instants before From fall out too and nothing can overflow.
  if (static_cast<uint64_t>(unixSeconds) - static_cast<uint64_t>(stretch.From) < stretch.Length)
    return stretch.DateHalf | PackTimeOfDay(static_cast<uint32_t>(unixSeconds - stretch.LocalDayStart));
  return PackLocalDateTimeSlow(unixSeconds, stretch);
}
uint32_t PackDateTimeParts(const TDateTimeParts& parts);
// The first day (as days + kUnixEpochDays) and the length of each month a packed date can name
// (years 1980 to 2107, month fields 0 to 15; 0 days for a field that names no month), so that
// unpacking needs no calendar arithmetic: a Sizing unpacks several dates of every file.
struct TPackedMonth {
  int32_t FirstDay = 0;
  int32_t Days = 0;
};
extern const std::array<TPackedMonth, 128 * 16> kPackedMonths;

// nullopt for 0 and for values whose fields are out of range. Inline and without a memo: a
// few instructions, cheaper than any look-up.
inline std::optional<TDateTime> UnpackDateTime(uint32_t packed) {
  const uint32_t date = packed >> 16;
  const uint32_t time = packed & 0xFFFFu;
  const TPackedMonth& month = kPackedMonths[date >> 5];
  const auto day = static_cast<int32_t>(date & 0x1F);
  const auto hour = static_cast<int>(time >> 11);
  const auto minute = static_cast<int>((time >> 5) & 0x3F);
  const auto second = static_cast<int>((time & 0x1F) * 2);
  if (day < 1 || day > month.Days || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // The same value as TryEncodeDateTime's arithmetic to the last bit: its sums of whole
  // numbers are exact in doubles, so they are formed as integers here.
  const auto days = static_cast<double>(month.FirstDay + day - 1);
  const double fraction = static_cast<double>((hour * 3600 + minute * 60 + second) * 1000) / 86400000.0;
  return days + fraction;
}

}  // namespace orvalis
