/*
 * Fixes the day serial used for dates: 0 is 1899-12-30, each whole number is one day, and the
 * fraction is the time of day. Table-driven cases check known serials in both directions. Loops
 * check every day from 1895 to 2105 and every seventh second of a day. Impossible dates and times
 * throw EConvertError.
 */
#include "platform/sys/ConvertError.h"
#include "platform/sys/DateTime.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

struct DateCase {
  int year, month, day;
  double serial;
};

class DateSerialTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateSerialTest, EncodesToSerialAndDecodesBack) {
  const DateCase c = GetParam();
  EXPECT_DOUBLE_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
  const DateParts parts = DecodeDate(c.serial);
  EXPECT_EQ(parts.year, c.year);
  EXPECT_EQ(parts.month, c.month);
  EXPECT_EQ(parts.day, c.day);
}

INSTANTIATE_TEST_SUITE_P(KnownDates, DateSerialTest,
                         ::testing::Values(DateCase{1899, 12, 30, 0}, DateCase{1899, 12, 31, 1},
                                           DateCase{1899, 12, 29, -1}, DateCase{1900, 1, 1, 2},
                                           DateCase{1900, 3, 1, 61},  // 1900 is not a leap year
                                           DateCase{2000, 2, 29, 36585}, DateCase{2024, 2, 29, 45351},
                                           DateCase{2026, 1, 1, 46023}, DateCase{1, 1, 1, -693593},
                                           DateCase{9999, 12, 31, 2958465}));

TEST(DateTimeTest, RoundTripsEveryDayAcrossLeapYears) {
  // The loop covers about 77,000 days; ASSERT stops at the first day that fails to round-trip.
  for (double serial = EncodeDate(1895, 1, 1); serial <= EncodeDate(2105, 12, 31); ++serial) {
    const DateParts parts = DecodeDate(serial);
    ASSERT_DOUBLE_EQ(EncodeDate(parts.year, parts.month, parts.day), serial);
  }
}

TEST(DateTimeTest, RejectsImpossibleDatesInPortuguese) {
  struct Case {
    int year, month, day;
  };
  for (const Case c :
       {Case{2026, 2, 29}, Case{1900, 2, 29}, Case{2026, 2, 31}, Case{2026, 4, 31}, Case{2026, 13, 1},
        Case{2026, 0, 10}, Case{2026, 1, 0}, Case{0, 1, 1}, Case{10000, 1, 1}}) {
    EXPECT_FALSE(IsValidDate(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_THROW(EncodeDate(c.year, c.month, c.day), EConvertError);
  }
  try {
    EncodeDate(2026, 2, 31);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Data inválida: 31/02/2026"));
    // what() carries the same text as message(), with the date written as dd/mm/yyyy.
    EXPECT_STREQ(e.what(), "Data inválida: 31/02/2026");
  }
}

TEST(DateTimeTest, EncodesAndDecodesTimes) {
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0), 0.25);
  const TimeParts t = DecodeTime(EncodeTime(23, 59, 59, 999));
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.msec, 999);
  // Stepping by 7 seconds visits 12,343 moments, and second % 1000 varies the milliseconds as
  // well.
  for (int second = 0; second < 86400; second += 7) {
    const TimeParts parts =
        DecodeTime(EncodeTime(second / 3600, second / 60 % 60, second % 60, second % 1000));
    ASSERT_EQ(((parts.hour * 60 + parts.minute) * 60 + parts.second), second);
    ASSERT_EQ(parts.msec, second % 1000);
  }
  EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(10, 60, 0), EConvertError);
  EXPECT_THROW(EncodeTime(10, 0, 60), EConvertError);
  EXPECT_THROW(EncodeTime(10, 0, 0, 1000), EConvertError);
}

TEST(DateTimeTest, DecodeTimeRoundsToTheMillisecondWithoutReachingSixtySeconds) {
  // Half a millisecond short of 10:00:00 rounds up to it.
  const TimeParts up = DecodeTime(EncodeTime(9, 59, 59, 999) + 0.6 / 86400000.0);
  EXPECT_EQ(up.hour, 10);
  EXPECT_EQ(up.minute, 0);
  EXPECT_EQ(up.second, 0);
  EXPECT_EQ(up.msec, 0);
  // Just short of midnight stays on the same day's last millisecond.
  const double almostMidnight = 45000 + 0.99999999999;
  const TimeParts last = DecodeTime(almostMidnight);
  EXPECT_EQ(last.hour, 23);
  EXPECT_EQ(last.second, 59);
  EXPECT_EQ(last.msec, 999);
  EXPECT_EQ(DecodeDate(almostMidnight).day, DecodeDate(45000).day);
}

// The count runs straight through 1899-12-30: the day is the floor, the time what lies
// above it, so a fraction of a day added is that much later on either side.
struct MomentCase {
  int year, month, day, hour, minute;
  double serial;
};

class MomentSerialTest : public ::testing::TestWithParam<MomentCase> {};

// With 1899-12-29 06:00 stored as -0.75, adding 0.25 gives -0.5, which is noon on the same day.
// With 18:00 at -0.25, it gives 0, which is 1899-12-30.
TEST_P(MomentSerialTest, TheTimeCountsForwardFromTheDay) {
  const MomentCase c = GetParam();
  const double value = EncodeDateTime(c.year, c.month, c.day, c.hour, c.minute, 0);
  EXPECT_DOUBLE_EQ(value, c.serial);
  EXPECT_DOUBLE_EQ(DateOf(value), EncodeDate(c.year, c.month, c.day));
  EXPECT_NEAR(TimeOf(value), EncodeTime(c.hour, c.minute, 0), 1e-9);
  const DateParts date = DecodeDate(value);
  EXPECT_EQ(date.day, c.day);
  EXPECT_EQ(date.month, c.month);
  EXPECT_EQ(DecodeTime(value).hour, c.hour);
  // Six hours later is a quarter of a day more, whichever side of zero.
  const double later = value + 0.25;
  const TimeParts time = DecodeTime(later);
  EXPECT_EQ(time.hour * 60 + time.minute, (c.hour * 60 + c.minute + 360) % 1440);
  // Only hours of 18 or later cross into the next day, because adding 6 hours reaches 24.
  EXPECT_DOUBLE_EQ(DateOf(later), EncodeDate(c.year, c.month, c.day) + (c.hour >= 18 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    AcrossTheEpoch, MomentSerialTest,
    ::testing::Values(MomentCase{1899, 12, 29, 6, 0, -0.75}, MomentCase{1899, 12, 29, 18, 0, -0.25},
                      MomentCase{1899, 12, 30, 6, 0, 0.25}, MomentCase{1800, 1, 1, 21, 0, -36522 + 0.875},
                      MomentCase{1, 1, 1, 12, 0, -693593 + 0.5},
                      MomentCase{1900, 1, 1, 12, 0, 2.5},  // stored values from 1900 on are unchanged
                      MomentCase{2026, 3, 15, 18, 0, 46096.75}));

// The hours of a day before the epoch still increase in time order and all stay below day 0.
TEST(DateTimeTest, MomentsCompareInTimeOrder) {
  double previous = EncodeDateTime(1899, 12, 28, 23, 0, 0);
  for (const int hour : {0, 6, 12, 18, 23}) {
    const double moment = EncodeDateTime(1899, 12, 29, hour, 0, 0);
    EXPECT_LT(previous, moment) << hour;
    previous = moment;
  }
  EXPECT_LT(previous, EncodeDate(1899, 12, 30));
}

TEST(DateTimeTest, SplitsDateAndTime) {
  const double value = EncodeDateTime(2026, 3, 15, 18, 30, 0);
  EXPECT_DOUBLE_EQ(DateOf(value), EncodeDate(2026, 3, 15));
  EXPECT_NEAR(TimeOf(value), EncodeTime(18, 30, 0), 1e-9);
  EXPECT_EQ(DateOf(Now()), Date());
}

TEST(DateTimeTest, DecodeRejectsValuesOutsideTheCalendar) {
  // 3e6 lies past 9999-12-31 (2958465), and -7e5 lies before 0001-01-01 (-693593).
  EXPECT_THROW(DecodeDate(3e6), EConvertError);
  EXPECT_THROW(DecodeDate(-7e5), EConvertError);
  EXPECT_THROW(DecodeTime(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

}  // namespace
}  // namespace sys
