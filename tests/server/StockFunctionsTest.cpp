// Stock balance (table function and scalar), average cost and unit conversion.
#include "platform/sys/DateTime.h"
#include "tests/server/ServerFixture.h"

#include <optional>

namespace server::testing {
namespace {

using db::isNull;

// Material 100 (stock unit UN) moves in warehouse 10 on 10/01 (08:00 and 15:00) and 20/01;
// in warehouse 20 on 14/01. Material 101 (KG) moves in warehouse 10 on 12/01. Warehouse
// 30 belongs to company 2 and has no movement.
class StockFunctionsTest : public ServerFixture {
 protected:
  // Movement and cost dates are offsets from 10/01: + 8.0/24 is 08:00, + 15.0/24 is 15:00, + 2 is
  // 12/01, + 4 is 14/01 and + 10 is 20/01. SALDO_QUANTIDADE is the balance after each movement, so
  // material 100 in warehouse 10 goes 10, 15, 12. Company 1 costs for material 100 are 2.0 and 2.5
  // on 10/01 and 3.0 on 20/01. Company 2 has one cost of 9.0 on 10/01.
  void SetUp() override {
    ServerFixture::SetUp();
    raw(QStringLiteral(R"(
      INSERT INTO "NORVA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), (2, 'Outra');
      INSERT INTO "NORVA_MAT.UNIDADE_MEDIDA" VALUES ('UN', 'Unidade'), ('KG', 'Quilo'), ('CX', 'Caixa');
      INSERT INTO "NORVA_MAT.FAMILIA" (CODIGO_FAMILIA, NOME) VALUES (1, 'Tintas');
      INSERT INTO "NORVA_MAT.GRUPO" (CODIGO_GRUPO, CODIGO_FAMILIA, NOME) VALUES (1, 1, 'Acrílicas');
      INSERT INTO "NORVA_MAT.MATERIAL" (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO,
                                        UNIDADE_ESTOQUE, TIPO_MATERIAL) VALUES
        (100, 'Tinta branca', 1, 1, 'UN', 'P'), (101, 'Pigmento', 1, 1, 'KG', 'M');
      INSERT INTO "NORVA_MAT.ALMOXARIFADO" (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES
        (10, 1, 'Central'), (20, 1, 'Loja'), (30, 2, 'Outra');
      INSERT INTO "NORVA_MAT.ESTOQUE" (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (10, 100), (10, 101), (20, 100);
      INSERT INTO "NORVA_MAT.CONVERSAO_UNIDADE" VALUES (100, 'CX', 12), (100, 'UN', 5);
    )"));
    const double jan10 = Day(2024, 1, 10);
    // All the %1 markers take the same value. It is written with 17 significant digits so that the
    // day number survives the trip through SQL text unchanged.
    raw(QStringLiteral(R"(
      INSERT INTO "NORVA_MAT.MOVIMENTO_ESTOQUE" (SEQUENCIAL_MOVIMENTO, CODIGO_EMPRESA, CODIGO_ALMOXARIFADO,
        CODIGO_MATERIAL, DATA_MOVIMENTO, TIPO_MOVIMENTO, ORIGEM, QUANTIDADE, SALDO_QUANTIDADE) VALUES
        (1, 1, 10, 100, %1 + 8.0 / 24, 'E', 'NE', 10, 10),
        (2, 1, 10, 100, %1 + 15.0 / 24, 'E', 'NE', 5, 15),
        (3, 1, 10, 100, %1 + 10, 'S', 'NS', 3, 12),
        (4, 1, 20, 100, %1 + 4, 'E', 'TR', 4, 4),
        (5, 1, 10, 101, %1 + 2, 'E', 'NE', 7.5, 7.5);
      INSERT INTO "NORVA_MAT.CUSTO_MEDIO_MATERIAL" (SEQUENCIAL_CUSTO, CODIGO_EMPRESA, CODIGO_MATERIAL, DATA,
        CUSTO_MEDIO) VALUES
        (1, 1, 100, %1 + 8.0 / 24, 2.0), (2, 1, 100, %1 + 15.0 / 24, 2.5), (3, 1, 100, %1 + 10, 3.0),
        (4, 2, 100, %1, 9.0);
    )")
            .arg(jan10, 0, 'g', 17));
  }

  // The first column of the only row; nothing for no row or null.
  std::optional<double> number(const QString& sql, double date) {
    // The date is bound as :d with the DateTime field type. More than one row is flagged as a
    // failure, but the first row is still read.
    const db::ResultSet result = run(sql, {DateParam(QStringLiteral("d"), date)});
    EXPECT_LE(result.rows.size(), 1u);
    // No row and a null value both become nullopt, so the cases below cannot tell these two apart.
    if (result.rows.empty() || isNull(result.rows.front().front())) return std::nullopt;
    return std::get<double>(result.rows.front().front());
  }
};

// A date to ask about, the answer expected (nullopt for none), and a label printed when the check
// fails.
struct DatedCase {
  double date;
  std::optional<double> expected;
  const char* what;
};

// The balance is SALDO_QUANTIDADE of the latest movement on or before the end of the given day.
// Asking at midnight on 10/01 therefore already sees 15, from the 15:00 movement. The table
// function and the scalar function must agree on every case.
TEST_F(StockFunctionsTest, BalanceIsTheLastMovementUpToTheEndOfTheDay) {
  const DatedCase cases[] = {
      {Day(2024, 1, 9), std::nullopt, "before the first movement"},
      {Day(2024, 1, 10), 15, "on the day of two movements, at midnight"},
      {Day(2024, 1, 10) + 0.25, 15, "on the day, before the second movement's hour"},
      {Day(2024, 1, 15), 15, "between movements"},
      {Day(2024, 1, 20), 12, "on the day of the last movement"},
      {Day(2024, 3, 1), 12, "long after"},
  };
  for (const DatedCase& c : cases) {
    EXPECT_EQ(number(QStringLiteral("select quantidade from table(norva_mat.pkg_saldo_estoque."
                                    "ppl_saldo_estoque_atual(1, 10, 100, :d))"),
                     c.date),
              c.expected)
        << c.what;
    EXPECT_EQ(
        number(QStringLiteral("select norva_mat.estoque_atual_almoxarifado(100, 10, :d) from dual"), c.date),
        c.expected)
        << c.what;
  }
}

// The functions keep their last answers; a movement or cost written afterwards, by this
// connection (committed or not) or by another one, must be seen by the next call.
TEST_F(StockFunctionsTest, BalanceAndCostSeeRowsWrittenAfterTheLastCall) {
  // Both functions are first called on 01/02 to give them answers to keep: balance 12 and cost
  // 3.0.
  const QString balance =
      QStringLiteral("select norva_mat.estoque_atual_almoxarifado(100, 10, :d) from dual");
  const QString cost = QStringLiteral("select norva_mat.custo_medio(100, :d, 1) from dual");
  const double day = Day(2024, 2, 1);
  ASSERT_EQ(number(balance, day), 12);
  ASSERT_EQ(number(cost, day), 3.0);

  // An exit of 2 on 31/01 with balance 10, written through the default connection with no COMMIT.
  run(QStringLiteral(
          "insert into norva_mat.movimento_estoque (sequencial_movimento, codigo_empresa, "
          "codigo_almoxarifado, codigo_material, data_movimento, tipo_movimento, origem, quantidade, "
          "saldo_quantidade) values (6, 1, 10, 100, :d, 'S', 'NS', 2, 10)"),
      {DateParam(QStringLiteral("d"), day - 1)});
  EXPECT_EQ(number(balance, day), 10) << "a row this connection wrote";

  // raw writes through its own SQLite handle and commits. The cost of 4.5 on 31/01 becomes the
  // latest one for company 1.
  raw(QStringLiteral("INSERT INTO \"NORVA_MAT.CUSTO_MEDIO_MATERIAL\" (SEQUENCIAL_CUSTO, CODIGO_EMPRESA, "
                     "CODIGO_MATERIAL, DATA, CUSTO_MEDIO) VALUES (5, 1, 100, %1, 4.5)")
          .arg(day - 1, 0, 'g', 17));
  EXPECT_EQ(number(cost, day), 4.5) << "a row another connection committed";
  // Adding a cost row must not change the balance.
  EXPECT_EQ(number(balance, day), 10);
}

// The table function gives no row when the company does not own the warehouse (2 with 10), when
// the warehouse has no movement (30), or when the company or the date is null. The scalar function
// gives null in the matching cases.
TEST_F(StockFunctionsTest, BalanceOfAnotherCompanyOrWithNullArgumentsIsEmpty) {
  const QString rows =
      QStringLiteral("select count(*) from table(norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(%1))");
  const double date = Day(2024, 2, 1);
  const QString dateText = QString::number(date, 'g', 17);
  for (const QString& arguments :
       {QStringLiteral("2, 10, 100, ") + dateText, QStringLiteral("1, 30, 100, ") + dateText,
        QStringLiteral("null, 10, 100, ") + dateText, QStringLiteral("1, 10, 100, null")}) {
    EXPECT_EQ(std::get<double>(scalar(rows.arg(arguments))), 0.0) << arguments.toStdString();
  }
  EXPECT_TRUE(isNull(
      scalar(QStringLiteral("select norva_mat.estoque_atual_almoxarifado(100, null, 45000) from dual"))));
  EXPECT_TRUE(isNull(
      scalar(QStringLiteral("select norva_mat.estoque_atual_almoxarifado(100, 30, 46000) from dual"))));
}

// Each joined row passes its own company, warehouse and material into the table function. The date
// is to_date(:d) - 1, that is 15/01, which gives 15 from the 10/01 movements, 7.5 from 12/01 and 4
// from 14/01.
TEST_F(StockFunctionsTest, TableFunctionTakesArgumentsCorrelatedToTheOuterRow) {
  const db::ResultSet result =
      run(QStringLiteral("select al.codigo_almoxarifado, m.codigo_material,\n"
                         " (select quantidade from table "
                         "(norva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,"
                         "al.codigo_almoxarifado ,m.codigo_material, to_date(:d)-1))) q\n"
                         "from norva_mat.almoxarifado al\n"
                         "join norva_mat.estoque es on es.codigo_almoxarifado = al.codigo_almoxarifado\n"
                         "join norva_mat.material m on m.codigo_material = es.codigo_material\n"
                         "order by al.codigo_almoxarifado, m.codigo_material"),
          {DateParam(QStringLiteral("d"), Day(2024, 1, 16))});
  ASSERT_EQ(result.rows.size(), 3u);
  EXPECT_EQ(std::get<double>(result.rows[0][2]), 15.0);  // warehouse 10, material 100
  EXPECT_EQ(std::get<double>(result.rows[1][2]), 7.5);   // warehouse 10, material 101
  EXPECT_EQ(std::get<double>(result.rows[2][2]), 4.0);   // warehouse 20, material 100
}

// custo_medio takes the material, the date and the company, and gives the latest cost on or before
// the end of that day for that company. On 10/01 it sees 2.5 from 15:00. The 9.0 cost is seen only
// for company 2. Material 101 has no cost, and a null date gives null.
TEST_F(StockFunctionsTest, AverageCostIsTheLastOneUpToTheEndOfTheDayForTheCompany) {
  const DatedCase cases[] = {
      {Day(2024, 1, 9), std::nullopt, "before the first cost"},
      {Day(2024, 1, 10), 2.5, "on the day of two costs"},
      {Day(2024, 1, 19), 2.5, "between costs"},
      {Day(2024, 1, 20), 3.0, "on the day of the last cost"},
  };
  for (const DatedCase& c : cases) {
    EXPECT_EQ(number(QStringLiteral("select norva_mat.custo_medio(100, :d, 1) from dual"), c.date),
              c.expected)
        << c.what;
  }
  EXPECT_EQ(number(QStringLiteral("select norva_mat.custo_medio(100, :d, 2) from dual"), Day(2024, 1, 20)),
            9.0);
  EXPECT_EQ(number(QStringLiteral("select norva_mat.custo_medio(101, :d, 1) from dual"), Day(2024, 1, 20)),
            std::nullopt);
  EXPECT_TRUE(isNull(scalar(QStringLiteral("select norva_mat.custo_medio(100, null, 1) from dual"))));
}

// quantidade_convertida takes the material, the quantity and the unit. It multiplies the quantity
// by the factor for that material and unit, for example 2 × 12 = 24 for CX. The stock unit returns
// the quantity unchanged despite its row of factor 5. A unit with no row keeps the quantity, and
// any null argument gives null.
TEST_F(StockFunctionsTest, ConvertedQuantityUsesTheUnitFactorExceptForTheStockUnit) {
  struct Case {
    const char* arguments;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"100, 2, 'CX'", 24},     // 12 units per box
      {"100, 2, 'UN'", 2},      // the stock unit wins over a conversion row
      {"100, 2.5, 'KG'", 2.5},  // no conversion row
      {"100, null, 'CX'", std::nullopt},
      {"null, 2, 'CX'", std::nullopt},
      {"100, 2, null", std::nullopt},
  };
  for (const Case& c : cases) {
    const db::Value value = scalar(
        QStringLiteral("select norva_mat.pkg_conta_corrente_estoque.quantidade_convertida(%1) from dual")
            .arg(QLatin1String(c.arguments)));
    const std::optional<double> actual =
        isNull(value) ? std::nullopt : std::optional(std::get<double>(value));
    EXPECT_EQ(actual, c.expected) << c.arguments;
  }
}

// The factors read are kept too: a conversion row written afterwards, by this connection or
// by another one, must be seen by the next call.
TEST_F(StockFunctionsTest, ConvertedQuantitySeesConversionRowsWrittenAfterTheLastCall) {
  // Always converts 2 units of material 100, so the answer is twice the factor that the call
  // finds.
  const auto converted = [this](const char* unit) {
    return scalar(
        QStringLiteral(
            "select norva_mat.pkg_conta_corrente_estoque.quantidade_convertida(100, 2, '%1') from dual")
            .arg(QLatin1String(unit)));
  };
  ASSERT_EQ(converted("CX"), db::Value(24.0));
  ASSERT_EQ(converted("KG"), db::Value(2.0));

  // The CX factor goes from 12 to 6 through the default connection, so 2 × 6 = 12.
  run(
      QStringLiteral("update norva_mat.conversao_unidade set fator = 6 where codigo_material = 100 "
                     "and unidade_origem = 'CX'"));
  EXPECT_EQ(converted("CX"), db::Value(12.0)) << "a row this connection changed";

  // Committed through a separate handle. KG had no row before, so the factor changes from 1 to 0.5
  // and the answer from 2 to 1.
  raw(QStringLiteral("INSERT INTO \"NORVA_MAT.CONVERSAO_UNIDADE\" VALUES (100, 'KG', 0.5)"));
  EXPECT_EQ(converted("KG"), db::Value(1.0)) << "a row another connection committed";
  EXPECT_EQ(converted("CX"), db::Value(12.0));
}

// Codes above 2^53 have no double of their own (2^53 and 2^53 + 1 read as one), while the
// SQL beneath compares them as the integers they are. Each call of a pair below comes right
// after the other, so the second would find the first one's kept answer if the functions
// kept their answers by a double; and each must give what it gives with nothing kept.
TEST_F(StockFunctionsTest, CodesAboveTwoToThe53KeepAnswersOfTheirOwn) {
  // Each object with code 2^53 or 2^53 + 1 gets different data, so the two codes give different
  // answers. Material balances are 2 and 5, warehouse balances 4 and 6, material costs 1.5 and
  // 7.25, company costs 8.5 and 0.75, and conversions 2 × 10 = 20 and 2 × 3 = 6. Every row is
  // dated 45000, and the queries ask about 45001.
  raw(QStringLiteral(R"(
    INSERT INTO "NORVA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES
      (9007199254740992, 'Par'), (9007199254740993, 'Ímpar');
    INSERT INTO "NORVA_MAT.MATERIAL" (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO,
                                      UNIDADE_ESTOQUE, TIPO_MATERIAL) VALUES
      (9007199254740992, 'Par', 1, 1, 'UN', 'P'), (9007199254740993, 'Ímpar', 1, 1, 'UN', 'P');
    INSERT INTO "NORVA_MAT.ALMOXARIFADO" (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES
      (9007199254740992, 1, 'Par'), (9007199254740993, 1, 'Ímpar');
    INSERT INTO "NORVA_MAT.ESTOQUE" (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES
      (10, 9007199254740992), (10, 9007199254740993), (9007199254740992, 100), (9007199254740993, 100);
    INSERT INTO "NORVA_MAT.CONVERSAO_UNIDADE" VALUES (9007199254740992, 'CX', 10), (9007199254740993, 'CX', 3);
    INSERT INTO "NORVA_MAT.MOVIMENTO_ESTOQUE" (SEQUENCIAL_MOVIMENTO, CODIGO_EMPRESA, CODIGO_ALMOXARIFADO,
      CODIGO_MATERIAL, DATA_MOVIMENTO, TIPO_MOVIMENTO, ORIGEM, QUANTIDADE, SALDO_QUANTIDADE) VALUES
      (11, 1, 10, 9007199254740992, 45000, 'E', 'NE', 2, 2),
      (12, 1, 10, 9007199254740993, 45000, 'E', 'NE', 5, 5),
      (13, 1, 9007199254740992, 100, 45000, 'E', 'NE', 4, 4),
      (14, 1, 9007199254740993, 100, 45000, 'E', 'NE', 6, 6);
    INSERT INTO "NORVA_MAT.CUSTO_MEDIO_MATERIAL" (SEQUENCIAL_CUSTO, CODIGO_EMPRESA, CODIGO_MATERIAL, DATA,
      CUSTO_MEDIO) VALUES
      (11, 1, 9007199254740992, 45000, 1.5), (12, 1, 9007199254740993, 45000, 7.25),
      (13, 9007199254740992, 100, 45000, 8.5), (14, 9007199254740993, 100, 45000, 0.75);
  )"));
  struct Pair {
    const char* first;  // asked first: 2^53
    double firstAnswer;
    const char* second;  // asked right after: 2^53 + 1, written as a number or as a text
    double secondAnswer;
  };
  // Two of the second calls pass 2^53 + 1 as quoted text. The text must be read as that exact
  // integer, not rounded through a double.
  const Pair pairs[] = {
      {"norva_mat.estoque_atual_almoxarifado(9007199254740992, 10, 45001)", 2,
       "norva_mat.estoque_atual_almoxarifado(9007199254740993, 10, 45001)", 5},
      {"norva_mat.estoque_atual_almoxarifado(100, 9007199254740992, 45001)", 4,
       "norva_mat.estoque_atual_almoxarifado(100, '9007199254740993', 45001)", 6},
      {"norva_mat.custo_medio(9007199254740992, 45001, 1)", 1.5,
       "norva_mat.custo_medio(9007199254740993, 45001, 1)", 7.25},
      {"norva_mat.custo_medio(100, 45001, 9007199254740992)", 8.5,
       "norva_mat.custo_medio(100, 45001, 9007199254740993)", 0.75},
      {"norva_mat.pkg_conta_corrente_estoque.quantidade_convertida(9007199254740992, 2, 'CX')", 20,
       "norva_mat.pkg_conta_corrente_estoque.quantidade_convertida('9007199254740993', 2, 'CX')", 6},
  };
  // Every pair runs twice, first with speed rewrites on and then off, and must give the same
  // answers both times. Failures in the second pass are labelled "(nothing kept)".
  for (const bool speedRewrites : {true, false}) {
    connection().setSpeedRewrites(speedRewrites);
    for (const Pair& pair : pairs) {
      const QString select = QStringLiteral("select %1 from dual");
      EXPECT_EQ(scalar(select.arg(QLatin1String(pair.first))), db::Value(pair.firstAnswer))
          << pair.first << (speedRewrites ? "" : " (nothing kept)");
      EXPECT_EQ(scalar(select.arg(QLatin1String(pair.second))), db::Value(pair.secondAnswer))
          << pair.second << (speedRewrites ? "" : " (nothing kept)");
    }
  }
}

TEST_F(StockFunctionsTest, NonNumericArgumentIsAnInvalidNumber) {
  // A code argument that is not a number raises ORA-01722, rather than giving null or zero.
  EXPECT_EQ(
      errorOf(QStringLiteral("select norva_mat.estoque_atual_almoxarifado('abc', 10, 45000) from dual")),
      QStringLiteral("ORA-01722: invalid number"));
}

}  // namespace
}  // namespace server::testing
