/*
 * Checks the text-to-number and text-to-date conversions under the default format settings, which
 * read a comma as the decimal separator and dates as day/month/year. Each Str* call returns its
 * value or throws EConvertError with a message naming the input. Each Try* call returns an empty
 * result instead. ConvertErrorOf turns the throw into a string the tests can compare. The
 * round-trip tests feed the formatters' output back through these parsers.
 */
#include "platform/sys/ConvertError.h"
#include "platform/sys/Format.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <functional>

namespace sys {
namespace {

// Runs the call and returns the EConvertError message it raises.
QString ConvertErrorOf(const std::function<void()>& call) {
  // Exceptions of any other type propagate, and a call that does not throw yields "(no error)", so
  // a missing throw shows up as a mismatched string.
  try {
    call();
  } catch (const EConvertError& e) {
    return e.message();
  }
  return QStringLiteral("(no error)");
}

TEST(StrToIntTest, AcceptsSignsAndSurroundingSpaces) {
  EXPECT_EQ(StrToInt(QStringLiteral("42")), 42);
  EXPECT_EQ(StrToInt(QStringLiteral("  -17 ")), -17);
  EXPECT_EQ(StrToInt(QStringLiteral("+8")), 8);
  EXPECT_EQ(StrToInt(QStringLiteral("007")), 7);
  EXPECT_EQ(StrToInt(QStringLiteral("2147483647")), 2147483647);
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
  // int before it is negated; the 64-bit line below does the same.
  EXPECT_EQ(StrToInt(QStringLiteral("-2147483648")), -2147483647 - 1);
  EXPECT_EQ(StrToInt64(QStringLiteral("9223372036854775807")), 9223372036854775807LL);
  EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), -9223372036854775807LL - 1);
}

TEST(StrToIntTest, RejectsWhatIsNotAnInteger) {
  // Values one past either end of the int range are rejected, and so are inner spaces ("1 2") and
  // a bare sign, although spaces around the number are accepted.
  for (const char* text :
       {"abc", "", " ", "1.5", "1,5", "12a", "--1", "+", "1 2", "2147483648", "-2147483649"}) {
    EXPECT_FALSE(TryStrToInt(QString::fromLatin1(text))) << text;
  }
  EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808")));
  EXPECT_FALSE(TryStrToInt64(QStringLiteral("-9223372036854775809")));
  EXPECT_EQ(ConvertErrorOf([] { StrToInt(QStringLiteral("abc")); }),
            QStringLiteral("'abc' não é um número inteiro válido"));
  EXPECT_EQ(ConvertErrorOf([] { StrToInt64(QStringLiteral("1e3")); }),
            QStringLiteral("'1e3' não é um número inteiro válido"));
}

TEST(StrToFloatTest, ReadsTheDecimalSeparator) {
  struct Case {
    const char* text;
    double expected;
  };
  // A digit may be missing on either side of the comma (",5" and "5,"), and the exponent marker
  // works in either case: "1,5E3" is 1500.
  for (const Case c :
       {Case{"1,5", 1.5}, Case{" -0,25 ", -0.25}, Case{"+3", 3}, Case{",5", 0.5}, Case{"5,", 5},
        Case{"1234567,891", 1234567.891}, Case{"1,5E3", 1500}, Case{"2e-2", 0.02}}) {
    EXPECT_DOUBLE_EQ(StrToFloat(QString::fromLatin1(c.text)), c.expected) << c.text;
  }
  // A locale's settings change the separator to a point, and the comma then becomes an error.
  const TFormatSettings us = FormatSettingsForLocale(QStringLiteral("en_US.UTF-8"));
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5"), us), 1.5);
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,5"), us));
}

TEST(StrToFloatTest, RejectsGroupingAndForeignSeparators) {
  // Digit grouping, NaN and infinity are rejected, and "1e999" fails because it overflows a
  // double.
  for (const char* text :
       {"1,2,3", "1.5", "1.234,5", "abc", "", ",", "-", "1e", "1e+", "nan", "inf", "1,5 x", "1e999"}) {
    EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(text))) << text;
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToFloat(QStringLiteral("1,2,3")); }),
            QStringLiteral("'1,2,3' não é um número válido"));
}

TEST(StrToDateTest, ReadsDayMonthYear) {
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("05/03/2026")), EncodeDate(2026, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral(" 5/3/2026 ")), EncodeDate(2026, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("29/02/2024")), EncodeDate(2024, 2, 29));
  // Two-digit years pivot on 50: 49 becomes 2049 and 50 becomes 1950. A one-digit year 5 becomes
  // 2005.
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("01/01/49")), EncodeDate(2049, 1, 1));
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("01/01/50")), EncodeDate(1950, 1, 1));
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("01/01/5")), EncodeDate(2005, 1, 1));
  // With the year left out, the current year is used.
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("24/12")), EncodeDate(DecodeDate(Date()).year, 12, 24));
}

TEST(StrToDateTest, FollowsTheOrderOfTheShortDateFormat) {
  // The field order comes from ShortDateFormat and the separator from DateSeparator, so a slashed
  // day-first date fails under these settings.
  TFormatSettings iso;
  iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  iso.DateSeparator = QLatin1Char('-');
  EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("2026-03-05"), iso), EncodeDate(2026, 3, 5));
  EXPECT_FALSE(TryStrToDate(QStringLiteral("05/03/2026"), iso));
}

TEST(StrToDateTest, RejectsImpossibleOrMalformedDates) {
  // Three-digit and five-digit years, three-digit days, the wrong separator and a trailing time
  // all fail for a plain date.
  for (const char* text : {"31/02/2026", "29/02/2025", "00/01/2026", "01/13/2026", "abc", "", "1/2/3/4",
                           "01-02-2026", "01/02/202", "1/2/20266", "001/02/2026", "01/02/2026 10:00"}) {
    EXPECT_FALSE(TryStrToDate(QString::fromLatin1(text))) << text;
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToDate(QStringLiteral("31/02/2026")); }),
            QStringLiteral("'31/02/2026' não é uma data válida"));
}

TEST(StrToDateTimeTest, ReadsAnOptionalTime) {
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("05/03/2026")), EncodeDate(2026, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("05/03/2026 14:07")), EncodeDateTime(2026, 3, 5, 14, 7, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("05/03/2026  14:07:09")),
                   EncodeDateTime(2026, 3, 5, 14, 7, 9));
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("05/03/2026 14:07:09.5")),
                   EncodeDateTime(2026, 3, 5, 14, 7, 9, 500));
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("8:30")), EncodeTime(8, 30, 0));
  // The result is -0.75 because the day before day 0 is -1 and 06:00 adds a quarter day.
  EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("29/12/1899 06:00")), -0.75);
}

TEST(StrToDateTimeTest, RejectsBadTimes) {
  // Hour 24, minute 60, second 61, a lone hour and four time fields are all rejected, as is a
  // valid time after an impossible date.
  for (const char* text : {"05/03/2026 24:00", "05/03/2026 10:60", "05/03/2026 10", "05/03/2026 10:00:00:00",
                           "05/03/2026 x", "31/02/2026 10:00", "10:00:61"}) {
    EXPECT_FALSE(TryStrToDateTime(QString::fromLatin1(text))) << text;
  }
  EXPECT_EQ(ConvertErrorOf([] { StrToDateTime(QStringLiteral("05/03/2026 25:00")); }),
            QStringLiteral("'05/03/2026 25:00' não é uma data e hora válida"));
}

TEST(ConvertRoundTripTest, FormattedValuesReadBack) {
  for (const double value : {0.0, 1.5, -1234.5678, 1e-5, 123456789012345.0}) {
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(value)), value);
  }
  const TDateTime moment = EncodeDateTime(2026, 7, 4, 23, 59, 58);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(moment)), moment);
}

TEST(ConvertRoundTripTest, TheExtremeDoublesReadBack) {
  // 15 significant digits of the largest double round past it; its text keeps them all.
  EXPECT_EQ(FloatToStr(DBL_MAX), QStringLiteral("1,7976931348623157E308"));
  for (const double value : {DBL_MAX, -DBL_MAX, 1e308, DBL_MIN, DBL_TRUE_MIN}) {
    const std::optional<double> back = TryStrToFloat(FloatToStr(value));
    ASSERT_TRUE(back) << value;
    EXPECT_DOUBLE_EQ(*back, value);
  }
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,8E308")));
}

}  // namespace
}  // namespace sys
