/*
 * Tests the SQL text helpers. ParseSqlParamNames returns colon-prefixed bind names in first-seen
 * order and skips any that sit inside string literals, quoted identifiers, comments or q-quoted
 * text. SqlLines is a list of lines that rebuilds its text, throws std::out_of_range on a bad
 * index and reports changes through a callback. That callback is held back while a
 * BeginUpdate/EndUpdate block is open. The parser cases form one table, and each row runs the same
 * single assertion.
 */
#include "platform/db/Params.h"
#include "platform/db/SqlLines.h"

#include <gtest/gtest.h>

namespace db {
namespace {

// One parser case: the SQL text and the names it should yield, in the order the parser must return
// them.
struct ParseCase {
  const char* sql;
  QStringList names;
};

class ParamNames : public ::testing::TestWithParam<ParseCase> {};

// Compares whole lists, so both the order and the spelling of each returned name matter.
TEST_P(ParamNames, AreFoundOnlyWhereTheServerReadsSql) {
  EXPECT_EQ(ParseSqlParamNames(QString::fromUtf8(GetParam().sql)), GetParam().names);
}

// Double colons ("a::text"), a colon with a space after it ("b : c") and PL/SQL ":=" are not
// binds. Repeats are matched case-insensitively and keep the first spelling: ":Chave or :CHAVE or
// :chave" gives only "Chave". Doubled quotes stay inside their literal or identifier. A literal,
// q-quote or comment left open swallows the rest of the text, so those cases and the empty text
// give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamNames,
    ::testing::Values(ParseCase{"select * from t where a = :a and b=:B)", {"a", "B"}},
                      ParseCase{"where x = ':nao' and y = :sim", {"sim"}},
                      ParseCase{"where x = 'it''s :nao' and y = :sim", {"sim"}},
                      ParseCase{"select \"A:nao\" , \"B\"\":nao\" from t where c = :sim", {"sim"}},
                      ParseCase{"select 1 -- :nao\nfrom t where c = :sim", {"sim"}},
                      ParseCase{"/* :nao\n :nao2 */ where c = :sim /* Clausula WHERE */", {"sim"}},
                      ParseCase{"BEGIN x := :v; END;", {"v"}}, ParseCase{"select a::text, b : c from t", {}},
                      ParseCase{"where CHAVE = :Chave or :CHAVE is null or :chave = 0", {"Chave"}},
                      ParseCase{"values (:1, :2, :1)", {"1", "2"}},
                      ParseCase{
                          "INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
                          {"CHAVE", "DADOS"}},
                      ParseCase{"where d = :data_ini and e = :código", {"data_ini", "código"}},
                      ParseCase{"select q'[it's :nao]' from dual where a = :sim", {"sim"}},
                      ParseCase{"select Q'{:nao}', n':nao' from t where a = :sim", {"sim"}},
                      ParseCase{"select q'[:nao", {}}, ParseCase{"select ':nao", {}},
                      ParseCase{"select 1 /* :nao", {}}, ParseCase{"", {}}));

// "\r\n", a lone "\r" and "\n" each end a line, and a final break adds no empty last line. Text()
// then joins with "\n" and ends the last line with one too.
TEST(SqlLines, SetTextSplitsOnAnyLineBreakAndTextEndsEveryLine) {
  SqlLines lines;
  lines.SetText(QStringLiteral("select 1\r\nfrom dual\rwhere 1=1\n"));
  EXPECT_EQ(lines.Lines(), QStringList({"select 1", "from dual", "where 1=1"}));
  EXPECT_EQ(lines.Text(), QStringLiteral("select 1\nfrom dual\nwhere 1=1\n"));
  lines.SetText(QStringLiteral("a\n\nb"));
  // The empty line between the two breaks is kept, so "a\n\nb" counts 3 lines.
  EXPECT_EQ(lines.Count(), 3);
}

// Insert(1, ...) puts the WHERE marker before the ORDER BY marker. The IndexOf lookup finds it
// with different letter case and returns -1 when nothing matches.
TEST(SqlLines, EditsAndLookups) {
  SqlLines lines;
  lines.Add(QStringLiteral("select *"));
  lines.Add(QStringLiteral("/* Clausula ORDER BY */"));
  lines.Insert(1, QStringLiteral("/* Clausula WHERE */"));
  EXPECT_EQ(lines.IndexOf(QStringLiteral("/* CLAUSULA where */")), 1);
  EXPECT_EQ(lines.IndexOf(QStringLiteral("ausente")), -1);
  lines.Delete(0);
  EXPECT_EQ(lines[0], QStringLiteral("/* Clausula WHERE */"));
  lines.SetStrings(1, QStringLiteral("order by 1"));
  EXPECT_EQ(lines.Strings(1), QStringLiteral("order by 1"));
  // With two lines left, reading index 2, inserting at 3 and deleting -1 all throw instead of
  // clamping.
  EXPECT_THROW(lines.Strings(2), std::out_of_range);
  EXPECT_THROW(lines.Insert(3, QString()), std::out_of_range);
  EXPECT_THROW(lines.Delete(-1), std::out_of_range);
}

// Outside a block each edit fires the callback once: Add and Clear make 2. Inside nested blocks
// nothing fires until the outermost EndUpdate, which fires exactly once.
TEST(SqlLines, ReportsEachChangeOrOncePerUpdateBlock) {
  SqlLines lines;
  int changes = 0;
  lines.SetOnChange([&] { ++changes; });
  lines.Add(QStringLiteral("a"));
  lines.Clear();
  EXPECT_EQ(changes, 2);
  lines.BeginUpdate();
  lines.Add(QStringLiteral("a"));
  lines.Add(QStringLiteral("b"));
  lines.BeginUpdate();
  lines.Delete(0);
  // The inner EndUpdate closes only one level, so the count stays at 2 while the outer block is
  // still open.
  lines.EndUpdate();
  EXPECT_EQ(changes, 2);
  lines.EndUpdate();
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace db
