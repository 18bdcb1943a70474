// Every failure reads as Oracle's error text; what the adapter cannot take fails
// clearly instead of running with another meaning.
#include "Fixture.h"

namespace db::sqlite::test {
namespace {

struct ErrorCase {
  const char* sql;
  const char* error;  // the start of the expected text
};

// Prints the SQL text so a failing case is reported by its statement rather than by the struct's
// bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.sql; }

// Uses the SqliteTest connection, whose error() runs a text and returns the failure message, or an
// empty string when the text runs.
class Errors : public SqliteTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, ReadAsOracle) {
  // Only the start of the message is compared, so cases can pin either just the code or the code
  // with its text.
  const QString message = error(QString::fromUtf8(GetParam().sql));
  EXPECT_TRUE(message.startsWith(QString::fromUtf8(GetParam().error)))
      << "got \"" << message.toStdString() << "\" for " << GetParam().sql;
}

// ORA-00942 covers an unknown table, a real table under the wrong schema, a name without a schema
// and with no synonym, the sys$settings name quoted or not, and the quoted "SCHEMA.TABLE" form the
// adapter itself writes. ORA-00904 quotes each part of an unknown column or function in upper
// case, alias and package included.
INSTANTIATE_TEST_SUITE_P(
    Names, Errors,
    ::testing::Values(
        ErrorCase{"select * from norva_mat.nada", "ORA-00942: table or view does not exist"},
        ErrorCase{"select * from norva_fis.material", "ORA-00942"},
        ErrorCase{"select * from material", "ORA-00942"},
        ErrorCase{"select * from sys$settings", "ORA-00942"},
        ErrorCase{"select * from \"SYS$SETTINGS\"", "ORA-00942"},
        ErrorCase{"select * from \"NORVA_MAT.MATERIAL\"", "ORA-00942"},
        ErrorCase{"select nada from norva_mat.material", "ORA-00904: \"NADA\": invalid identifier"},
        ErrorCase{"select m.nada from norva_mat.material m", "ORA-00904: \"M\".\"NADA\": invalid identifier"},
        ErrorCase{"select norva_mat.pkg_x.f(1) from dual",
                  "ORA-00904: \"NORVA_MAT\".\"PKG_X\".\"F\": invalid identifier"},
        ErrorCase{"select funcao_nada(1) from dual", "ORA-00904: \"FUNCAO_NADA\": invalid identifier"},
        ErrorCase{"select 1 from table(norva_mat.pkg_x.nada(1))", "ORA-00904"}));

// to_number rejects a decimal comma, two points and an embedded minus. to_date gives 01843 for
// month 13, 01847 for day 32 and 29/02/2023, 01858 for letters in a digit field, 01830 for text
// after the format, 01861 for a literal mismatch, 01850 for hour 25, 01821 for an unknown element
// and 01820 for Q. Bad to_char formats, division by zero, a wrong argument count to mod and too
// few decode arguments each have their own code.
INSTANTIATE_TEST_SUITE_P(
    Values, Errors,
    ::testing::Values(
        ErrorCase{"select to_number('abc') from dual", "ORA-01722: invalid number"},
        ErrorCase{"select to_number('1,5') from dual", "ORA-01722"},
        ErrorCase{"select to_number('1.2.3') from dual", "ORA-01722"},
        ErrorCase{"select to_number('1-2') from dual", "ORA-01722"},
        ErrorCase{"select to_date('15/13/2023', 'DD/MM/YYYY') from dual", "ORA-01843: not a valid month"},
        ErrorCase{"select to_date('32/01/2023', 'DD/MM/YYYY') from dual", "ORA-01847"},
        ErrorCase{"select to_date('29/02/2023', 'DD/MM/YYYY') from dual", "ORA-01847"},
        ErrorCase{"select to_date('xx/01/2023', 'DD/MM/YYYY') from dual", "ORA-01858"},
        ErrorCase{"select to_date('15/03/2023 10:00', 'DD/MM/YYYY') from dual", "ORA-01830"},
        ErrorCase{"select to_date('2023', 'YYYY\"x\"') || to_date('2023y', 'YYYY\"x\"') from dual",
                  "ORA-01861"},
        ErrorCase{"select to_date('25:00', 'HH24:MI') from dual", "ORA-01850"},
        ErrorCase{"select to_date('15/03/2023', 'DD/XX/YYYY') from dual", "ORA-01821"},
        ErrorCase{"select to_date('1/2023', 'Q/YYYY') from dual", "ORA-01820"},
        ErrorCase{"select to_char(1, '9X9') from dual", "ORA-01481"},
        ErrorCase{"select 1/0 from dual", "ORA-01476: divisor is equal to zero"},
        ErrorCase{"select mod(1, 2, 3) from dual", "ORA-00909"},
        ErrorCase{"select decode(1, 2) from dual", "ORA-00938"}));

// ORA-01427 is raised whenever a single-row subquery yields more than one row. That covers GROUP
// BY, a table function, DISTINCT, UNION ALL, and a correlated subquery that matches several rows
// for some outer row.
INSTANTIATE_TEST_SUITE_P(
    SingleRow, Errors,
    ::testing::Values(
        ErrorCase{"select (select codigo_empresa from norva_fis.empresa) from dual",
                  "ORA-01427: single-row subquery returns more than one row"},
        ErrorCase{"select 1 from dual where 1 = (select codigo_grupo from norva_mat.material group by "
                  "codigo_grupo)",
                  "ORA-01427"},
        ErrorCase{"select (select quantidade from table(norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual("
                  "1, 10, 99, sysdate))) from dual",
                  "ORA-01427"},
        ErrorCase{"select (select distinct descricao from norva_mat.material) from dual", "ORA-01427"},
        ErrorCase{"select (select 1 from dual union all select 2 from dual) from dual", "ORA-01427"},
        ErrorCase{"select m.codigo_material, (select a.nome from norva_mat.almoxarifado a "
                  "where a.codigo_empresa = m.codigo_grupo) from norva_mat.material m",
                  "ORA-01427"}));

// Constructs the adapter does not support fail with ORA-00900 and a message naming the construct:
// (+) on either side, CONNECT BY, ROWNUM, FOR UPDATE, MERGE, CREATE, DROP, database links, DECLARE
// and EXCEPTION. Two statements, "?", brackets and "%" give 00911. Inside a block, an unknown
// procedure gives PLS-00201 and a function used as a statement gives PLS-00221, both at column 7.
INSTANTIATE_TEST_SUITE_P(
    Refused, Errors,
    ::testing::Values(
        ErrorCase{"select m.codigo_material from norva_mat.material m, norva_mat.almoxarifado a "
                  "where a.codigo_almoxarifado(+) = m.codigo_material",
                  "ORA-00900: junção externa (+) não suportada: use LEFT JOIN"},
        ErrorCase{"select m.codigo_material from norva_mat.material m, norva_mat.almoxarifado a "
                  "where m.codigo_material = a.codigo_almoxarifado (+)",
                  "ORA-00900: junção externa (+)"},
        ErrorCase{"select level from dual connect by level < 3", "ORA-00900: consulta hierárquica"},
        ErrorCase{"select rownum from dual", "ORA-00900: ROWNUM"},
        ErrorCase{"select * from norva_mat.material where rownum < 2", "ORA-00900: ROWNUM"},
        ErrorCase{"select * from norva_mat.material for update", "ORA-00900: SELECT ... FOR UPDATE"},
        ErrorCase{
            "merge into norva_mat.material m using dual on (1 = 1) when matched then update set preco = 1",
            "ORA-00900: MERGE"},
        ErrorCase{"create table x (a int)", "ORA-00900: comando CREATE"},
        ErrorCase{"drop table norva_mat.material", "ORA-00900: comando DROP"},
        ErrorCase{"explode", "ORA-00900: invalid SQL statement"}, ErrorCase{"", "ORA-00900"},
        ErrorCase{"select 1 from dual; select 2 from dual", "ORA-00911"},
        ErrorCase{"select (1 from dual", "ORA-00907"},
        ErrorCase{"select * from norva_mat.material where", "ORA-00933"},
        ErrorCase{"select * from norva_mat.material@remoto", "ORA-00900: database link"},
        ErrorCase{"declare x number; begin null; end;", "ORA-00900: bloco com DECLARE"},
        ErrorCase{"begin norva.nada; end;",
                  "ORA-06550: line 1, column 7: PLS-00201: identifier 'NORVA.NADA'"},
        ErrorCase{"begin norva.pkg_norva.get_empresa; end;", "ORA-06550: line 1, column 7: PLS-00221"},
        ErrorCase{"begin select 1 from dual; end;", "ORA-00900"},
        ErrorCase{"begin norva.set_nls_parameters; exception when others then null; end;",
                  "ORA-00900: comando não suportado em bloco anônimo: EXCEPTION"},
        ErrorCase{"select * from norva_mat.material where codigo_material = ?", "ORA-00911"},
        ErrorCase{"select [descricao] from norva_mat.material", "ORA-00911"},
        ErrorCase{"select 7 % 2 from dual", "ORA-00911"}));

// A selected column outside GROUP BY gives 00979. A plain column beside an aggregate with no GROUP
// BY gives 00937, also when HAVING is on one UNION ALL branch.
INSTANTIATE_TEST_SUITE_P(
    Grouping, Errors,
    ::testing::Values(
        ErrorCase{"select codigo_grupo, descricao, count(*) from norva_mat.material group by codigo_grupo",
                  "ORA-00979: not a GROUP BY expression"},
        ErrorCase{"select m.descricao, sum(preco) from norva_mat.material m", "ORA-00937"},
        ErrorCase{
            "select 1 x from dual union all select descricao from norva_mat.material having count(*) > 0",
            "ORA-00937"}));

// Constraint failures are reported with their codes. The unique error names the table, the NULL
// error quotes schema, table and column, and a VALUES list shorter than its column list gives
// 00947.
INSTANTIATE_TEST_SUITE_P(
    Constraints, Errors,
    ::testing::Values(
        ErrorCase{"insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'x')",
                  "ORA-00001: unique constraint (NORVA_FIS.EMPRESA) violated"},
        ErrorCase{"insert into norva_mat.almoxarifado values (40, 9, 'x', 1)", "ORA-02291"},
        ErrorCase{"delete norva_fis.empresa where codigo_empresa = 1", "ORA-02292"},
        ErrorCase{"insert into norva_fis.empresa (codigo_empresa) values (7)",
                  "ORA-01400: cannot insert NULL into (\"NORVA_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\")"},
        ErrorCase{"insert into norva_fis.empresa (codigo_empresa, razao_social) values (8)", "ORA-00947"}));

// The catalog maps the name, but the connection has no such function. The error still names the
// dotted form from the text, not the mapped SQLite name.
TEST_F(SqliteTest, AFunctionMissingFromTheConnectionIsNamedAsOracleKnowsIt) {
  connection_->catalog().add(QStringLiteral("NORVA_MAT.PKG_X.FANTASMA"),
                             {ObjectKind::Function, QStringLiteral("NORVA_MAT__PKG_X__FANTASMA")});
  EXPECT_EQ(error(QStringLiteral("select norva_mat.pkg_x.fantasma(1) from dual")),
            QStringLiteral("ORA-00904: \"NORVA_MAT\".\"PKG_X\".\"FANTASMA\": invalid identifier"));
}

// A bind the caller never supplied fails with the full ORA-01008 text rather than running with a
// null.
TEST_F(SqliteTest, UnboundVariableFails) {
  EXPECT_EQ(error(QStringLiteral("select 1 from dual where 1 = :nao")),
            QStringLiteral("ORA-01008: not all variables bound"));
}

}  // namespace
}  // namespace db::sqlite::test
