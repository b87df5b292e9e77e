#include <gtest/gtest.h>

#include <ctime>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// The reference the packing is held to: the C library's local time of t, packed. False when
// the library cannot tell it.
bool PackedByTheCLibrary(int64_t t, uint32_t& packed) {
  const auto time = static_cast<time_t>(t);
  struct tm local {};
  if (!localtime_r(&time, &local)) return false;
  packed = PackDateTimeParts(
      {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0});
  return true;
}

}  // namespace

TEST(DateTime, EncodesDaysSince30Dec1899) {
  struct Case {
    int y, m, d;
    double days;
  };
  const Case cases[] = {{1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},   {1970, 1, 1, 25569},
                        {2000, 2, 29, 36585}, {2026, 12, 14, 46370}, {1899, 12, 29, -1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateTime, DecodeIsTheInverseOfEncode) {
  const TDateTimeParts parts[] = {{2004, 2, 29, 13, 5, 9, 0},
                                  {1980, 1, 1, 0, 0, 0, 0},
                                  {2107, 12, 31, 23, 59, 59, 0},
                                  {1899, 12, 30, 12, 0, 0, 0},
                                  {1850, 6, 1, 6, 0, 0, 0}};
  for (const auto& p : parts) {
    const auto value = TryEncodeDateTime(p);
    ASSERT_TRUE(value);
    const TDateTimeParts back = DecodeDateTime(*value);
    EXPECT_EQ(back.Year, p.Year);
    EXPECT_EQ(back.Month, p.Month);
    EXPECT_EQ(back.Day, p.Day);
    EXPECT_EQ(back.Hour, p.Hour);
    EXPECT_EQ(back.Minute, p.Minute);
    EXPECT_EQ(back.Second, p.Second);
  }
}

TEST(DateTime, RejectsInvalidFields) {
  EXPECT_FALSE(TryEncodeDateTime({2003, 2, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(TryEncodeDateTime({2004, 13, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(TryEncodeDateTime({2004, 1, 1, 24, 0, 0, 0}));
  EXPECT_FALSE(TryEncodeDateTime({2004, 1, 0, 0, 0, 0, 0}));
}

TEST(DateTime, PacksLocalTimeWithTwoSecondResolution) {
  // 2004-02-29 13:05:09 local (CET, +1h) is 12:05:09 UTC.
  const int64_t unix = LocalDateTimeToUnix(EncodeDateTime(2004, 2, 29, 13, 5, 9));
  const uint32_t packed = PackLocalDateTime(unix);
  EXPECT_EQ(packed >> 16, static_cast<uint32_t>(((2004 - 1980) << 9) | (2 << 5) | 29));
  EXPECT_EQ(packed & 0xFFFF, static_cast<uint32_t>((13 << 11) | (5 << 5) | 4));
  const auto back = UnpackDateTime(packed);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(*back, EncodeDateTime(2004, 2, 29, 13, 5, 8));
}

TEST(DateTime, PackingFollowsDaylightSaving) {
  // 1 July is in summer time (+2h): 10:00 UTC is 12:00 local.
  const int64_t unix = LocalDateTimeToUnix(EncodeDateTime(2020, 7, 1, 12, 0, 0));
  EXPECT_EQ(unix % 86400, 10 * 3600);
  EXPECT_DOUBLE_EQ(*UnpackDateTime(PackLocalDateTime(unix)), EncodeDateTime(2020, 7, 1, 12, 0, 0));
  EXPECT_DOUBLE_EQ(UnixToLocalDateTime(unix), EncodeDateTime(2020, 7, 1, 12, 0, 0));
}

TEST(DateTime, LocalOffsetsMatchTheSystemAroundEveryChange) {
  // The tests run in CET/CEST: the offset changes at 01:00 UTC on the last Sundays of March and
  // October. Every quarter hour of those days, and of days far apart that share a cache slot,
  // in an order that revisits days after others.
  const auto systemOffset = [](int64_t t) {
    const auto value = static_cast<time_t>(t);
    struct tm local {};
    return static_cast<int64_t>(localtime_r(&value, &local)->tm_gmtoff);
  };
  const int64_t march2026 = 1774746000;    // 2026-03-29 01:00 UTC
  const int64_t october2026 = 1792890000;  // 2026-10-25 01:00 UTC
  const int64_t slotApart = int64_t{8192} * 86400;
  const int64_t starts[] = {march2026,    october2026, march2026 - slotApart,      october2026 + slotApart, march2026,
                            -86400 * 365, 0,           october2026 + 3 * slotApart};
  for (const int64_t around : starts) {
    const int64_t dayStart = around - ((around % 86400) + 86400) % 86400;
    for (int64_t t = dayStart - 3600; t < dayStart + 86400 + 3600; t += 450)
      ASSERT_EQ(LocalOffsetAt(t), systemOffset(t)) << t;
  }
  EXPECT_EQ(LocalOffsetAt(march2026 - 1), 3600);
  EXPECT_EQ(LocalOffsetAt(march2026), 7200);
  EXPECT_EQ(LocalOffsetAt(october2026 - 1), 7200);
  EXPECT_EQ(LocalOffsetAt(october2026), 3600);
}

TEST(DateTime, PackingInSmallStepsAcrossOffsetChangesAndMidnights) {
  // Consecutive instants reuse the day packed before: forwards and backwards over the two
  // changes of 2026 and the local midnights around them, the C library's local time decides.
  const int64_t changes[] = {1774746000, 1792890000};
  for (const int64_t change : changes)
    for (const int64_t step : {int64_t{97}, int64_t{-89}}) {
      TPackedStretch stretch;
      const int64_t from = step > 0 ? change - 2 * 86400 : change + 2 * 86400;
      for (int64_t t = from; step > 0 ? t < change + 2 * 86400 : t > change - 2 * 86400; t += step) {
        uint32_t expected = 0;
        ASSERT_TRUE(PackedByTheCLibrary(t, expected)) << t;
        ASSERT_EQ(PackLocalDateTime(t, stretch), expected) << t;
      }
    }
  // Out of the packed range, and back, through one stretch.
  TPackedStretch stretch;
  EXPECT_NE(PackLocalDateTime(changes[0], stretch), 0u);
  EXPECT_EQ(PackLocalDateTime(-86400, stretch), 0u);
  EXPECT_EQ(PackLocalDateTime(changes[0] + 1, stretch), PackLocalDateTime(changes[0] + 1));
}

TEST(DateTime, PackingInstantsSpreadOverTheWholePackedRange) {
  // Dates of files spread over decades, as the generated trees have them: each one misses the
  // stretch of the one before. From before 1980 to after 2107, days that share a table slot
  // included, the C library's local time decides (zero outside the range).
  uint64_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return seed >> 11;
  };
  const int64_t from = -86400LL * 365 * 12;  // 1958
  const int64_t span = 86400LL * 365 * 152;  // to 2110
  TPackedStretch stretch;
  for (int i = 0; i < 200000; ++i) {
    const int64_t t = from + static_cast<int64_t>(next() % static_cast<uint64_t>(span));
    uint32_t expected = 0;
    ASSERT_TRUE(PackedByTheCLibrary(t, expected)) << t;
    ASSERT_EQ(PackLocalDateTime(t, stretch), expected) << t;
    // The stretch left behind packs the next second of the same day too.
    ASSERT_TRUE(PackedByTheCLibrary(t + 1, expected)) << t + 1;
    ASSERT_EQ(PackLocalDateTime(t + 1, stretch), expected) << t + 1;
  }
}

TEST(DateTime, TimesOutsideThePackedRangeStayZero) {
  EXPECT_EQ(PackLocalDateTime(LocalDateTimeToUnix(EncodeDateTime(1979, 12, 31, 23, 0, 0))), 0u);
  EXPECT_NE(PackLocalDateTime(LocalDateTimeToUnix(EncodeDateTime(1980, 1, 1, 0, 0, 0))), 0u);
  EXPECT_EQ(PackLocalDateTime(-86400), 0u);
}

TEST(DateTime, UnpackRejectsZeroAndOutOfRangeFields) {
  EXPECT_FALSE(UnpackDateTime(0));
  const uint32_t month13 = ((10u << 9) | (13u << 5) | 1u) << 16;
  EXPECT_FALSE(UnpackDateTime(month13));
  const uint32_t hour25 = (((10u << 9) | (1u << 5) | 1u) << 16) | (25u << 11);
  EXPECT_FALSE(UnpackDateTime(hour25));
  const uint32_t feb30 = ((24u << 9) | (2u << 5) | 30u) << 16;
  EXPECT_FALSE(UnpackDateTime(feb30));
}

TEST(DateTime, PackingAgreesWithTheLocalCalendarAcrossTheWholeRange) {
  // From a day before 1980 to a day after 2107, in steps that visit every hour, minute and
  // second over time; the C library's local time is the reference.
  const int64_t first = LocalDateTimeToUnix(EncodeDateTime(1979, 12, 31, 0, 0, 0));
  const int64_t last = LocalDateTimeToUnix(EncodeDateTime(2108, 1, 2, 0, 0, 0));
  for (int64_t t = first; t < last; t += 7 * 3600 + 13 * 60 + 17) {
    uint32_t expected = 0;
    ASSERT_TRUE(PackedByTheCLibrary(t, expected)) << t;
    ASSERT_EQ(PackLocalDateTime(t), expected) << t;
  }
  // The last second that fits and the first that does not.
  const int64_t end = LocalDateTimeToUnix(EncodeDateTime(2108, 1, 1, 0, 0, 0));
  EXPECT_NE(PackLocalDateTime(end - 1), 0u);
  EXPECT_EQ(PackLocalDateTime(end), 0u);
}

TEST(DateTime, UnpackAgreesWithEncodingTheFieldsForEveryDate) {
  // Every date half (valid or not) with a spread of times, including second fields of 60 and 62.
  const uint32_t times[] = {0,           (23u << 11) | (59u << 5) | 29u, (12u << 11) | (30u << 5) | 15u, 30u, 31u,
                            (24u << 11), (5u << 11) | (60u << 5)};
  for (uint32_t date = 0; date <= 0xFFFFu; ++date) {
    for (const uint32_t time : times) {
      const uint32_t packed = (date << 16) | time;
      if (packed == 0) continue;
      const TDateTimeParts parts{static_cast<int>((date >> 9) + 1980),
                                 static_cast<int>((date >> 5) & 0x0F),
                                 static_cast<int>(date & 0x1F),
                                 static_cast<int>(time >> 11),
                                 static_cast<int>((time >> 5) & 0x3F),
                                 static_cast<int>((time & 0x1F) * 2),
                                 0};
      const std::optional<TDateTime> expected = TryEncodeDateTime(parts);
      const std::optional<TDateTime> unpacked = UnpackDateTime(packed);
      ASSERT_EQ(unpacked.has_value(), expected.has_value()) << std::hex << packed;
      if (expected) {
        ASSERT_EQ(*unpacked, *expected) << std::hex << packed;  // bit for bit
      }
    }
  }
}

TEST(Clock, FixedNowDrivesNowAndToday) {
  {
    test::TFixedClock clock(EncodeDateTime(2026, 12, 14, 15, 30, 0));
    EXPECT_DOUBLE_EQ(TClock::Now(), EncodeDateTime(2026, 12, 14, 15, 30, 0));
    EXPECT_DOUBLE_EQ(TClock::Today(), EncodeDate(2026, 12, 14));
  }
  EXPECT_GT(TClock::Now(), EncodeDate(2026, 1, 1));
}

TEST(Clock, SystemTimeFollowsTheClockClosely) {
  // Now() may reuse a time read within the same coarse clock tick, never an older one.
  constexpr double kTolerance = 0.05 / 86400;  // 50 ms, in days
  TDateTime previous = TClock::Now();
  for (int round = 0; round < 3; ++round) {
    struct timespec pause {
      0, 20 * 1000 * 1000
    };
    nanosleep(&pause, nullptr);
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    const TDateTime direct = UnixToLocalDateTime(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
    const TDateTime now = TClock::Now();
    EXPECT_NEAR(now, direct, kTolerance);
    EXPECT_GT(now, previous) << "the time did not move on after 20 ms";
    previous = now;
  }
}
