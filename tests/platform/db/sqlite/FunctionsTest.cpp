// Oracle's built-in functions as the connection registers them.
#include "Fixture.h"

namespace db::sqlite::test {
namespace {

// Chooses whether the case first runs the NLS procedure. That switches the group and decimal
// characters and the default date mask that the expected strings assume.
enum class Nls { Oracle, Brazil };  // Oracle's defaults, or what NORVA.SET_NLS_PARAMETERS sets

struct FunctionCase {
  // Oracle SQL text placed between "select" and "from dual".
  const char* expression;
  // Expected output as Text renders it, so numbers carry at most 15 significant digits and null is
  // "null".
  const char* expected;
  // Defaults to Oracle's NLS, so most cases only list expression and expected.
  Nls nls = Nls::Oracle;
};

// Lets gtest label each parameter with its expression instead of raw bytes.
void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.expression; }

// Each case gets a fresh SqliteTest fixture, so NLS changes made by one case never reach another.
class Functions : public SqliteTest, public ::testing::WithParamInterface<FunctionCase> {};

// Each case is a single scalar query against DUAL, read through value() and compared as Text.
TEST_P(Functions, GiveOraclesResult) {
  // The procedure must run before the query, because to_char, to_number and to_date read the
  // session's NLS settings at call time.
  if (GetParam().nls == Nls::Brazil) run(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  // The expression is spliced in as text, so it is parsed exactly like user SQL.
  const QString sql = QStringLiteral("select %1 from dual").arg(QString::fromUtf8(GetParam().expression));
  EXPECT_EQ(Text(value(sql)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Round, Functions,
    ::testing::Values(FunctionCase{"round(2.675, 2)", "2.68"}, FunctionCase{"round(-0.5)", "-1"},
                      FunctionCase{"round(1.005, 2)", "1.01"}, FunctionCase{"round(0.5)", "1"},
                      FunctionCase{"round(-2.5)", "-3"}, FunctionCase{"round(1234.5678, -2)", "1200"},
                      FunctionCase{"round(0.1 + 0.2, 15)", "0.3"}, FunctionCase{"round(1.15 * 3, 2)", "3.45"},
                      FunctionCase{"round(12345.678912345, 6)", "12345.678912"},
                      FunctionCase{"round(7)", "7"}, FunctionCase{"round(null, 2)", "null"},
                      FunctionCase{"round(45000.6, 'DD')", "45001"}));

// trunc(0.29 * 100) gives 29 even though the double product is 28.999999999999996. 'MM' moves back
// to day 1 of the month, 14 days before 45000, which is 44986. 'YYYY' moves back 73 days (31 + 28
// + 14) to 44927. 'HH24' keeps 45000.75 because 18:00 already sits on the hour.
INSTANTIATE_TEST_SUITE_P(Trunc, Functions,
                         ::testing::Values(FunctionCase{"trunc(2.679, 2)", "2.67"},
                                           FunctionCase{"trunc(-2.5)", "-2"},
                                           FunctionCase{"trunc(0.29 * 100)", "29"},
                                           FunctionCase{"trunc(1234.5, -2)", "1200"},
                                           FunctionCase{"trunc(45000.75)", "45000"},
                                           FunctionCase{"trunc(45000.75, 'DD')", "45000"},
                                           FunctionCase{"trunc(45000.75, 'MM')", "44986"},
                                           FunctionCase{"trunc(45000.75, 'YYYY')", "44927"},
                                           FunctionCase{"trunc(45000.75, 'HH24')", "45000.75"}));

INSTANTIATE_TEST_SUITE_P(
    ToCharDate, Functions,
    ::testing::Values(FunctionCase{"to_char(45000.75, 'DD/MM/YYYY')", "15/03/2023"},
                      FunctionCase{"to_char(45000.75, 'HH24:MI')", "18:00"},
                      FunctionCase{"to_char(45000.75, 'YYYY')", "2023"},
                      FunctionCase{"to_char(45000.75, 'MM')", "03"},
                      FunctionCase{"to_char(45000.7654, 'DD/MM/YYYY HH24:MI:SS')", "15/03/2023 18:22:10"},
                      FunctionCase{"to_char(45000.75, 'DD-MON-RR')", "15-MAR-23"},
                      FunctionCase{"to_char(45000.75, 'Mon fmDD, HH:MI PM')", "Mar 15, 6:0 PM"},
                      FunctionCase{"to_char(45000.75, 'Day')", "Wednesday"},
                      FunctionCase{"to_char(45000.75, 'YYYY\"T\"MM')", "2023T03"},
                      FunctionCase{"to_char(sysdate, 'DD/MM/YYYY')", "15/03/2023"}));

// A number mask reserves one leading position for the sign, so 5 with '00' gives " 05". A value
// too wide for the mask prints width+1 '#' characters, so 123 with '00' gives "###". '9' positions
// do not force a zero, so 0.5 with '9.99' gives "  .50", yet a zero integer part still shows one
// digit. FM drops the padding. G and D follow the NLS settings, so Oracle mode gives "1,234.50"
// and Brazil mode gives "1.234,50". Without a mask, leading and trailing zeros go, so 1.0 prints
// "1" and 0.5 prints ".5".
INSTANTIATE_TEST_SUITE_P(
    ToCharNumber, Functions,
    ::testing::Values(
        FunctionCase{"to_char(5, '00')", " 05"}, FunctionCase{"to_char(123, '00')", "###"},
        FunctionCase{"to_char(12, '999')", "  12"}, FunctionCase{"to_char(-12, '999')", " -12"},
        FunctionCase{"to_char(0, '999')", "   0"}, FunctionCase{"to_char(0, '9990.00')", "    0.00"},
        FunctionCase{"to_char(-1.5, '9990.00')", "   -1.50"}, FunctionCase{"to_char(0.5, '9.99')", "  .50"},
        FunctionCase{"to_char(1234.5, '9,999.99')", " 1,234.50"},
        FunctionCase{"to_char(1234.5, 'FM9G999D00')", "1,234.50"},
        FunctionCase{"to_char(1234.5, 'FM9G999D00')", "1.234,50", Nls::Brazil},
        FunctionCase{"to_char(5, 'FM9G999D00')", "5,00", Nls::Brazil},
        FunctionCase{"to_char(1.5, 'FM9.99')", "1.5"}, FunctionCase{"to_char(2.675, 'FM0.00')", "2.68"},
        FunctionCase{"to_char(1.5)", "1.5"}, FunctionCase{"to_char(1.5)", "1,5", Nls::Brazil},
        FunctionCase{"to_char(0.5)", ".5"}, FunctionCase{"to_char(-0.5)", "-.5"},
        FunctionCase{"to_char(1.0)", "1"}, FunctionCase{"to_char(0.1 + 0.2)", ".3"},
        FunctionCase{"to_char(1e20)", "100000000000000000000"}, FunctionCase{"to_char('abc')", "abc"}));

// In Brazil mode both '1,5'-style and '60.62'-style input are read as decimals. An empty string is
// null. A leading plus sign and leading zeros are accepted. The 16-digit results show Text's
// 15-digit formatting, not a rounded parse.
INSTANTIATE_TEST_SUITE_P(
    ToNumber, Functions,
    ::testing::Values(
        FunctionCase{"to_number('1.5')", "1.5"}, FunctionCase{"to_number('1,5')", "1.5", Nls::Brazil},
        FunctionCase{"to_number(' -12 ')", "-12"}, FunctionCase{"to_number('1e3')", "1000"},
        FunctionCase{"to_number('1.234,5', '9G999D9')", "1234.5", Nls::Brazil},
        FunctionCase{"to_number('1,234.5', '9,999.9')", "1234.5"}, FunctionCase{"to_number(7)", "7"},
        FunctionCase{"to_number('')", "null"}, FunctionCase{"to_number('000123')", "123"},
        FunctionCase{"to_number('-45')", "-45"}, FunctionCase{"to_number('+5')", "5"},
        FunctionCase{"to_number('123456789012345')", "123456789012345"},
        FunctionCase{"to_number('1234567890123456')", "1.23456789012346e+15"},
        FunctionCase{"to_number('12', '99')", "12"}, FunctionCase{"to_number('-0.25')", "-0.25"},
        FunctionCase{"to_number('60,62')", "60.62", Nls::Brazil},
        FunctionCase{"to_number('60.62')", "60.62", Nls::Brazil}, FunctionCase{"to_number('5.')", "5"},
        FunctionCase{"to_number('.5')", "0.5"},
        FunctionCase{"to_number('12345678901234567890.5')", "1.23456789012346e+19"}));

// Without a mask the default mask applies: DD-MON-RR, or DD/MM/YYYY after the NLS procedure. RR
// puts 23 into the 2000s (45000) and 99 into the 1900s (36234). Separators in the input need not
// match the mask ('.' against '/'). The month abbreviation ABR is accepted, and it lands 31 days
// after 45000. A number passed to to_date comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    ToDate, Functions,
    ::testing::Values(FunctionCase{"to_date('15/03/2023', 'DD/MM/YYYY')", "45000"},
                      FunctionCase{"to_date('15/03/2023 18:00', 'DD/MM/YYYY HH24:MI')", "45000.75"},
                      FunctionCase{"to_date('15/03/2023', 'DD/MM/YYYY HH24:MI:SS')", "45000"},
                      FunctionCase{"to_date('15-MAR-23')", "45000"},
                      FunctionCase{"to_date('15-mar-2023')", "45000"},
                      FunctionCase{"to_date('15/03/2023')", "45000", Nls::Brazil},
                      FunctionCase{"to_date('15/03/23', 'DD/MM/RR')", "45000"},
                      FunctionCase{"to_date('15/03/99', 'DD/MM/RR')", "36234"},
                      FunctionCase{"to_date('2023-03-15', 'YYYY-MM-DD')", "45000"},
                      FunctionCase{"to_date('15.03.2023', 'DD/MM/YYYY')", "45000"},
                      FunctionCase{"to_date('15 ABR 2023', 'DD MON YYYY')", "45031"},
                      FunctionCase{"to_date('06:00 PM', 'HH:MI AM') - trunc(to_date('06:00 PM', 'HH:MI AM'))",
                                   "0.75"},
                      FunctionCase{"to_date(45000.5)", "45000.5"},
                      FunctionCase{"to_date(45001 - 1)", "45000"}, FunctionCase{"to_date(null)", "null"}));

// Date arithmetic is plain arithmetic on the day count, on either side of 1899-12-30:
// a fraction of a day is that much later or earlier, and dates compare in time order.
// Values from 1900 on are those stored all along.
INSTANTIATE_TEST_SUITE_P(
    DatesAcross1899, Functions,
    ::testing::Values(
        FunctionCase{"to_char(to_date('30/12/1899', 'DD/MM/YYYY') - 0.25, 'DD/MM/YYYY HH24:MI')",
                     "29/12/1899 18:00"},
        FunctionCase{"to_char(trunc(to_date('01/01/1800', 'DD/MM/YYYY')) + 0.99999, 'DD/MM/YYYY HH24:MI:SS')",
                     "01/01/1800 23:59:59"},
        FunctionCase{"to_char(to_date('29/12/1899 18:00', 'DD/MM/YYYY HH24:MI') + 0.5, 'DD/MM/YYYY HH24:MI')",
                     "30/12/1899 06:00"},
        FunctionCase{"to_date('29/12/1899 06:00', 'DD/MM/YYYY HH24:MI')", "-0.75"},
        FunctionCase{"to_date('02/01/1800 06:00', 'DD/MM/YYYY HH24:MI') - to_date('01/01/1800 18:00', "
                     "'DD/MM/YYYY HH24:MI')",
                     "0.5"},
        FunctionCase{
            "case when to_date('29/12/1899 06:00', 'DD/MM/YYYY HH24:MI') < to_date('29/12/1899 18:00', "
            "'DD/MM/YYYY HH24:MI') then 'ordem' end",
            "ordem"},
        FunctionCase{
            "to_char(trunc(to_date('29/12/1899 18:00', 'DD/MM/YYYY HH24:MI'), 'DD'), 'DD/MM/YYYY HH24:MI')",
            "29/12/1899 00:00"},
        FunctionCase{"to_char(round(to_date('29/12/1899 18:00', 'DD/MM/YYYY HH24:MI'), 'DD'), 'DD/MM/YYYY')",
                     "30/12/1899"},
        FunctionCase{"to_char(-693593, 'DD/MM/YYYY HH24:MI')", "01/01/0001 00:00"},
        FunctionCase{"to_date('01/01/1900 12:00', 'DD/MM/YYYY HH24:MI')", "2.5"},
        FunctionCase{"to_date('15/03/2023 18:00', 'DD/MM/YYYY HH24:MI') + 0.25", "45001"}));

// Positions count characters, not UTF-8 bytes, so substr('ação', 2, 2) gives "çã". upper keeps ß
// and the ligature as single characters, so 'STRASSE' does not match 'STRAß%'. Empty results are
// null, as with length('') or trim('   '). instr with a negative start searches backward from
// position len+start+1: for -3 in 'banana' it starts at 4 and finds 4, then 2. rpad repeats the
// pad text and cuts it, so "*-*" fills three places.
INSTANTIATE_TEST_SUITE_P(
    Text, Functions,
    ::testing::Values(
        FunctionCase{"substr('abcdef', 2, 3)", "bcd"}, FunctionCase{"substr('abcdef', -2)", "ef"},
        FunctionCase{"substr('abcdef', 0, 2)", "ab"}, FunctionCase{"substr('abc', 5)", "null"},
        FunctionCase{"substr('abc', 2, 0)", "null"}, FunctionCase{"substr('ação', 2, 2)", "çã"},
        FunctionCase{"upper('ação')", "AÇÃO"}, FunctionCase{"lower('AÇÃO')", "ação"},
        FunctionCase{"upper('straße ﬁo')", "STRAßE ﬁO"}, FunctionCase{"lower('ÁÇÕ')", "áçõ"},
        FunctionCase{"case when upper('strasse') like upper('straß%') then 'achou' else 'não' end", "não"},
        FunctionCase{"initcap('ﬁm straße')", "ﬁm Straße"},
        FunctionCase{"initcap('joão da silva')", "João Da Silva"}, FunctionCase{"length('ação')", "4"},
        FunctionCase{"length('')", "null"}, FunctionCase{"instr('banana', 'an')", "2"},
        FunctionCase{"instr('banana', 'an', 3)", "4"}, FunctionCase{"instr('banana', 'an', 1, 2)", "4"},
        FunctionCase{"instr('banana', 'an', -1)", "4"}, FunctionCase{"instr('banana', 'an', -3, 2)", "2"},
        FunctionCase{"instr('banana', 'x')", "0"}, FunctionCase{"lpad('7', 3, '0')", "007"},
        FunctionCase{"rpad('ab', 5, '*-')", "ab*-*"}, FunctionCase{"lpad('abcd', 2)", "ab"},
        FunctionCase{"trim('  x  ')", "x"}, FunctionCase{"ltrim('xxa', 'x')", "a"},
        FunctionCase{"rtrim('a  ')", "a"}, FunctionCase{"trim('   ')", "null"},
        FunctionCase{"replace('banana', 'an')", "ba"}, FunctionCase{"replace('abc', 'b', 'x')", "axc"},
        FunctionCase{"replace('abc', null, 'x')", "abc"}));

// mod takes the sign of the dividend (-7 mod 3 is -1) and returns the dividend when the divisor is
// 0. greatest gives null if any argument is null.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Functions,
    ::testing::Values(FunctionCase{"mod(7, 3)", "1"}, FunctionCase{"mod(-7, 3)", "-1"},
                      FunctionCase{"mod(7, 0)", "7"}, FunctionCase{"mod(7.5, 2)", "1.5"},
                      FunctionCase{"sign(-3)", "-1"}, FunctionCase{"sign(0)", "0"},
                      FunctionCase{"abs(-2.5)", "2.5"}, FunctionCase{"greatest(1, 5, 3)", "5"},
                      FunctionCase{"least('b', 'a', 'c')", "a"}, FunctionCase{"greatest(1, null)", "null"},
                      FunctionCase{"nvl(null, 2)", "2"}, FunctionCase{"nvl2(null, 1, 2)", "2"},
                      FunctionCase{"nvl2('x', 1, 2)", "1"}));

}  // namespace
}  // namespace db::sqlite::test
