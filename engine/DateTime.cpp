#include "engine/DateTime.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>

namespace orvalis {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int MonthLength(int year, int month) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[static_cast<size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// Division rounding down, by a constant: every date of a Sizing goes through a few, and a
// constant divisor turns each into a multiplication.
template <int64_t Divisor>
constexpr int64_t FloorDiv(int64_t a) {
  static_assert(Divisor > 0);
  const int64_t q = a / Divisor;
  return a % Divisor < 0 ? q - 1 : q;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int DaysInMonth(int year, int month) { return MonthLength(year, month); }

std::optional<TDateTime> TryEncodeDateTime(const TDateTimeParts& p) {
  if (!IsValidDate(p.Year, p.Month, p.Day)) return std::nullopt;
  if (p.Hour < 0 || p.Hour > 23 || p.Minute < 0 || p.Minute > 59 || p.Second < 0 || p.Second > 59 ||
      p.Millisecond < 0 || p.Millisecond > 999)
    return std::nullopt;
  const auto days = static_cast<double>(
      DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) + kUnixEpochDays);
  const double time =
      ((p.Hour * 3600.0 + p.Minute * 60.0 + p.Second) * 1000.0 + p.Millisecond) / static_cast<double>(kMsPerDay);
  // Before 30 Dec 1899 the time of day is added to the magnitude.
  return days >= 0 ? days + time : days - time;
}

TDateTime EncodeDate(int year, int month, int day) {
  return TryEncodeDateTime({year, month, day, 0, 0, 0, 0}).value_or(kNoDate);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  return TryEncodeDateTime({year, month, day, hour, minute, second, 0}).value_or(kNoDate);
}

TDateTime DatePart(TDateTime value) { return std::trunc(value); }

TDateTime TimeFraction(TDateTime value) { return std::fabs(value - std::trunc(value)); }

TDateTimeParts DecodeDateTime(TDateTime value) {
  TDateTimeParts parts;
  auto days = static_cast<int64_t>(std::trunc(value));
  auto ms = static_cast<int64_t>(std::llround(TimeFraction(value) * kMsPerDay));
  if (ms >= kMsPerDay) {  // rounding carried into the next day
    ms -= kMsPerDay;
    days += value >= 0 ? 1 : -1;
  }
  CivilFromDays(days - kUnixEpochDays, parts.Year, parts.Month, parts.Day);
  parts.Hour = static_cast<int>(ms / 3600000);
  parts.Minute = static_cast<int>(ms / 60000 % 60);
  parts.Second = static_cast<int>(ms / 1000 % 60);
  parts.Millisecond = static_cast<int>(ms % 1000);
  return parts;
}

namespace {

int64_t OffsetOfBlock(int64_t block) {
  const auto t = static_cast<time_t>(block * 900);
  struct tm local {};
  return localtime_r(&t, &local) ? local.tm_gmtoff : 0;
}

// The local offsets of one UTC day: zones change their offset only on quarter-hour boundaries
// and never twice in a day, so a day needs its first and last quarter hour looked up and, where
// they differ, the quarter hour of the change searched. Kept small so that a table of them
// stays in the processor's cache.
struct TDayOffsets {
  int32_t Day = INT32_MIN;
  int32_t First = 0;
  int32_t Last = 0;
  int32_t ChangeBlock = 96;  // the first quarter hour of the day with the Last offset
};

[[gnu::noinline]] TDayOffsets OffsetsOfDay(int64_t day) {
  TDayOffsets d;
  d.Day = static_cast<int32_t>(day);
  const int64_t firstBlock = day * 96;
  d.First = static_cast<int32_t>(OffsetOfBlock(firstBlock));
  d.Last = static_cast<int32_t>(OffsetOfBlock(firstBlock + 95));
  if (d.First != d.Last) {
    int64_t low = 0;    // has First
    int64_t high = 95;  // has Last
    while (high - low > 1) {
      const int64_t middle = low + (high - low) / 2;
      (OffsetOfBlock(firstBlock + middle) == d.First ? low : high) = middle;
    }
    d.ChangeBlock = static_cast<int32_t>(high);
  }
  return d;
}

// A day's offsets in one word, so that every thread shares one table without a lock behind its
// own: the readers of a Sizing would otherwise each look the same days up again, and
// localtime_r serialises them on the library's lock. Bits from the top: 0, a valid bit, the day's tag (the
// day without the table index, 19 bits), the first and last offsets (18 bits each) and the
// change's quarter hour (7 bits).
constexpr size_t kCachedDays = 8192;  // a power of two: the index is the day's low bits
constexpr int kTagShift = 13;
constexpr int64_t kOffsetLimit = 1 << 17;

bool Packable(const TDayOffsets& d) {
  return d.First >= -kOffsetLimit && d.First < kOffsetLimit && d.Last >= -kOffsetLimit && d.Last < kOffsetLimit;
}

uint64_t PackDay(const TDayOffsets& d) {
  const auto tag = static_cast<uint64_t>(static_cast<int64_t>(d.Day) >> kTagShift) & 0x7FFFFu;
  return (uint64_t{1} << 62) | (tag << 43) | ((static_cast<uint64_t>(d.First) & 0x3FFFFu) << 25) |
         ((static_cast<uint64_t>(d.Last) & 0x3FFFFu) << 7) | static_cast<uint64_t>(d.ChangeBlock);
}

// The signed value of the low bits of word.
template <int Bits>
int32_t SignedField(uint64_t word) {
  const auto field = static_cast<int64_t>(word & ((uint64_t{1} << Bits) - 1));
  return static_cast<int32_t>(field >= (int64_t{1} << (Bits - 1)) ? field - (int64_t{1} << Bits) : field);
}

std::array<std::atomic<uint64_t>, kCachedDays> gCachedDays{};

// The offsets of a UTC day from the shared table, looked up there first.
[[gnu::noinline]] TDayOffsets SharedDay(int64_t day) {
  std::atomic<uint64_t>& slot = gCachedDays[static_cast<size_t>(day) & (kCachedDays - 1)];
  const uint64_t word = slot.load(std::memory_order_relaxed);
  const auto tag = static_cast<uint64_t>(day >> kTagShift) & 0x7FFFFu;
  TDayOffsets d;
  if ((word >> 43) == ((uint64_t{1} << 19) | tag)) {
    d.Day = static_cast<int32_t>(day);
    d.First = SignedField<18>(word >> 25);
    d.Last = SignedField<18>(word >> 7);
    d.ChangeBlock = static_cast<int32_t>(word & 0x7Fu);
    return d;
  }
  d = OffsetsOfDay(day);
  // Threads that miss the same day at once store the same word.
  if (Packable(d)) slot.store(PackDay(d), std::memory_order_relaxed);
  return d;
}

// The offsets of a UTC day, from the thread's own table in front of the shared one. Inline:
// every date of a Sizing comes here.
[[gnu::always_inline]] inline const TDayOffsets* CachedDay(int64_t day) {
  // Constant-initialised, so reaching it needs no per-call initialisation check.
  thread_local std::array<TDayOffsets, kCachedDays> cache;
  if (day < INT32_MIN + 1 || day > INT32_MAX) return nullptr;
  TDayOffsets& entry = cache[static_cast<size_t>(day) & (kCachedDays - 1)];
  if (entry.Day != day) entry = SharedDay(day);
  return &entry;
}

// The instant the day's offset changes (the next day's start when it does not).
int64_t ChangeOf(const TDayOffsets& day) { return int64_t{day.Day} * kSecondsPerDay + int64_t{day.ChangeBlock} * 900; }

int64_t CachedOffsetOfBlock(int64_t block) {
  const int64_t instant = block * 900;
  const TDayOffsets* day = CachedDay(FloorDiv<kSecondsPerDay>(instant));
  if (!day) return OffsetOfBlock(block);
  return instant < ChangeOf(*day) ? day->First : day->Last;
}

}  // namespace

int64_t LocalOffsetAt(int64_t unixSeconds) {
  const int64_t block = FloorDiv<900>(unixSeconds);
  // The clock is read for every file: its quarter hour is nearly always the one before.
  thread_local int64_t lastBlock = INT64_MIN;
  thread_local int64_t lastOffset = 0;
  if (block == lastBlock) return lastOffset;
  lastBlock = block;
  lastOffset = CachedOffsetOfBlock(block);
  return lastOffset;
}

TDateTime UnixToLocalDateTime(int64_t seconds, uint32_t nanoseconds) {
  const int64_t local = seconds + LocalOffsetAt(seconds);
  const int64_t days = FloorDiv<kSecondsPerDay>(local);
  const int64_t secOfDay = local - days * kSecondsPerDay;
  const double fraction = (static_cast<double>(secOfDay) + nanoseconds / 1e9) / static_cast<double>(kSecondsPerDay);
  const auto whole = static_cast<double>(days + kUnixEpochDays);
  return whole >= 0 ? whole + fraction : whole - fraction;
}

struct tm ToBrokenDownTime(TDateTime value) {
  const TDateTimeParts p = DecodeDateTime(value);
  struct tm t {};
  t.tm_year = p.Year - 1900;
  t.tm_mon = p.Month - 1;
  t.tm_mday = p.Day;
  t.tm_hour = p.Hour;
  t.tm_min = p.Minute;
  t.tm_sec = p.Second;
  t.tm_isdst = -1;
  return t;
}

int64_t LocalDateTimeToUnix(TDateTime value) {
  struct tm t = ToBrokenDownTime(value);
  return static_cast<int64_t>(mktime(&t));
}

uint32_t PackDateTimeParts(const TDateTimeParts& p) {
  if (p.Year < 1980 || p.Year > 2107) return 0;
  const auto date = static_cast<uint32_t>(((p.Year - 1980) << 9) | (p.Month << 5) | p.Day);
  const auto time = static_cast<uint32_t>((p.Hour << 11) | (p.Minute << 5) | (p.Second / 2));
  return (date << 16) | time;
}

namespace {

// The packed date half of every day a packed date-time can hold (1 Jan 1980 to 31 Dec 2107),
// indexed by days since 1 Jan 1980: every file has three dates packed.
constexpr int64_t kFirstPackedDay = 3652;  // 1 Jan 1980, in days since 1 Jan 1970
constexpr int64_t kPackedDays = 46751;

const std::array<uint16_t, kPackedDays>& PackedDates() {
  static const auto table = [] {
    auto dates = std::make_unique<std::array<uint16_t, kPackedDays>>();
    for (int64_t i = 0; i < kPackedDays; ++i) {
      int year = 0, month = 0, day = 0;
      CivilFromDays(kFirstPackedDay + i, year, month, day);
      (*dates)[static_cast<size_t>(i)] = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    }
    return dates;
  }();
  return *table;
}

}  // namespace

uint32_t PackLocalDateTime(int64_t unixSeconds) {
  TPackedStretch unused;
  return PackLocalDateTimeSlow(unixSeconds, unused);
}

namespace {

// How the instants of one UTC day pack, for days with one offset whose two local days the
// packed form can hold: the local day changes Split seconds into the UTC day, and the date
// half before and after it. A file's dates spread over years, so most miss the stretch of the
// file before; a table of days spares them the zone and calendar arithmetic.
struct TPackedDay {
  int32_t Day = INT32_MIN;
  int32_t Split = 0;  // in (0, 86400]; 0 for a day packed the general way
  uint32_t HalfBefore = 0;
  uint32_t HalfAfter = 0;
};

[[gnu::noinline]] TPackedDay MakePackedDay(int64_t utcDay) {
  TPackedDay packed;
  packed.Day = static_cast<int32_t>(utcDay);
  const TDayOffsets* offsets = CachedDay(utcDay);
  if (!offsets || offsets->First != offsets->Last || offsets->First <= -kSecondsPerDay ||
      offsets->First >= kSecondsPerDay)
    return packed;
  const int64_t offset = offsets->First;
  // The local day at the UTC day's start, and the UTC second of the local midnight after it.
  const int64_t firstLocalDay = FloorDiv<kSecondsPerDay>(utcDay * kSecondsPerDay + offset);
  const int64_t split = (firstLocalDay + 1) * kSecondsPerDay - offset - utcDay * kSecondsPerDay;
  const auto inRange = [](int64_t day) { return day >= kFirstPackedDay && day < kFirstPackedDay + kPackedDays; };
  if (!inRange(firstLocalDay) || !inRange(firstLocalDay + 1)) return packed;
  packed.Split = static_cast<int32_t>(split);
  packed.HalfBefore = uint32_t{PackedDates()[static_cast<size_t>(firstLocalDay - kFirstPackedDay)]} << 16;
  packed.HalfAfter = uint32_t{PackedDates()[static_cast<size_t>(firstLocalDay + 1 - kFirstPackedDay)]} << 16;
  return packed;
}

// utcDayNumber: the UTC day of unixSeconds, as the caller has it already.
uint32_t PackGeneral(int64_t unixSeconds, int64_t utcDayNumber, TPackedStretch& stretch);

}  // namespace

uint32_t PackLocalDateTimeSlow(int64_t unixSeconds, TPackedStretch& stretch) {
  const int64_t utcDay = FloorDiv<kSecondsPerDay>(unixSeconds);
  // Constant-initialised, so reaching it needs no per-call initialisation check.
  thread_local std::array<TPackedDay, kCachedDays> days;
  if (utcDay >= INT32_MIN + 1 && utcDay <= INT32_MAX) {
    TPackedDay& day = days[static_cast<size_t>(utcDay) & (kCachedDays - 1)];
    if (day.Day != utcDay) day = MakePackedDay(utcDay);
    if (day.Split != 0) {
      const int64_t dayStart = utcDay * kSecondsPerDay;
      const auto second = static_cast<int32_t>(unixSeconds - dayStart);
      // The stretch is where the offset holds within the UTC day, cut to the local day.
      if (second < day.Split) {
        stretch.From = dayStart;
        stretch.Length = static_cast<uint64_t>(day.Split);
        stretch.LocalDayStart = dayStart + day.Split - kSecondsPerDay;
        stretch.DateHalf = day.HalfBefore;
        return day.HalfBefore | PackTimeOfDay(static_cast<uint32_t>(second - day.Split + kSecondsPerDay));
      }
      stretch.From = dayStart + day.Split;
      stretch.Length = static_cast<uint64_t>(kSecondsPerDay - day.Split);
      stretch.LocalDayStart = dayStart + day.Split;
      stretch.DateHalf = day.HalfAfter;
      return day.HalfAfter | PackTimeOfDay(static_cast<uint32_t>(second - day.Split));
    }
  }
  return PackGeneral(unixSeconds, utcDay, stretch);
}

namespace {

// Days where the offset changes, or whose local days lie at the packed form's ends.
uint32_t PackGeneral(int64_t unixSeconds, int64_t utcDayNumber, TPackedStretch& stretch) {
  // The UTC day first: its cached offsets give the local time, whose day lies at most a step
  // or two from it (offsets stay within a day), so no second division is needed.
  const int64_t utcDayStart = utcDayNumber * kSecondsPerDay;
  const TDayOffsets* utcDay = CachedDay(utcDayNumber);
  const int64_t change = utcDay ? ChangeOf(*utcDay) : 0;
  const bool beforeChange = unixSeconds < change;
  const int64_t offset =
      utcDay ? (beforeChange ? utcDay->First : utcDay->Last) : OffsetOfBlock(FloorDiv<900>(unixSeconds));
  int64_t days = utcDayNumber;
  int64_t secondOfDay = unixSeconds - utcDayStart + offset;
  while (secondOfDay < 0) --days, secondOfDay += kSecondsPerDay;
  while (secondOfDay >= kSecondsPerDay) ++days, secondOfDay -= kSecondsPerDay;
  if (days < kFirstPackedDay || days >= kFirstPackedDay + kPackedDays) return 0;
  const int64_t localDayStart = days * kSecondsPerDay - offset;
  const uint32_t dateHalf = uint32_t{PackedDates()[static_cast<size_t>(days - kFirstPackedDay)]} << 16;
  if (utcDay) {
    // Where the offset holds within the UTC day, cut to the local day.
    const int64_t from = std::max(beforeChange ? utcDayStart : change, localDayStart);
    const int64_t to = std::min(beforeChange ? change : utcDayStart + kSecondsPerDay, localDayStart + kSecondsPerDay);
    stretch.From = from;
    stretch.Length = static_cast<uint64_t>(to - from);
    stretch.LocalDayStart = localDayStart;
    stretch.DateHalf = dateHalf;
  }
  return dateHalf | PackTimeOfDay(static_cast<uint32_t>(secondOfDay));
}

}  // namespace

// Built by the compiler: unpacking reaches the table without a first-use check.
constexpr std::array<TPackedMonth, 128 * 16> kPackedMonths = [] {
  std::array<TPackedMonth, 128 * 16> months{};
  for (int year = 1980; year < 1980 + 128; ++year)
    for (int month = 1; month <= 12; ++month) {
      TPackedMonth& m = months[static_cast<size_t>((year - 1980) * 16 + month)];
      m.FirstDay = static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month), 1) + kUnixEpochDays);
      m.Days = MonthLength(year, month);
    }
  return months;
}();

std::string LocalNowText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace orvalis
