/*
 * Checks FormatDateTime mask tokens against one fixed moment, with month and weekday names in
 * Portuguese. It also checks separators taken from TFormatSettings, twelve-hour markers, and the
 * defaults of DateTimeToStr, DateToStr and TimeToStr.
 */
#include "platform/sys/Format.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

struct DateMaskCase {
  const char* mask;
  const char* expected;
};

// The failing case is named by its mask in gtest output instead of by raw bytes.
void PrintTo(const DateMaskCase& c, std::ostream* os) { *os << '"' << c.mask << '"'; }

class FormatDateTimeMaskTest : public ::testing::TestWithParam<DateMaskCase> {};

// Thursday 2026-03-05 14:07:09.045
TEST_P(FormatDateTimeMaskTest, FormatsTheSampleMoment) {
  const TDateTime moment = EncodeDateTime(2026, 3, 5, 14, 7, 9, 45);
  EXPECT_EQ(FormatDateTime(QString::fromUtf8(GetParam().mask), moment),
            QString::fromUtf8(GetParam().expected));
}

// "mm" right after "hh" means minutes ("hh:mm" gives 14:07) and otherwise means the month; "n"
// always means minutes. An empty mask acts like "c", quoted text is copied as is, and an am/pm
// marker switches to the twelve-hour clock.
INSTANTIATE_TEST_SUITE_P(
    Tokens, FormatDateTimeMaskTest,
    ::testing::Values(DateMaskCase{"dd/mm/yyyy", "05/03/2026"},
                      DateMaskCase{"dd/mm/yyyy hh:nn", "05/03/2026 14:07"},
                      DateMaskCase{"dd/mm/yyyy hh:nn:ss", "05/03/2026 14:07:09"},
                      DateMaskCase{"hh:nn", "14:07"}, DateMaskCase{"d", "5"}, DateMaskCase{"m", "3"},
                      DateMaskCase{"yy", "26"}, DateMaskCase{"d/m/yy", "5/3/26"},
                      DateMaskCase{"hh:mm", "14:07"}, DateMaskCase{"h:m:s.zzz", "14:7:9.045"},
                      DateMaskCase{"mmm mmmm", "mar março"}, DateMaskCase{"ddd, dddd", "qui, quinta-feira"},
                      DateMaskCase{"ddddd", "05/03/2026"}, DateMaskCase{"yyyymmdd", "20260305"},
                      DateMaskCase{"t", "14:07"}, DateMaskCase{"tt", "14:07:09"},
                      DateMaskCase{"c", "05/03/2026 14:07:09"}, DateMaskCase{"", "05/03/2026 14:07:09"},
                      DateMaskCase{"h:nn am/pm", "2:07 pm"}, DateMaskCase{"hh AMPM", "02 PM"},
                      DateMaskCase{"\"dia\" d 'de' mmmm", "dia 5 de março"},
                      DateMaskCase{"dddddd", "quinta-feira, 5 de março de 2026"}));

TEST(FormatDateTimeTest, SeparatorsComeFromTheSettings) {
  TFormatSettings settings;
  settings.DateSeparator = QLatin1Char('-');
  settings.TimeSeparator = QLatin1Char('.');
  // Each '/' and ':' in the mask is replaced by the separator from the settings, not copied.
  EXPECT_EQ(
      FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), EncodeDateTime(2026, 12, 1, 8, 5, 0), settings),
      QStringLiteral("01-12-2026 08.05"));
}

TEST(FormatDateTimeTest, DateTimeToStrWritesTheTimeOnlyWhenThereIsOne) {
  // The time is added only when the value has a fractional part; a single second past midnight is
  // enough to show it.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 1, 31)), QStringLiteral("31/01/2026"));
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2026, 1, 31, 0, 0, 1)), QStringLiteral("31/01/2026 00:00:01"));
  EXPECT_EQ(DateToStr(EncodeDateTime(2026, 1, 31, 23, 59, 59)), QStringLiteral("31/01/2026"));
  EXPECT_EQ(TimeToStr(EncodeTime(7, 30, 0)), QStringLiteral("07:30:00"));
  EXPECT_EQ(DateToStr(0), QStringLiteral("30/12/1899"));
  EXPECT_EQ(DateTimeToStr(-0.75), QStringLiteral("29/12/1899 06:00:00"));
}

TEST(FormatDateTimeTest, MidnightAndNoonOnTheTwelveHourClock) {
  // Hour 0 shows as 12 AM and hour 12 as 12 p, and the marker is written in the same case as the
  // mask.
  EXPECT_EQ(FormatDateTime(QStringLiteral("h AM/PM"), EncodeTime(0, 0, 0)), QStringLiteral("12 AM"));
  EXPECT_EQ(FormatDateTime(QStringLiteral("h a/p"), EncodeTime(12, 0, 0)), QStringLiteral("12 p"));
}

}  // namespace
}  // namespace sys
