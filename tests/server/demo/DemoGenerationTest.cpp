// Generating: the same seed gives the same database, and a failure leaves none of its rows.
#include "SharedDemo.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

using demotest::DemoDatabase;
using demotest::SharedDemo;
using demotest::SharedSql;
using demotest::SqlReader;

namespace {

TEST(DemoGeneration, SameSeedGivesTheSameDatabaseAndAnotherSeedAnotherOne) {
  const QByteArray shared = SharedSql().contentHash();

  DemoDatabase again;
  again.generate({});
  EXPECT_EQ(shared, SqlReader(again.path()).contentHash());

  DemoDatabase other;
  other.generate({7, 1});
  EXPECT_NE(shared, SqlReader(other.path()).contentHash());
}

// Beyond scale 1 the registry grows (scale 1 itself is pinned by the shared database's
// hash in the other tests): more items, depots, expense accounts and cost objects, every
// grown item bought and sold but for a few of the long tail's slowest sellers, the depots
// selling and the grown accounts billed.
TEST(DemoGeneration, ALargerScaleGrowsTheRegistryAndTradesWithAllOfIt) {
  DemoDatabase grown;
  grown.generate({20261216, 2});
  const SqlReader sql(grown.path());
  const SqlReader small(SharedDemo().path());
  const auto count = [](const SqlReader& reader, const char* table) {
    return reader.number(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table)));
  };
  for (const char* table : {"NORVA_MAT.MATERIAL", "NORVA_MAT.GRUPO", "NORVA_MAT.FORNECEDOR",
                            "NORVA_MAT.ALMOXARIFADO", "NORVA_GER.EMPENHO", "NORVA_GER.OBJETO_CUSTO"})
    EXPECT_GT(count(sql, table), count(small, table)) << table;

  const double grownItems = sql.number(
      QStringLiteral("SELECT count(*) FROM \"NORVA_MAT.MATERIAL\" WHERE CODIGO_MATERIAL >= 10001"));
  EXPECT_EQ(sql.number(QStringLiteral("SELECT count(DISTINCT CODIGO_MATERIAL) FROM \"NORVA_MAT.ITEM_ENTRADA\""
                                      " WHERE CODIGO_MATERIAL >= 10001")),
            grownItems);
  // The slowest sellers of the long tail are picked a couple of times in two years, and may
  // find their stock in another warehouse each time.
  EXPECT_GE(
      sql.number(QStringLiteral("SELECT count(DISTINCT CODIGO_MATERIAL) FROM \"NORVA_MAT.ITEM_NOTA_SAIDA\""
                                " WHERE CODIGO_MATERIAL >= 10001")),
      0.99 * grownItems);
  EXPECT_GT(sql.number(
                QStringLiteral("SELECT count(DISTINCT CODIGO_ALMOXARIFADO) FROM \"NORVA_MAT.ITEM_NOTA_SAIDA\""
                               " WHERE CODIGO_ALMOXARIFADO >= 101")),
            0);
  EXPECT_GT(sql.number(QStringLiteral("SELECT count(*) FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c JOIN"
                                      " \"NORVA_GER.OBJETO_CUSTO\" o USING (CODIGO_OBJETO_CUSTO)"
                                      " WHERE o.CODIGO_OBJETO_CUSTO >= 101")),
            0);
  // Every grown account of the charts hangs under an account of the same company.
  EXPECT_EQ(sql.number(QStringLiteral(
                "SELECT count(*) FROM \"NORVA_FIS.CONTA_CONTABIL\" c LEFT JOIN"
                " \"NORVA_FIS.CONTA_CONTABIL\" p ON p.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL_PAI"
                " AND p.CODIGO_EMPRESA = c.CODIGO_EMPRESA"
                " WHERE c.CODIGO_CONTA_CONTABIL_PAI IS NOT NULL AND p.CODIGO_CONTA_CONTABIL IS NULL")),
            0);
}

TEST(DemoGeneration, FillingTwiceFailsAndLeavesTheFirstRowsAlone) {
  const QByteArray before = SharedSql().contentHash();
  EXPECT_THROW(server::demo::GenerateDemoData(SharedDemo().path(), {}), std::runtime_error);
  EXPECT_EQ(before, SharedSql().contentHash());
}

TEST(DemoGeneration, RefusesAMissingFileAndAnInvalidScale) {
  DemoDatabase empty;
  const QString missing = empty.path() + QStringLiteral(".missing");
  EXPECT_THROW(server::demo::GenerateDemoData(missing, {}), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(missing));

  const QByteArray before = SqlReader(empty.path()).contentHash();
  EXPECT_THROW(server::demo::GenerateDemoData(empty.path(), {1, 0}), std::runtime_error);
  EXPECT_EQ(before, SqlReader(empty.path()).contentHash());
}

// CNPJ and CPF numbers carry the modulo-11 check digits documents are validated with.
TEST(DemoGeneration, RegistrationNumbersHaveValidCheckDigits) {
  const auto checkDigit = [](const QString& digits, int firstWeight, int wrapAt) {
    int sum = 0, weight = firstWeight;
    for (QChar c : digits) {
      sum += c.digitValue() * weight;
      weight = weight == 2 ? wrapAt : weight - 1;
    }
    return sum % 11 < 2 ? 0 : 11 - sum % 11;
  };
  const auto isValid = [&](QString number) {
    number.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (number.size() == 14)  // CNPJ: weights 5..2 then 9..2
      return checkDigit(number.left(12), 5, 9) == number[12].digitValue() &&
             checkDigit(number.left(13), 6, 9) == number[13].digitValue();
    if (number.size() == 11)  // CPF: weights 10..2 and 11..2
      return checkDigit(number.left(9), 10, 0) == number[9].digitValue() &&
             checkDigit(number.left(10), 11, 0) == number[10].digitValue();
    return false;
  };
  const auto numbers =
      SharedSql().rows(QStringLiteral("SELECT CNPJ FROM \"NORVA_FIS.EMPRESA\" UNION ALL SELECT CNPJ FROM "
                                      "\"NORVA_MAT.FORNECEDOR\" WHERE CNPJ IS NOT NULL"
                                      " UNION ALL SELECT CNPJ_CPF FROM \"NORVA_VEN.CLIENTE\""));
  ASSERT_FALSE(numbers.empty());
  for (const auto& row : numbers)
    EXPECT_TRUE(isValid(row.front().toString())) << row.front().toString().toStdString();
  // The head office and its branch share the company root.
  const auto group =
      SharedSql().rows(QStringLiteral("SELECT substr(CNPJ, 1, 10), substr(CNPJ, 12, 4) FROM "
                                      "\"NORVA_FIS.EMPRESA\" WHERE CODIGO_EMPRESA IN (1, 2)"
                                      " ORDER BY CODIGO_EMPRESA"));
  ASSERT_EQ(2u, group.size());
  EXPECT_EQ(group[0][0], group[1][0]);
  EXPECT_EQ(QStringLiteral("0001"), group[0][1].toString());
  EXPECT_EQ(QStringLiteral("0002"), group[1][1].toString());
}

TEST(DemoGeneration, ForeignKeysHold) {
  EXPECT_TRUE(SharedSql().rows(QStringLiteral("PRAGMA foreign_key_check")).empty());
}

}  // namespace
