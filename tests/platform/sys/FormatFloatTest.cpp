/*
 * Pins the behaviour of the mask formatter, the fixed-decimals formatter and the shortest-text
 * formatter against expected strings. Each MaskCase row holds a mask, an input and the text
 * expected under the default settings, which use a comma for decimals and a dot for grouping. The
 * parameterised test feeds every row through FormatFloat. The suites group the rows by the rule
 * they pin: grouping, rounding, signed zero, optional digits and literals, and sections. Plain
 * tests cover empty masks, non-finite values, explicitly passed separators, FormatFloatFixed and
 * FloatToStr.
 */
#include "platform/sys/Format.h"

#include <gtest/gtest.h>
#include <limits>

namespace sys {
namespace {

struct MaskCase {
  const char* mask;
  double value;
  const char* expected;
};

// Lets gtest name a failing row by its mask and value instead of dumping the struct's bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << '"' << c.mask << "\" " << c.value; }

class FormatFloatMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatMaskTest, FormatsWithBrazilianSeparators) {
  const MaskCase c = GetParam();
  // Both the mask and the expected text go through fromUtf8, so rows may carry non-ASCII literals.
  EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected));
}

// Under '#,##0.00', 999.995 carries up to 1.000,00, while -999.994 stays at -999,99. The sections
// mask '#,0;-#,0' brings its own minus, and 1234.5 rounds to 1.235. A mask without a grouping
// comma, such as '0.00', gives the ungrouped 1234567,13. The mask '00' pads 5 to 05 but never cuts
// 123. Literal text such as 'Total:' stays ahead of the sign.
INSTANTIATE_TEST_SUITE_P(
    MasksUsedByTheApplication, FormatFloatMaskTest,
    ::testing::Values(MaskCase{"##,#0.00", 1234567.891, "1.234.567,89"}, MaskCase{"##,#0.00", 0, "0,00"},
                      MaskCase{"##,#0.00", -1234.5, "-1.234,50"}, MaskCase{"##,#0.00", 12.3, "12,30"},
                      MaskCase{"##,#0.000", 1234.5678, "1.234,568"},
                      MaskCase{"#,##0.00", 1e12, "1.000.000.000.000,00"},
                      MaskCase{"#,##0.00", 999.995, "1.000,00"}, MaskCase{"#,##0.00", -999.994, "-999,99"},
                      MaskCase{"#,0;-#,0", -1234.4, "-1.234"}, MaskCase{"#,0;-#,0", 1234.5, "1.235"},
                      MaskCase{"#,0;-#,0", 0, "0"}, MaskCase{"Total:,0", 1234, "Total:1.234"},
                      MaskCase{"Total:,0", -1234, "Total:-1.234"},
                      MaskCase{"0.00", 1234567.125, "1234567,13"}, MaskCase{"0.000", -0.0005, "-0,001"},
                      MaskCase{"0", 1234567, "1234567"}, MaskCase{"00", 5, "05"},
                      MaskCase{"00", 123, "123"}));

// Rounding works on the value's decimal text rather than its binary value. The double 2.675 is
// stored slightly below 2.675, yet it is expected to give 2,68, and 1.005 gives 1,01. Halves move
// away from zero, so 2.5 gives 3 and -0.5 gives -1.
INSTANTIATE_TEST_SUITE_P(
    RoundsHalfAwayFromZeroOnDecimalText, FormatFloatMaskTest,
    ::testing::Values(MaskCase{"0.00", 0.125, "0,13"}, MaskCase{"0.00", 2.675, "2,68"},
                      MaskCase{"0.00", -2.675, "-2,68"}, MaskCase{"0.00", 1.005, "1,01"},
                      MaskCase{"0.00", 0.1 + 0.2, "0,30"},
                      // 0.024999999999999998: noise past 15 significant digits is ignored.
                      MaskCase{"0.00", 0.003 + 0.022, "0,03"}, MaskCase{"0", -0.5, "-1"},
                      MaskCase{"0", 0.5, "1"}, MaskCase{"0", 2.5, "3"}, MaskCase{"0", 0.49, "0"},
                      MaskCase{"0.0", 0.95, "1,0"}, MaskCase{"0.00", 1e20, "100000000000000000000,00"}));

INSTANTIATE_TEST_SUITE_P(ZeroNeverCarriesASign, FormatFloatMaskTest,
                         ::testing::Values(MaskCase{"0", -0.4, "0"}, MaskCase{"0.00", -0.001, "0,00"},
                                           MaskCase{"0.00", -0.0, "0,00"}, MaskCase{"#,0;(#,0)", -0.3, "0"}));

// A '#' digit prints only when it is significant, so 0 under '#' gives empty text and 0.5 under
// '#.##' gives ',5'. A '-' between digits is a literal, so 12 becomes 1-2. Text in single or
// double quotes is copied as is, and a ';' inside quotes starts no section. In '0.00.0' only the
// first point is the decimal point, so 1.5 gives three decimals, 1,500.
INSTANTIATE_TEST_SUITE_P(
    OptionalDigitsAndLiterals, FormatFloatMaskTest,
    ::testing::Values(MaskCase{"#", 0, ""}, MaskCase{"#.##", 0.5, ",5"}, MaskCase{"#.##", 3, "3"},
                      MaskCase{"0.0#", 1.5, "1,5"}, MaskCase{"0.0#", 1.255, "1,26"},
                      MaskCase{"0.0#", 2, "2,0"}, MaskCase{"0-0", 12, "1-2"}, MaskCase{"0-0", 5, "0-5"},
                      MaskCase{"'R$ '#,##0.00", 1234.5, "R$ 1.234,50"}, MaskCase{"\"Qtd;\" 0", 3, "Qtd; 3"},
                      MaskCase{"0 'un.'", 7, "7 un."}, MaskCase{"0.00.0", 1.5, "1,500"}));

// A mask has up to three sections: positive, negative and zero. The zero section is chosen after
// rounding, so 0.2 under '0' shows 'zero'. An empty negative section falls back to the positive
// one with a minus, so -1.5 gives -1,50. The negative section receives the absolute value, so -5
// gives (5).
INSTANTIATE_TEST_SUITE_P(
    Sections, FormatFloatMaskTest,
    ::testing::Values(MaskCase{"0;(0);'zero'", -5, "(5)"}, MaskCase{"0;(0);'zero'", 5, "5"},
                      MaskCase{"0;(0);'zero'", 0, "zero"}, MaskCase{"0;(0);'zero'", 0.2, "zero"},
                      MaskCase{"0.00;;'-'", -1.5, "-1,50"}, MaskCase{"0.00;;'-'", 0, "-"},
                      MaskCase{"#,##0.00;(#,##0.00)", -1234.567, "(1.234,57)"}));

TEST(FormatFloatTest, EmptyMaskAndNonFiniteValues) {
  // An empty mask gives the same shortest text that FloatToStr would give.
  EXPECT_EQ(FormatFloat(QString(), 1.5), QStringLiteral("1,5"));
  // Non-finite values ignore the mask and print as upper-case words.
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::quiet_NaN()),
            QStringLiteral("NAN"));
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -std::numeric_limits<double>::infinity()),
            QStringLiteral("-INF"));
}

TEST(FormatFloatTest, UsesTheGivenSeparators) {
  // Settings passed explicitly replace the module settings for all three formatters. Here en_US
  // swaps the separators.
  const TFormatSettings us = FormatSettingsForLocale(QStringLiteral("en_US.UTF-8"));
  EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), -1234.5, us), QStringLiteral("-1,234.50"));
  EXPECT_EQ(FormatFloatFixed(1234.5, 2, us), QStringLiteral("1234.50"));
  EXPECT_EQ(FloatToStr(0.25, us), QStringLiteral("0.25"));
}

TEST(FormatFloatTest, FixedDecimalsWithoutGrouping) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // FormatFloatFixed rounds half away from zero on the decimal text, as FormatFloat does. It never
  // groups, and it drops the sign of a result that rounds to zero. For example, 0.000123 at 4
  // decimals gives 0,0001.
  for (const Case c : {Case{-1.005, 2, "-1,01"}, Case{1234567.5, 1, "1234567,5"}, Case{0.5, 0, "1"},
                       Case{-0.001, 2, "0,00"}, Case{2, 3, "2,000"}, Case{0.000123, 4, "0,0001"}}) {
    EXPECT_EQ(FormatFloatFixed(c.value, c.decimals), QString::fromLatin1(c.expected)) << c.value;
  }
  // A negative decimal count throws std::invalid_argument.
  EXPECT_THROW(FormatFloatFixed(1, -1), std::invalid_argument);
}

TEST(FormatFloatTest, FloatToStrGivesTheShortestText) {
  struct Case {
    double value;
    const char* expected;
  };
  // At most 15 significant digits are kept, so 0.1 + 0.2 gives 0,3. From 1e15 on, the sixteenth
  // digit forces exponent form with an upper-case E and no plus sign. Small values switch to
  // exponent form too: 1.5e-7 does, while 0.00001 stays positional.
  for (const Case c :
       {Case{1.5, "1,5"}, Case{2, "2"}, Case{-0.25, "-0,25"}, Case{0, "0"}, Case{0.1 + 0.2, "0,3"},
        Case{1234567.125, "1234567,125"}, Case{123456789012345, "123456789012345"}, Case{1e15, "1E15"},
        Case{1e20, "1E20"}, Case{-2.5e20, "-2,5E20"}, Case{0.00001, "0,00001"}, Case{1.5e-7, "1,5E-7"}}) {
    EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.expected)) << c.value;
  }
  // The most negative 64-bit value has no positive counterpart. The literal is written as a
  // subtraction because 9223372036854775808 alone does not fit in long long.
  EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), QStringLiteral("-9223372036854775808"));
}

}  // namespace
}  // namespace sys
