// Oracle queries of the module's shapes, run on the test database: the rows must be
// the ones Oracle would return.
#include "Fixture.h"

namespace db::sqlite::test {
namespace {

// One case of the parameterized suite: a label for failure reports, the Oracle text to run, and
// the expected rows in the Rows format, with rows joined by ';', columns by ',' and a null column
// written as "null".
struct QueryCase {
  const char* what;
  const char* sql;
  const char* rows;
};

// Found by argument-dependent lookup in this namespace, so gtest prints a failing parameter by its
// label rather than as the struct's raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.what; }

// Each case runs as its own test on its own fixture instance; GetParam hands that test its
// QueryCase.
class Queries : public SqliteTest, public ::testing::WithParamInterface<QueryCase> {};

// Both the SQL and the expected rows are UTF-8 literals, so each goes through fromUtf8 before the
// comparison, and the SQL is streamed only when the check fails.
TEST_P(Queries, ReturnOraclesRows) {
  EXPECT_EQ(Rows(run(QString::fromUtf8(GetParam().sql))), QString::fromUtf8(GetParam().rows))
      << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(
    Module, Queries,
    ::testing::Values(
        QueryCase{"session user", "select user \"USER\" from dual", "JOAO"},
        QueryCase{"package function without brackets", "select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual",
                  "1"},
        QueryCase{"package function with brackets", "select norva.pkg_norva.get_empresa() e from norva.dual",
                  "1"},
        QueryCase{
            "company display text",
            "select codigo_empresa, '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social "
            "from norva_fis.empresa where norva.permissao_empresa(empresa.codigo_empresa) = 1 order by 1",
            "1,( 01) Norva Alimentos;2,( 02) Filial Sul"},
        QueryCase{"inline view ordered through its alias",
                  "select tmp.codigo_empresa, tmp.razao_social from (select codigo_empresa, razao_social "
                  "from norva_fis.empresa union all select 0, ' <Todas>' from norva.dual) tmp "
                  "order by tmp.codigo_empresa",
                  "0, <Todas>;1,Norva Alimentos;2,Filial Sul;3,Oculta"},
        QueryCase{"window over the whole result",
                  "select codigo_material, sum(preco) over () total from norva_mat.material "
                  "where preco is not null order by 1",
                  "99,3.6;100,3.6;200,3.6"},
        QueryCase{
            "table function in a correlated scalar subquery",
            "select m.codigo_material, (select quantidade from table "
            "(norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(1 ,10 ,m.codigo_material, sysdate-1))) q "
            "from norva_mat.material m where m.codigo_material in (100, 200) order by 1",
            "100,1000;200,2000"},
        QueryCase{"unaliased table named by its own name in a correlated subquery",
                  "select codigo_almoxarifado from norva_mat.almoxarifado where not exists (select 1 from "
                  "norva.clausula_in c where c.chave = 1 and c.numero = almoxarifado.codigo_almoxarifado) "
                  "and ativo = 1 order by codigo_almoxarifado",
                  "10;20"},
        QueryCase{
            "empty keyed list means every row",
            "select count(*) from norva_mat.almoxarifado al where al.codigo_almoxarifado in (select numero "
            "from norva.clausula_in c where c.chave = 1 union all select al.codigo_almoxarifado from "
            "norva.dual where (select count(numero) from norva.clausula_in c where c.chave = 1) = 0)",
            "3"},
        QueryCase{"literal with SQL inside", "select 'select * from norva_fis.empresa -- x' texto from dual",
                  "select * from norva_fis.empresa -- x"},
        QueryCase{"concatenation skips nulls", "select 'a' || null || 'b', null || null from dual",
                  "ab,null"},
        QueryCase{"concatenation prints numbers as Oracle",
                  "select 'v=' || 1.0 || ';' || 0.5 || ';' || -2.50 from dual", "v=1;.5;-2.5"},
        QueryCase{"empty literal is null", "select nvl('', 'vazio'), count(*) from dual where '' is null",
                  "vazio,1"},
        QueryCase{"decode with nulls and defaults",
                  "select decode(null, null, 'nulo', 'outro'), decode(2, 1, 'um', 2, 'dois'), "
                  "decode(3, 1, 'um', 'outro'), decode(3, 1, 'um'), decode('2', 2, 'num') from dual",
                  "nulo,dois,outro,null,num"},
        QueryCase{"decode evaluates only the branch it picks",
                  "select decode(codigo_grupo - 1, 0, 0, 100 / (codigo_grupo - 1)) from norva_mat.material "
                  "order by codigo_material",
                  "100;0;0;100"},
        QueryCase{"grouped columns, qualified or not, and an outer column",
                  "select m.codigo_grupo, count(*), (select a.nome from norva_mat.material x "
                  "where x.codigo_grupo = 1 group by x.codigo_grupo) n from norva_mat.material m, "
                  "norva_mat.almoxarifado a where a.codigo_almoxarifado = 10 group by codigo_grupo, a.nome "
                  "order by 1",
                  "1,2,Central;2,2,Central"},
        QueryCase{"nulls sort last ascending",
                  "select codigo_material from norva_mat.material order by preco", "200;99;100;300"},
        QueryCase{"nulls sort first descending",
                  "select codigo_material from norva_mat.material order by preco desc", "300;100;99;200"},
        QueryCase{"division is never integer division", "select 1/2, 7/2, 6/3 from dual", "0.5,3.5,2"},
        QueryCase{
            "aggregate scalar subquery, correlated",
            "select a.codigo_almoxarifado, (select count(*) from norva_mat.material m "
            "where m.codigo_grupo = a.codigo_almoxarifado / 10) n from norva_mat.almoxarifado a order by 1",
            "10,2;20,2;30,0"},
        QueryCase{"distinct scalar subquery with one value",
                  "select (select distinct codigo_grupo from norva_mat.material where codigo_grupo = 1) g "
                  "from dual",
                  "1"},
        QueryCase{
            "scalar subquery with no row is null",
            "select nvl((select descricao from norva_mat.material where codigo_material = 1), '-') from dual",
            "-"},
        QueryCase{
            "scalar subquery with no row is null, whatever its expression",
            "select nvl((select nvl(x.preco, 0) from norva_mat.material x where x.codigo_material = 1), -1),"
            " (select nvl(x.preco, 0) from norva_mat.material x where x.codigo_material = 300) from dual",
            "-1,0"},
        QueryCase{"correlated IN among conditions joined by AND",
                  "select m.codigo_material from norva_mat.material m where m.codigo_material > 0 and "
                  "m.codigo_material in (select x.codigo_material from norva_mat.material x "
                  "where x.codigo_grupo = m.codigo_grupo and x.preco > 0.5) order by 1",
                  "99;100"},
        QueryCase{"correlated IN with a null operand and a null in the list",
                  "select m.codigo_material from norva_mat.material m where m.preco in (select x.preco "
                  "from norva_mat.material x where x.codigo_grupo = m.codigo_grupo union all select null "
                  "from dual) order by 1",
                  "99;100;200"},
        QueryCase{"correlated NOT IN with a null in the list",
                  "select m.codigo_material from norva_mat.material m where m.codigo_material > 0 and "
                  "m.codigo_material not in (select x.preco from norva_mat.material x "
                  "where x.codigo_grupo = m.codigo_grupo) order by 1",
                  "100;200"},
        QueryCase{"correlated IN beside OR",
                  "select m.codigo_material from norva_mat.material m where m.codigo_material = 300 or "
                  "m.codigo_material in (select x.codigo_material from norva_mat.material x "
                  "where x.codigo_grupo = m.codigo_grupo and x.preco > 0.5) order by 1",
                  "99;100;300"},
        QueryCase{"correlated IN after a BETWEEN",
                  "select m.codigo_material from norva_mat.material m where m.codigo_material between 100 "
                  "and 300 and m.codigo_material in (select x.codigo_material from norva_mat.material x "
                  "where x.codigo_grupo = m.codigo_grupo and x.preco > 0.5) order by 1",
                  "100"},
        QueryCase{"correlated EXISTS asked again for the same group",
                  "select m.codigo_material from norva_mat.material m where exists (select 1 from "
                  "norva_mat.material x where x.codigo_grupo = m.codigo_grupo and x.preco > 2) order by 1",
                  "100;200"},
        QueryCase{"correlated NOT EXISTS asked again for the same group",
                  "select m.codigo_material from norva_mat.material m where not exists (select 1 from "
                  "norva_mat.material x where x.codigo_grupo = m.codigo_grupo and x.preco > 2) order by 1",
                  "99;300"},
        QueryCase{"correlated EXISTS on a null value and on a union",
                  "select m.codigo_material, case when exists (select 1 from dual where 1 = 0 union all "
                  "select 1 from norva_mat.material x where x.preco = m.preco and x.codigo_material <> 0) "
                  "then 's' else 'n' end from norva_mat.material m order by 1",
                  "99,s;100,s;200,s;300,n"},
        QueryCase{"date literal", "select date '2023-03-15' from dual", "45000"},
        QueryCase{"date arithmetic", "select trunc(sysdate) - 1, sysdate + 0.25 from dual", "44999,45001"},
        QueryCase{"schema.table.column",
                  "select norva_fis.empresa.razao_social from norva_fis.empresa "
                  "where codigo_empresa = 2",
                  "Filial Sul"},
        QueryCase{"view", "select count(*) from norva_mat.v_material where codigo_grupo = 2", "2"},
        QueryCase{"rowid", "select rowid from norva_fis.empresa where codigo_empresa = 2", "2"},
        QueryCase{"like tells case apart",
                  "select count(*) from norva_fis.empresa where razao_social like 'norva%'", "0"},
        QueryCase{"session parameters",
                  "select name, c_value from norva.norva_session where name like '*BDE*%' order by n_value",
                  "*BDE*LANGUAGE,pt;*BDE*SERVER NAME,erp.db"},
        QueryCase{"with clause",
                  "with g as (select codigo_grupo, count(*) n from norva_mat.material "
                  "group by codigo_grupo) select sum(n) from g",
                  "4"},
        QueryCase{"minus", "select codigo_grupo from norva_mat.material minus select 1 from dual", "2"},
        QueryCase{"case with concatenation",
                  "select case when preco > 1 then 'caro: ' || descricao else 'barato' end c "
                  "from norva_mat.material where codigo_material in (100, 200) order by codigo_material",
                  "caro: Parafuso;barato"},
        QueryCase{"blob", "select logotipo from norva_fis.empresa where codigo_empresa = 1", "blob:424d"}));

// An EXISTS whose union has a dual arm switched on by a bind: when that arm holds, every outer row
// passes whatever the first arm finds.
TEST_F(SqliteTest, KindOfGroupTestWithGuardedDualBranch) {
  // The bind is written :tipo here but passed as "TIPO" below, and the 'T' case only counts 4 if
  // it still reaches the statement, so bind names are matched regardless of case.
  const QString sql = QStringLiteral(
      "select count(*) from norva_mat.material m where exists (select 1 from norva_mat.v_material v "
      "where v.codigo_grupo = m.codigo_grupo and v.descricao = :nome union select 1 from norva.dual "
      "where :tipo = 'T')");
  // Runs the text with the given tipo, keeping nome at "Duplo", and returns the single count as
  // text.
  auto count = [&](const char* tipo) {
    return Text(value(sql, {Param(QStringLiteral("TIPO"), QString::fromUtf8(tipo), FieldType::String),
                            Param(QStringLiteral("nome"), QStringLiteral("Duplo"), FieldType::String)}));
  };
  // With 'T' the dual arm gives a row for each of the 4 materials, whatever their group.
  EXPECT_EQ(count("T"), QStringLiteral("4"));
  EXPECT_EQ(count("P"), QStringLiteral("2"));  // the two materials of Duplo's group
}

// The kept answers of a correlated EXISTS hold for one run: the same text run again reads
// the data as it is then.
TEST_F(SqliteTest, KeptExistsAnswersHoldForOneRunOnly) {
  // A cross join of warehouses with the 4 materials, so the count is 4 times the number of
  // warehouses that a chave 9 row names.
  const QString sql = QStringLiteral(
      "select count(*) from norva_mat.almoxarifado a, norva_mat.material m where exists (select 1 from "
      "norva.clausula_in c where c.chave = 9 and c.numero = a.codigo_almoxarifado)");
  // No chave 9 row exists yet, so no warehouse passes.
  EXPECT_EQ(Text(value(sql)), QStringLiteral("0"));
  // After this insert the same text must be run afresh; an answer kept from the previous run would
  // still give 0.
  run(QStringLiteral("insert into norva.clausula_in (chave, numero) values (9, 10)"));
  // Warehouse 10 now passes: 1 × 4 = 4.
  EXPECT_EQ(Text(value(sql)), QStringLiteral("4"));
  run(QStringLiteral("insert into norva.clausula_in (chave, numero) values (9, 20)"));
  // Warehouses 10 and 20 pass: 2 × 4 = 8.
  EXPECT_EQ(Text(value(sql)), QStringLiteral("8"));
  // Oracle's DELETE without FROM is accepted; removing both rows brings the count back to 0.
  run(QStringLiteral("delete norva.clausula_in where chave = 9"));
  EXPECT_EQ(Text(value(sql)), QStringLiteral("0"));
}

// An EXISTS answer that is kept must not hide the error its subquery raises: to_number on a
// description that reads as no number has to fail with ORA-01722.
TEST_F(SqliteTest, AKeptExistsStillFailsAsItsSubqueryFails) {
  const QString sql = QStringLiteral(
      "select count(*) from norva_mat.material m where exists (select 1 from norva.dual d where "
      "to_number(m.descricao) = 1)");
  // The stream after the check runs only on failure, and then error runs the statement a second
  // time just to show its message.
  EXPECT_TRUE(error(sql).startsWith(QLatin1String("ORA-01722"))) << error(sql).toStdString();
}

// Conversions read the session's settings: worked out once per run, never once per
// prepared statement, so the same text follows a change of settings.
TEST_F(SqliteTest, ConversionsOnConstantsFollowTheSessionSettingsOfEachRun) {
  // to_char(1.5) is a constant conversion, while to_char(preco) converts material 100's price of
  // 2.5; both must use the same decimal separator.
  const QString sql = QStringLiteral(
      "select to_char(1.5) || ' ' || to_char(preco) from norva_mat.material where codigo_material = 100");
  // With the session's starting settings the separator is a point.
  EXPECT_EQ(Rows(run(sql)), QStringLiteral("1.5 2.5"));
  // Running this procedure changes the session's settings so that numbers print with a comma, as
  // the next expectation shows.
  run(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  // Same text as before, so a constant converted once for a prepared statement would still print
  // "1.5" while the column printed "2,5".
  EXPECT_EQ(Rows(run(sql)), QStringLiteral("1,5 2,5"));
}

// Dates are bound as doubles counting days, so the fraction is the time of day. trunc drops that
// time, and adding 0.99999 stretches the end to just before the next midnight.
TEST_F(SqliteTest, DateWindowOfThePeriod) {
  // between trunc(to_date(:ini)) and trunc(to_date(:fim))+0.99999
  const QString sql = QStringLiteral(
      "select count(*) from norva_mat.material where data_cadastro between trunc(to_date(:data_inicial)) "
      "and trunc(to_date(:data_final))+0.99999");
  // Binds both ends of the period as DateTime doubles and returns the count as text.
  const auto period = [&](double from, double to) {
    return Text(value(sql, {Param(QStringLiteral("data_inicial"), from, FieldType::DateTime),
                            Param(QStringLiteral("data_final"), to, FieldType::DateTime)}));
  };
  // The window is 45000 to 45000.99999, which holds the one material registered on that day.
  EXPECT_EQ(period(45000.0, 45000.0), QStringLiteral("1"));
  EXPECT_EQ(period(45000.0, 45001.0), QStringLiteral("2"));  // 45001.5 is inside the end day
  // trunc drops .2 and .7, giving a window from 45001 to 45001.99999, so only the material at
  // 45001.5 counts and the one at 45000 stays out.
  EXPECT_EQ(period(45001.2, 45001.7), QStringLiteral("1"));
}

}  // namespace
}  // namespace db::sqlite::test
