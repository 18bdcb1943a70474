// What the adapter writes for SQLite: the parts of the text it must leave alone, and the
// rewrites whose result is easiest to judge as text.
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Dialect.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace db::sqlite {
namespace {

// Fixture catalog holding a DUAL synonym, two tables, a package function and a table function.
// translate() uses a column lookup that returns no columns for any table.
class DialectText : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog_.add(QStringLiteral("NORVA.DUAL"), {ObjectKind::Table, QStringLiteral("NORVA.DUAL")});
    catalog_.addSynonym(QStringLiteral("DUAL"), QStringLiteral("NORVA.DUAL"));
    catalog_.add(QStringLiteral("NORVA.CLAUSULA_IN"),
                 {ObjectKind::Table, QStringLiteral("NORVA.CLAUSULA_IN")});
    catalog_.add(QStringLiteral("NORVA_FIS.EMPRESA"),
                 {ObjectKind::Table, QStringLiteral("NORVA_FIS.EMPRESA")});
    catalog_.add(QStringLiteral("NORVA.PKG_NORVA.GET_EMPRESA"),
                 {ObjectKind::Function, QStringLiteral("NORVA__PKG_NORVA__GET_EMPRESA")});
    catalog_.add(
        QStringLiteral("NORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL"),
        {ObjectKind::TableFunction, QStringLiteral("NORVA_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL")});
  }

  // Speed rewrites are on unless a test passes false.
  SqliteStatement translate(const QString& sql, bool speedRewrites = true) const {
    // Dialect takes the catalog, a callback giving a table's columns and the speed-rewrite flag.
    // translate returns a Script whose statements each carry SQLite text and bind names.
    const Script script =
        Dialect(
            catalog_, [](const QString&) { return std::vector<TableColumn>(); }, speedRewrites)
            .translate(sql);
    // Each text given here is one statement, so anything but one translated statement fails the
    // test.
    EXPECT_EQ(script.statements.size(), 1u);
    // Returns an empty statement when none came back, so the caller's checks fail instead of
    // reading an empty vector.
    return script.statements.empty() ? SqliteStatement() : script.statements.front();
  }

  Catalog catalog_;
};

// Literals, quoted identifiers, a line comment with its newline and the clause marker comments
// must pass through verbatim. ":nao" sits inside a literal, so no bind is made.
TEST_F(DialectText, LeavesLiteralsCommentsAndMarkerLinesAlone) {
  const QString sql = QStringLiteral(
      "select 'from norva_fis.empresa where x = :nao' texto, \"Nome Misto\" -- norva.nada(1) || sysdate\n"
      "from (select 1 \"Nome Misto\" from dual) t\n"
      "/* Clausula WHERE */\n"
      "/* Clausula ORDER BY */");
  const SqliteStatement s = translate(sql);
  for (const char* kept :
       {"'from norva_fis.empresa where x = :nao'", "\"Nome Misto\"", "-- norva.nada(1) || sysdate\n",
        "/* Clausula WHERE */\n", "/* Clausula ORDER BY */"}) {
    EXPECT_TRUE(s.sql.contains(QString::fromUtf8(kept))) << kept << " in " << s.sql.toStdString();
  }
  EXPECT_TRUE(s.binds.isEmpty());
}

// Bind names are upper-cased, and names differing only in case become one entry, in first-seen
// order. Each occurrence is written as ?N, with N its 1-based position: CHAVE occurs three times
// as ?1 and DADOS once as ?2.
TEST_F(DialectText, ABindWrittenInDifferentCaseIsOneParameter) {
  const SqliteStatement s =
      translate(QStringLiteral("select * from norva.clausula_in where chave = :Chave or chave = :CHAVE or "
                               "numero = :dados or chave = :chave"));
  EXPECT_EQ(s.binds, QStringList({QStringLiteral("CHAVE"), QStringLiteral("DADOS")}));
  EXPECT_EQ(s.sql.count(QStringLiteral("?1")), 3);
  EXPECT_EQ(s.sql.count(QStringLiteral("?2")), 1);
}

struct RewriteCase {
  const char* oracle;
  const char* expected;  // a part of the SQLite text
};

// Reuses the DialectText catalog with a table of Oracle texts.
class DialectRewrites : public DialectText, public ::testing::WithParamInterface<RewriteCase> {};

// Only checks that the expected fragment appears somewhere, so the rest of the translation may
// change freely.
TEST_P(DialectRewrites, ContainsTheRewrittenText) {
  const QString sql = translate(QString::fromUtf8(GetParam().oracle)).sql;
  EXPECT_TRUE(sql.contains(QString::fromUtf8(GetParam().expected))) << sql.toStdString();
}

// DELETE gains FROM. Tables become quoted "SCHEMA.TABLE" names, aliased by their bare name when no
// alias is given, and UPDATE aliases get AS. Package functions are called with "()" whether or not
// the text had them. table(...) becomes the table function in FROM. "||" becomes ORA$CONCAT and
// "/" becomes ORA$DIV, with equal-precedence operators taken left to right, so "a + b || c - d"
// gives ORA$CONCAT(A + B, C) - D. '' becomes NULL. ORDER BY adds NULLS LAST for ascending and
// NULLS FIRST for DESC unless already written. MINUS becomes EXCEPT.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialectRewrites,
    ::testing::Values(
        RewriteCase{"DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave",
                    "DELETE FROM \"NORVA.CLAUSULA_IN\" WHERE"},
        RewriteCase{"delete from norva.clausula_in", "DELETE FROM \"NORVA.CLAUSULA_IN\""},
        RewriteCase{"select razao_social from norva_fis.empresa", "FROM \"NORVA_FIS.EMPRESA\" EMPRESA"},
        RewriteCase{"select e.razao_social from norva_fis.empresa e", "FROM \"NORVA_FIS.EMPRESA\" E"},
        RewriteCase{"select 1 x from dual", "FROM \"NORVA.DUAL\" DUAL"},
        RewriteCase{"update norva_fis.empresa e set razao_social = 'x'",
                    "UPDATE \"NORVA_FIS.EMPRESA\" AS E SET"},
        RewriteCase{"select norva.pkg_norva.get_empresa x from dual", "NORVA__PKG_NORVA__GET_EMPRESA() X"},
        RewriteCase{"select norva.pkg_norva.get_empresa() x from dual", "NORVA__PKG_NORVA__GET_EMPRESA() X"},
        RewriteCase{
            "select quantidade from table(norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(1, 2, 3, :d))",
            "FROM NORVA_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_ESTOQUE_ATUAL(1, 2, 3, ?1)"},
        RewriteCase{"select 'a' || x || 'b' y from dual", "ORA$CONCAT('a', X, 'b') Y"},
        RewriteCase{"select a + b || c - d y from dual", "ORA$CONCAT(A + B, C) - D Y"},
        RewriteCase{"select a * b / c y from dual", "ORA$DIV(A * B, C) Y"},
        RewriteCase{"select x from dual where y = ''", "Y = NULL"},
        RewriteCase{"select x from dual order by x, y desc", "ORDER BY X NULLS LAST, Y DESC NULLS FIRST"},
        RewriteCase{"select x from dual order by x nulls first", "ORDER BY X NULLS FIRST"},
        RewriteCase{"select x from dual minus select y from dual", " EXCEPT SELECT"},
        RewriteCase{"select sysdate from dual", "SYSDATE() \"SYSDATE\""},
        RewriteCase{"select user \"USER\" from dual", "ORA$USER() \"USER\""},
        RewriteCase{"select nvl(a, 0) from dual", "NVL(A, 0) \"NVL(A,0)\""},
        // The list's one column is ORA$V: under its own name it would hide the operand.
        RewriteCase{
            "select 1 from norva_fis.empresa e where codigo_empresa in (select c.numero codigo_empresa "
            "from norva.clausula_in c where c.chave = e.codigo_empresa)",
            "SELECT C.NUMERO ORA$V FROM \"NORVA.CLAUSULA_IN\" C WHERE C.CHAVE = E.CODIGO_EMPRESA) ORA$IN "
            "WHERE ORA$IN.ORA$V = CODIGO_EMPRESA"}));

// One IN case and whether its translation must contain the EXISTS form.
struct InCase {
  const char* oracle;
  bool exists;  // written as EXISTS
};

class CorrelatedIn : public DialectText, public ::testing::WithParamInterface<InCase> {};

// Only an IN whose list reads the row at hand, and that is one of the conditions AND
// joins in WHERE, is written as EXISTS: there a false and an unknown drop the row alike.
TEST_P(CorrelatedIn, BecomesExistsOnlyWhereUnknownDropsTheRow) {
  // Looks for the exact "EXISTS (SELECT 1 FROM (" prefix, so another EXISTS in the text cannot
  // pass as the rewrite.
  const QString sql = translate(QString::fromUtf8(GetParam().oracle)).sql;
  EXPECT_EQ(sql.contains(QLatin1String("EXISTS (SELECT 1 FROM (")), GetParam().exists) << sql.toStdString();
}

// True for a correlated IN that is the whole WHERE or an AND conjunct, even when the correlation
// sits in one UNION ALL branch. False when the list does not read the outer row, for NOT IN, under
// OR, when the left side is an expression such as "+ 0", in the select list and in a JOIN ON.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrelatedIn,
    ::testing::Values(
        InCase{"select 1 from norva_fis.empresa e where e.codigo_empresa in (select numero from "
               "norva.clausula_in c where c.chave = e.codigo_empresa)",
               true},
        InCase{"select 1 from norva_fis.empresa e where 1 = 1 and e.codigo_empresa in (select numero from "
               "norva.clausula_in c where c.chave = 4 union all select e.codigo_empresa from dual) and 2 = 2",
               true},
        InCase{"select 1 from norva_fis.empresa e where e.codigo_empresa in (select numero from "
               "norva.clausula_in c where c.chave = 4)",
               false},
        InCase{"select 1 from norva_fis.empresa e where e.codigo_empresa not in (select numero from "
               "norva.clausula_in c where c.chave = e.codigo_empresa)",
               false},
        InCase{"select 1 from norva_fis.empresa e where 1 = 0 or e.codigo_empresa in (select numero from "
               "norva.clausula_in c where c.chave = e.codigo_empresa)",
               false},
        InCase{"select 1 from norva_fis.empresa e where e.codigo_empresa + 0 in (select numero from "
               "norva.clausula_in c where c.chave = e.codigo_empresa)",
               false},
        InCase{"select e.codigo_empresa in (select numero from norva.clausula_in c "
               "where c.chave = e.codigo_empresa) from norva_fis.empresa e",
               false},
        InCase{"select 1 from norva_fis.empresa e join norva.clausula_in c on e.codigo_empresa in "
               "(select numero from norva.clausula_in d where d.chave = e.codigo_empresa)",
               false}));

// One EXISTS case and the key list expected inside the lookup call.
struct ExistsCase {
  const char* oracle;
  const char* keys;  // the columns the answers are kept by; "" when not rewritten
};

class KeptExists : public DialectText, public ::testing::WithParamInterface<ExistsCase> {};

// A correlated EXISTS of a query keeps its answers by the outer columns it reads, and only
// when the text names every column through its alias.
TEST_P(KeptExists, KeepsAnswersByTheOuterColumnsItReads) {
  // The fixture column lookup returns nothing, so every key must come from alias-qualified columns
  // written in the text.
  const SqliteStatement statement = translate(QString::fromUtf8(GetParam().oracle));
  // Captures the bind number of the lookup's first argument and everything after the literal 0 up
  // to the closing parenthesis as the key list.
  const QRegularExpression lookup(QStringLiteral("ORA\\$MEMO_GET\\(\\?(\\d+), 0, ([^)]*)\\)"));
  const QRegularExpressionMatch match = lookup.match(statement.sql);
  // No lookup in the text compares as an empty key list, so the "" cases assert that no rewrite
  // happened.
  EXPECT_EQ(match.hasMatch() ? match.captured(2) : QString(), QString::fromUtf8(GetParam().keys))
      << statement.sql.toStdString();
  if (match.hasMatch()) {
    // The lookup's ?N is 1-based, so bind N-1 must be ORA$RUN.
    EXPECT_EQ(statement.binds.value(match.captured(1).toInt() - 1), QLatin1String("ORA$RUN"));
  }
}

// Keys follow the order the outer columns appear across UNION ALL branches, as in E.RAZAO_SOCIAL,
// D.CARACTER, E.CODIGO_EMPRESA. There is no rewrite for an unqualified column, an uncorrelated
// query, an inner alias hiding the outer one, an unknown alias, an outer column inside decode, a
// DELETE, or a correlation nested in a derived table. A correlated IN also gets kept answers. A
// branch whose alias hides the outer one adds no keys, while the other branch still does.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptExists,
    ::testing::Values(
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in c "
                   "where c.chave = :k and c.numero = e.codigo_empresa)",
                   "E.CODIGO_EMPRESA"},
        ExistsCase{"select 1 from norva_fis.empresa e, norva.clausula_in d where not exists (select 1 from "
                   "norva.dual where e.razao_social = d.caracter union all select 1 from norva.clausula_in c "
                   "where c.numero = e.codigo_empresa)",
                   "E.RAZAO_SOCIAL, D.CARACTER, E.CODIGO_EMPRESA"},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in c "
                   "where numero = e.codigo_empresa)",
                   ""},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in c "
                   "where c.chave = 1)",
                   ""},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in e "
                   "where e.numero = 1)",
                   ""},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in c "
                   "where c.numero = x.codigo_empresa)",
                   ""},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in c "
                   "where c.numero = decode(e.codigo_empresa, 1, 2, 3))",
                   ""},
        ExistsCase{"delete norva.clausula_in c where exists (select 1 from norva_fis.empresa e "
                   "where e.codigo_empresa = c.numero)",
                   ""},
        ExistsCase{"select 1 from norva_fis.empresa e where e.codigo_empresa in (select c.numero from "
                   "norva.clausula_in c where c.chave = e.codigo_empresa)",
                   "E.CODIGO_EMPRESA"},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from norva.clausula_in e "
                   "where e.numero = 1 union all select 1 from norva.dual d where d.dummy = e.razao_social)",
                   "E.RAZAO_SOCIAL"},
        ExistsCase{"select 1 from norva_fis.empresa e where exists (select 1 from (select 1 x from "
                   "norva.clausula_in c where c.numero = e.codigo_empresa) q)",
                   ""}));

TEST_F(DialectText, GuardsAPlainScalarSubqueryWithoutAWindow) {
  // A subquery without an aggregate is guarded by COUNT(*) > 1 raising 1427 and returns its column
  // only when COUNT(*) = 1.
  EXPECT_TRUE(
      translate(QStringLiteral("select (select razao_social from norva_fis.empresa e) x from dual"))
          .sql.contains(QLatin1String(
              "CASE WHEN COUNT(*) > 1 THEN ORA$RAISE(1427) WHEN COUNT(*) = 1 THEN RAZAO_SOCIAL END")));
  // One that already aggregates counts its rows with the window COUNT(*) OVER () instead.
  EXPECT_TRUE(translate(QStringLiteral("select (select count(*) from norva_fis.empresa e) x from dual"))
                  .sql.contains(QLatin1String(
                      "CASE WHEN COUNT(*) OVER () > 1 THEN ORA$RAISE(1427) ELSE COUNT(*) END")));
}

// Without the speed rewrites the text is the plain translation: the window guard, IN as
// written, no kept answers.
TEST_F(DialectText, WritesNoSpeedRewriteWhenTheyAreOff) {
  // The text holds all three rewrite targets: a scalar subquery, a correlated IN conjunct and a
  // correlated EXISTS.
  const QString sql = QStringLiteral(
      "select (select razao_social from norva_fis.empresa x) r from norva_fis.empresa e where "
      "e.codigo_empresa in (select numero from norva.clausula_in c where c.chave = e.codigo_empresa) and "
      "exists (select 1 from norva.clausula_in c where c.numero = e.codigo_empresa)");
  // With speed rewrites on, both the kept-answer lookup and the count guard appear.
  const SqliteStatement on = translate(sql);
  EXPECT_TRUE(on.sql.contains(QLatin1String("ORA$MEMO_GET"))) << on.sql.toStdString();
  EXPECT_TRUE(on.sql.contains(QLatin1String("COUNT(*) = 1"))) << on.sql.toStdString();
  const SqliteStatement off = translate(sql, false);
  // With them off, no kept answers, no IN rewrite and no count guard remain.
  for (const char* rewrite : {"ORA$MEMO", "ORA$IN", "COUNT(*) = 1"})
    EXPECT_FALSE(off.sql.contains(QLatin1String(rewrite))) << rewrite << " in " << off.sql.toStdString();
  EXPECT_TRUE(off.sql.contains(QLatin1String("COUNT(*) OVER ()"))) << off.sql.toStdString();
  // The text has no bind variables and no lookup is written, so no bind is added.
  EXPECT_TRUE(off.binds.isEmpty());
}

TEST_F(DialectText, RunsTheStatementsOfABlockOneByOne) {
  // These entries are added after SetUp, so only this test sees the procedure and its table.
  catalog_.add(QStringLiteral("NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
               {ObjectKind::Procedure, QStringLiteral("NORVA_FIS__ZERA")});
  catalog_.add(QStringLiteral("NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"),
               {ObjectKind::Table, QStringLiteral("NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")});
  const Script script =
      Dialect(catalog_, [](const QString&) { return std::vector<TableColumn>(); })
          .translate(QStringLiteral("BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                    "  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
  // A BEGIN...END text marks the script as a block and yields one statement per inner statement,
  // in order.
  EXPECT_TRUE(script.block);
  ASSERT_EQ(script.statements.size(), 2u);
  // A procedure call becomes a SELECT of its catalog name with an empty argument list.
  EXPECT_EQ(script.statements[0].sql, QStringLiteral("SELECT NORVA_FIS__ZERA()"));
  EXPECT_EQ(script.statements[1].sql,
            QStringLiteral("DELETE FROM \"NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO\""));
}

TEST_F(DialectText, HandsSetRoleOverWithoutTheStatementText) {
  // An empty column callback is enough here, since no table is read.
  const Script script =
      Dialect(catalog_, {}).translate(QStringLiteral("set role norva_role identified by \"Pass Word\""));
  // SET ROLE is parsed into setRole: the role is upper-cased, while the quoted password keeps its
  // case and space.
  ASSERT_TRUE(script.setRole.has_value());
  EXPECT_EQ(script.setRole->role, QStringLiteral("NORVA_ROLE"));
  EXPECT_EQ(script.setRole->password, QStringLiteral("Pass Word"));
  // Nothing is left to run, because the role and password travel only in setRole.
  EXPECT_TRUE(script.statements.empty());
}

}  // namespace
}  // namespace db::sqlite
