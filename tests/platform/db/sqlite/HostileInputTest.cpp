// Input that once crashed the embedded server or ran with a meaning Oracle would not
// give it: each now answers as Oracle does, with a value or with Oracle's error.
#include "Fixture.h"

#include <cfloat>
#include <cmath>

namespace db::sqlite::test {
namespace {

struct Case {
  const char* sql;
  // Error texts are matched as a prefix, so "ORA-01428" accepts any detail that follows.
  const char* answer;  // the value, or the start of the error text
};

// Labels each parameterised case by its SQL in gtest output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.sql; }

class Answers : public SqliteTest, public ::testing::WithParamInterface<Case> {};

// Cases that expect an error are told apart by the "ORA-" prefix. error() returns "" when the
// statement succeeds, and "" never starts with "ORA-", so a statement that unexpectedly succeeds
// fails the check.
TEST_P(Answers, AsOracleDoes) {
  const QString sql = QString::fromUtf8(GetParam().sql);
  const QString expected = QString::fromUtf8(GetParam().answer);
  if (expected.startsWith(QLatin1String("ORA-"))) {
    const QString message = error(sql);
    EXPECT_TRUE(message.startsWith(expected)) << "got \"" << message.toStdString() << "\"";
  } else {
    EXPECT_EQ(Text(value(sql)), expected);
  }
}

// The integer extremes get defined answers: INT64_MIN mod -1 gives 0, and a places argument of
// 2147483647 is accepted while 2147483648 gives ORA-01428. Padding accepts lengths up to 32767 and
// rejects 32768. Joining two 30000-character texts, or growing one by replace, gives ORA-01489.
// zeroblob is unknown here, as in Oracle.
INSTANTIATE_TEST_SUITE_P(
    Crashes, Answers,
    ::testing::Values(Case{"SELECT(SELECT AS A) FROM DUAL", "ORA-00936: missing expression"},
                      Case{"select mod(-9223372036854775807 - 1, -1) from dual", "0"},
                      Case{"select round(1.5, 2147483647) from dual", "1.5"},
                      Case{"select trunc(1.5, -2147483648) from dual", "0"},
                      Case{"select round(1.5, 2147483648) from dual", "ORA-01428"},
                      Case{"select substr('abc', 1e19) from dual", "ORA-01428: argument"},
                      Case{"select substr('abc', 1, -1e19) from dual", "ORA-01428"},
                      Case{"select instr('abc', 'b', 1, 1e300) from dual", "ORA-01428"},
                      Case{"select lpad('x', 3e8) from dual", "ORA-01428"},
                      Case{"select rpad('x', 32768) from dual", "ORA-01428"},
                      Case{"select length(rpad('x', 32767, 'y')) from dual", "32767"},
                      Case{"select lpad('x', 30000) || lpad('x', 30000) from dual", "ORA-01489"},
                      Case{"select replace(lpad('x', 30000, 'x'), 'x', 'yy') from dual", "ORA-01489"},
                      Case{"select zeroblob(1e9) from dual", "ORA-00904: \"ZEROBLOB\": invalid identifier"}));

// Dates exist only from 01/01/0001 to 31/12/9999. Any arithmetic, rounding or conversion that
// leaves that range gives ORA-01841, even by a fraction of a day. The two last cases show that the
// boundary values themselves round-trip.
INSTANTIATE_TEST_SUITE_P(
    DatesOutsideTheCalendar, Answers,
    ::testing::Values(
        Case{"select to_char(1e20, 'YYYY') from dual", "ORA-01841"},
        Case{"select to_char(1e999, 'SSSSS') from dual", "ORA-01841"},
        Case{"select trunc(1e999, 'DD') from dual", "ORA-01841"},
        Case{"select to_date('31/12/9999', 'DD/MM/YYYY') + 1 from dual", "ORA-01841"},
        Case{"select to_char(to_date('01/01/0001', 'DD/MM/YYYY') - 1, 'YYYY') from dual", "ORA-01841"},
        Case{"select to_char(to_date('01/01/0001', 'DD/MM/YYYY') - 0.25, 'YYYY') from dual", "ORA-01841"},
        Case{"select round(to_date('31/12/9999', 'DD/MM/YYYY'), 'YYYY') from dual", "ORA-01841"},
        Case{"select round(to_date('31/12/9999 13:00', 'DD/MM/YYYY HH24:MI'), 'DD') from dual", "ORA-01841"},
        Case{"select to_date(3e6) from dual", "ORA-01841"},
        Case{"select to_char(to_date('31/12/9999 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), "
             "'DD/MM/YYYY HH24:MI:SS') from dual",
             "31/12/9999 23:59:59"},
        Case{"select to_char(to_date('01/01/0001', 'DD/MM/YYYY'), 'DD/MM/YYYY') from dual", "01/01/0001"}));

// Syntax that only SQLite accepts gets Oracle's errors. That covers $ and # in names, ==, GLOB,
// LIMIT, x'' literals, SQLite-only functions, IS without NULL, an empty IN list, TRUE, << and
// INSERT OR REPLACE. Two-argument max counts as the wrong number of arguments (ORA-00909).
INSTANTIATE_TEST_SUITE_P(
    SqliteOnlySyntax, Answers,
    ::testing::Values(
        Case{"select $name from dual", "ORA-00911: invalid character"},
        Case{"select #name from dual", "ORA-00911"}, Case{"select 1 from dual where 1 == 1", "ORA-00936"},
        Case{"select 1 from dual where 'a' glob 'a'", "ORA-00933"},
        Case{"select 1 from dual limit 1", "ORA-00933"}, Case{"select x'41' from dual", "ORA-00933"},
        Case{"select sqlite_version() from dual", "ORA-00904: \"SQLITE_VERSION\""},
        Case{"select printf('%d', 1) from dual", "ORA-00904: \"PRINTF\""},
        Case{"select json('1') from dual", "ORA-00904: \"JSON\""},
        Case{"select typeof(1) from dual", "ORA-00904"}, Case{"select max(1, 2) from dual", "ORA-00909"},
        Case{"select 1 from dual where 1 is 1", "ORA-00908: missing NULL keyword"},
        Case{"select 1 from dual where 1 in ()", "ORA-00936"},
        Case{"select true from dual", "ORA-00904: \"TRUE\""}, Case{"select 2 << 1 from dual", "ORA-00936"},
        Case{"insert or replace into norva_fis.empresa (codigo_empresa) values (1)", "ORA-00925"}));

// What Oracle reads otherwise: the number and the word written against it are two tokens.
INSTANTIATE_TEST_SUITE_P(
    OracleReadings, Answers,
    ::testing::Values(Case{"select 1x from dual", "1"}, Case{"select 0x1F from dual", "0"},
                      Case{"select 1 isnull from dual", "1"}, Case{"select 2.5d from dual", "2.5"},
                      Case{"select 1 from dual where 1 is not null", "1"},
                      Case{"select cast(7 as char(3)) from dual", "7"},
                      Case{"select max(x) from (select 1 x from dual union all select 2 from dual)", "2"}));

// A mask bounds the input. Extra integer digits, misplaced or repeated group characters, and more
// decimals than the mask allows all give ORA-01722. A trailing MI or a leading S carries the sign.
// The last case parses back the sign-padded text that to_char produced with the same mask.
INSTANTIATE_TEST_SUITE_P(
    NumberMasks, Answers,
    ::testing::Values(Case{"select to_number('1,,,2', '9,999') from dual", "ORA-01722"},
                      Case{"select to_number('$$1$', '$9') from dual", "ORA-01722"},
                      Case{"select to_number('12345', '9,999') from dual", "ORA-01722"},
                      Case{"select to_number('1.234', '9.99') from dual", "ORA-01722"},
                      Case{"select to_number('12,34', '9,999') from dual", "ORA-01722"},
                      Case{"select to_number('1.5', '99') from dual", "ORA-01722"},
                      Case{"select to_number('', '99') from dual", "null"},
                      Case{"select to_number('$1', '$9') from dual", "1"},
                      Case{"select to_number('-1,234.50', '9,999.99') from dual", "-1234.5"},
                      Case{"select to_number('1234', '9,999') from dual", "1234"},
                      Case{"select to_number('12-', '99MI') from dual", "-12"},
                      Case{"select to_number('+12', 'S99') from dual", "12"},
                      Case{"select to_number(to_char(-1234.5, '9G999D00'), '9G999D00') from dual",
                           "-1234.5"}));

// 30000 parentheses, 20000 nvl calls and 30000 CASE levels all exceed the depth the adapter
// accepts. They must come back as a prefixed error, not as an exception of another kind.
TEST_F(SqliteTest, NestingBeyondTheLimitFailsClearly) {
  // The message is matched by prefix, so any detail after it is allowed.
  const QString tooDeep = QStringLiteral("ORA-00900: expressão aninhada demais");
  const int deep = 30000;
  EXPECT_TRUE(error(QStringLiteral("select %1 1 %2 x from dual")
                        .arg(QString(deep, QLatin1Char('(')), QString(deep, QLatin1Char(')'))))
                  .startsWith(tooDeep));
  EXPECT_TRUE(error(QStringLiteral("select %1 1 %2 x from dual")
                        .arg(QStringLiteral("nvl(").repeated(20000), QStringLiteral(", 1)").repeated(20000)))
                  .startsWith(tooDeep));
  EXPECT_TRUE(error(QStringLiteral("select %1 1 %2 x from dual")
                        .arg(QStringLiteral("case when 1 = 1 then ").repeated(deep),
                             QStringLiteral(" end").repeated(deep)))
                  .startsWith(tooDeep));
  // What SQLite's own parser cannot take fails with the same text.
  EXPECT_TRUE(error(QStringLiteral("select %1 1 %2 x from dual")
                        .arg(QStringLiteral("nvl(").repeated(150), QStringLiteral(", 1)").repeated(150)))
                  .startsWith(tooDeep));
  // 20 levels fit within both limits; nvl(1, 2) keeps the non-null 1 at every level.
  const QString shallow = QStringLiteral("select %1 1 %2 x from dual")
                              .arg(QStringLiteral("nvl(").repeated(20), QStringLiteral(", 2)").repeated(20));
  EXPECT_EQ(Text(value(shallow)), QStringLiteral("1"));
}

// One 'ab' followed by 299 more is 300 operands of 2 characters, so the length is 600.
TEST_F(SqliteTest, LongConcatenationsRun) {
  // 300 operands: more than one SQLite function takes, so the adapter nests its helper.
  EXPECT_EQ(
      Text(value(
          QStringLiteral("select length('ab'%1) from dual").arg(QStringLiteral(" || 'ab'").repeated(299)))),
      QStringLiteral("600"));
}

// Each value goes through to_char and to_number and must come back within a relative 1e-14. For
// DBL_TRUE_MIN that bound underflows to 0, so the round trip must be exact. The ASSERT ends the
// loop at the first result that is not a double.
TEST_F(SqliteTest, ExtremeNumbersSurviveTheirText) {
  // Numbers are read through 15 significant digits, except where those would round past
  // the largest double: its text keeps every digit.
  for (const double number : {DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, 1e308, 123456789012345.0}) {
    const Value back = value(QStringLiteral("select to_number(to_char(:n)) from dual"),
                             {Param(QStringLiteral("n"), number, FieldType::Float)});
    ASSERT_TRUE(std::holds_alternative<double>(back)) << number;
    EXPECT_LE(std::fabs(std::get<double>(back) - number), std::fabs(number) * 1e-14) << number;
  }
  // The most negative double prints with all 17 significant digits and an uppercase E.
  EXPECT_EQ(Text(value(QStringLiteral("select to_char(-1.7976931348623157e308) from dual"))),
            QStringLiteral("-1.7976931348623157E+308"));
  // Text that overflows a double gives ORA-01426, while text that underflows reads as 0.
  EXPECT_TRUE(
      error(QStringLiteral("select to_number('1e999') from dual")).startsWith(QStringLiteral("ORA-01426")));
  EXPECT_EQ(Text(value(QStringLiteral("select to_number('1e-999') from dual"))), QStringLiteral("0"));
}

// With the default NLS a comma is not a decimal point. After the procedure both separators are
// read, so 1.5 + 2.25 is 3.75, but a group character followed by a decimal character is still
// rejected.
TEST_F(SqliteTest, TheModulesSessionReadsEitherDecimalSeparator) {
  EXPECT_TRUE(
      error(QStringLiteral("select to_number('1,5') from dual")).startsWith(QStringLiteral("ORA-01722")));
  run(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  EXPECT_EQ(Text(value(QStringLiteral("select to_number('1,5') + to_number('2.25') from dual"))),
            QStringLiteral("3.75"));
  EXPECT_TRUE(
      error(QStringLiteral("select to_number('1.234,5') from dual")).startsWith(QStringLiteral("ORA-01722")));
}

// Only y is bound. The query runs only if ":x" inside the q'[...]' literal is not taken as a bind
// name, and the apostrophe inside the brackets does not end the literal.
TEST_F(SqliteTest, QuotedLiteralsHideBindNamesFromClientAndServerAlike) {
  EXPECT_EQ(Text(value(QStringLiteral("select q'[it's :x]' from dual where 1 = :y"),
                       {Param(QStringLiteral("y"), 1.0, FieldType::Float)})),
            QStringLiteral("it's :x"));
}

}  // namespace
}  // namespace db::sqlite::test
