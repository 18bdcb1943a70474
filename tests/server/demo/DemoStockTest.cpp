// The stock the generator leaves: running balances, stock records, the documents behind
// the movements, and the moving average cost.
#include "SharedDemo.h"

#include <gtest/gtest.h>

#include <map>

using demotest::SharedSql;

namespace {

// Entries ('E') count as positive and every other movement type as negative, so a sum or a
// difference of these values gives the change in balance; for example, a non-entry movement of 5
// contributes -5.
const char* const kSignedQuantity = "CASE TIPO_MOVIMENTO WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END";

TEST(DemoStock, RunningBalanceFollowsEachMovementAndNeverGoesNegative) {
  const auto& sql = SharedSql();
  // No running balance may ever fall below zero.
  EXPECT_EQ(0, sql.number("SELECT count(*) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" WHERE SALDO_QUANTIDADE < 0"));
  // lag takes the previous balance of the same warehouse and material, ordered by date and then by
  // sequence, and defaults to 0, so a first movement's balance must equal its own signed quantity.
  // For example, a previous balance of 10 and an exit of 4 require a balance of 6. The 1e-9
  // tolerance absorbs floating-point rounding.
  const QString broken =
      QStringLiteral(
          "SELECT count(*) FROM (SELECT SALDO_QUANTIDADE AS balance, %1 AS quantity,"
          "  lag(SALDO_QUANTIDADE, 1, 0) OVER (PARTITION BY CODIGO_ALMOXARIFADO, CODIGO_MATERIAL"
          "    ORDER BY DATA_MOVIMENTO, SEQUENCIAL_MOVIMENTO) AS previous"
          "  FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\") WHERE abs(previous + quantity - balance) > 1e-9")
          .arg(kSignedQuantity);
  EXPECT_EQ(0, sql.number(broken));
  // Movements of one warehouse and material never run against the sequence order.
  EXPECT_EQ(
      0, sql.number(
             "SELECT count(*) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" a"
             " JOIN \"NORVA_MAT.MOVIMENTO_ESTOQUE\" b ON b.CODIGO_ALMOXARIFADO = a.CODIGO_ALMOXARIFADO"
             " AND b.CODIGO_MATERIAL = a.CODIGO_MATERIAL AND b.SEQUENCIAL_MOVIMENTO > a.SEQUENCIAL_MOVIMENTO"
             " AND b.DATA_MOVIMENTO < a.DATA_MOVIMENTO"));
}

TEST(DemoStock, StockRecordHoldsTheSumOfItsMovementsAndTheLastBalance) {
  const auto& sql = SharedSql();
  // Each stock record must match two values: the signed sum of all its movements, and the balance
  // of its latest movement by date and then sequence. Because coalesce turns a missing value into
  // 0, a record with no movements must hold quantity 0.
  const QString mismatches =
      QStringLiteral(
          "SELECT count(*) FROM \"NORVA_MAT.ESTOQUE\" e WHERE"
          " abs(e.QUANTIDADE - coalesce((SELECT sum(%1) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" m"
          "   WHERE m.CODIGO_ALMOXARIFADO = e.CODIGO_ALMOXARIFADO AND m.CODIGO_MATERIAL = "
          "e.CODIGO_MATERIAL), 0)) > 1e-9"
          " OR abs(e.QUANTIDADE - coalesce((SELECT SALDO_QUANTIDADE FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" m"
          "   WHERE m.CODIGO_ALMOXARIFADO = e.CODIGO_ALMOXARIFADO AND m.CODIGO_MATERIAL = e.CODIGO_MATERIAL"
          "   ORDER BY DATA_MOVIMENTO DESC, SEQUENCIAL_MOVIMENTO DESC LIMIT 1), 0)) > 1e-9")
          .arg(kSignedQuantity);
  EXPECT_EQ(0, sql.number(mismatches));
  // Every warehouse and material that moved has its stock record, in the right company.
  EXPECT_EQ(0, sql.number("SELECT count(*) FROM (SELECT DISTINCT CODIGO_ALMOXARIFADO, CODIGO_MATERIAL"
                          " FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" EXCEPT"
                          " SELECT CODIGO_ALMOXARIFADO, CODIGO_MATERIAL FROM \"NORVA_MAT.ESTOQUE\")"));
  // The movement's company must equal the company that owns its warehouse.
  EXPECT_EQ(0, sql.number("SELECT count(*) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" m"
                          " JOIN \"NORVA_MAT.ALMOXARIFADO\" a USING (CODIGO_ALMOXARIFADO)"
                          " WHERE a.CODIGO_EMPRESA <> m.CODIGO_EMPRESA"));
}

// Each document line that moves goods has exactly one movement of the matching kind, on
// the document's date, for the stock quantity; documents that move nothing have none.
TEST(DemoStock, DocumentsMoveTheStock) {
  // what labels the trace. fromDocuments must return the same five columns as the movement query
  // below: company, warehouse, material, date and quantity in stock units. origin is the ORIGEM
  // code those movements carry.
  struct Case {
    const char* what;
    const char* fromDocuments;
    const char* origin;
  };
  // Quantities are multiplied by the conversion factor when the item's unit has one, and by 1
  // otherwise. Purchases count only closed ('F') notes for materials that are neither
  // direct-application nor of type 'S'. Exits exclude cancelled notes, operation 'D' and
  // non-positive quantities; returns are exactly the operation 'D' lines.
  const Case cases[] = {
      {"closed purchases enter their stocked items",
       "SELECT n.CODIGO_EMPRESA, n.CODIGO_ALMOXARIFADO, i.CODIGO_MATERIAL, n.DATA_ENTRADA,"
       " i.QUANTIDADE * coalesce(c.FATOR, 1)"
       " FROM \"NORVA_MAT.NOTA_ENTRADA\" n JOIN \"NORVA_MAT.ITEM_ENTRADA\" i USING (SEQUENCIAL_NOTA_ENTRADA)"
       " JOIN \"NORVA_MAT.MATERIAL\" m ON m.CODIGO_MATERIAL = i.CODIGO_MATERIAL"
       " LEFT JOIN \"NORVA_MAT.CONVERSAO_UNIDADE\" c ON c.CODIGO_MATERIAL = i.CODIGO_MATERIAL"
       "   AND c.UNIDADE_ORIGEM = i.UNIDADE_ENTRADA"
       " WHERE n.SITUACAO = 'F' AND m.APLICACAO_DIRETA = 0 AND m.TIPO_MATERIAL <> 'S'",
       "NE"},
      {"sales, shipments and bonuses take their items out",
       "SELECT n.CODIGO_EMPRESA, i.CODIGO_ALMOXARIFADO, i.CODIGO_MATERIAL, n.DATA_EMISSAO,"
       " i.QUANTIDADE * coalesce(c.FATOR, 1)"
       " FROM \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_MAT.ITEM_NOTA_SAIDA\" i USING (SEQUENCIAL_NOTA_SAIDA)"
       " JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" k USING (SEQUENCIAL_CATEGORIA_PEDIDO)"
       " JOIN \"NORVA_VEN.PRODUTO\" p USING (SEQUENCIAL_PRODUTO)"
       " LEFT JOIN \"NORVA_MAT.CONVERSAO_UNIDADE\" c ON c.CODIGO_MATERIAL = p.CODIGO_MATERIAL"
       "   AND c.UNIDADE_ORIGEM = p.CODIGO_UNIDADE_MEDIDA"
       " WHERE n.SITUACAO <> 'C' AND k.OPERACAO <> 'D' AND i.QUANTIDADE > 0",
       "NS"},
      {"returns not cancelled bring their items back",
       "SELECT n.CODIGO_EMPRESA, i.CODIGO_ALMOXARIFADO, i.CODIGO_MATERIAL, n.DATA_EMISSAO,"
       " i.QUANTIDADE * coalesce(c.FATOR, 1)"
       " FROM \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_MAT.ITEM_NOTA_SAIDA\" i USING (SEQUENCIAL_NOTA_SAIDA)"
       " JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" k USING (SEQUENCIAL_CATEGORIA_PEDIDO)"
       " JOIN \"NORVA_VEN.PRODUTO\" p USING (SEQUENCIAL_PRODUTO)"
       " LEFT JOIN \"NORVA_MAT.CONVERSAO_UNIDADE\" c ON c.CODIGO_MATERIAL = p.CODIGO_MATERIAL"
       "   AND c.UNIDADE_ORIGEM = p.CODIGO_UNIDADE_MEDIDA"
       " WHERE n.SITUACAO <> 'C' AND k.OPERACAO = 'D'",
       "DV"},
  };
  const auto& sql = SharedSql();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The origin is inserted from the fixed case table, never from data.
    const QString movements =
        QStringLiteral(
            "SELECT CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_MOVIMENTO,"
            " QUANTIDADE FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" WHERE ORIGEM = '%1'")
            .arg(QLatin1String(c.origin));
    const QString documents = QString::fromLatin1(c.fromDocuments);
    // Without this check, an empty document query would make both comparisons below pass
    // vacuously.
    EXPECT_GT(sql.number(QStringLiteral("SELECT count(*) FROM (%1)").arg(documents)), 0);
    // Both sides as multisets: the same rows the same number of times.
    const QString compare = QStringLiteral(
        "SELECT count(*) FROM (SELECT *, count(*) FROM (%1) GROUP BY 1, 2, 3, 4, 5 EXCEPT"
        " SELECT *, count(*) FROM (%2) GROUP BY 1, 2, 3, 4, 5)");
    // EXCEPT in both directions over rows paired with their counts catches duplicates as well as
    // missing rows. For example, a document line listed twice against a single movement gives
    // (row, 2) on one side and (row, 1) on the other, so the comparison fails.
    EXPECT_EQ(0, sql.number(compare.arg(documents, movements)));
    EXPECT_EQ(0, sql.number(compare.arg(movements, documents)));
  }
}

// Purchases never bring direct-application materials or services into the stock. The one
// direct-application balance is what a count found before the material's registration changed.
TEST(DemoStock, DirectApplicationMaterialsAndServicesAreNeverStocked) {
  const auto& sql = SharedSql();
  // Materials of type 'S' never get a stock record.
  EXPECT_EQ(0, sql.number("SELECT count(*) FROM \"NORVA_MAT.ESTOQUE\" e JOIN \"NORVA_MAT.MATERIAL\" m"
                          " USING (CODIGO_MATERIAL) WHERE m.TIPO_MATERIAL = 'S'"));
  // A direct-application material may move only through an adjustment ('AJ').
  EXPECT_EQ(0,
            sql.number("SELECT count(*) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" s JOIN \"NORVA_MAT.MATERIAL\" m"
                       " USING (CODIGO_MATERIAL) WHERE m.APLICACAO_DIRETA = 1 AND s.ORIGEM <> 'AJ'"));
  // Exactly one stock record belongs to a direct-application material.
  EXPECT_EQ(1, sql.number("SELECT count(*) FROM \"NORVA_MAT.ESTOQUE\" e JOIN \"NORVA_MAT.MATERIAL\" m"
                          " USING (CODIGO_MATERIAL) WHERE m.APLICACAO_DIRETA = 1"));
  // Purchases of direct-application materials do exist, so the exclusion in the purchase case is
  // actually exercised.
  EXPECT_GT(sql.number("SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" i JOIN \"NORVA_MAT.MATERIAL\" m"
                       " USING (CODIGO_MATERIAL) WHERE m.APLICACAO_DIRETA = 1"),
            0);
}

// Replays the movements in the order they were made: every purchase entry moves the
// company's average to (balance x average + quantity x cost) / (balance + quantity), and
// nothing else writes an average.
TEST(DemoStock, AverageCostFollowsPurchases) {
  const auto& sql = SharedSql();
  // Columns by index: 0 company, 1 material, 2 date, 3 origin, 4 quantity, 5 unit value, 6 type.
  // Ordering by sequence replays the movements as they were written.
  const auto movements =
      sql.rows(QStringLiteral("SELECT CODIGO_EMPRESA, CODIGO_MATERIAL, DATA_MOVIMENTO, ORIGEM, QUANTIDADE, "
                              "VALOR_UNITARIO, TIPO_MOVIMENTO"
                              " FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" ORDER BY SEQUENCIAL_MOVIMENTO"));
  // Cost rows are consumed in sequence order, one for each purchase entry met during the replay.
  const auto costs = sql.rows(QStringLiteral(
      "SELECT CODIGO_EMPRESA, CODIGO_MATERIAL, DATA, CUSTO_MEDIO FROM \"NORVA_MAT.CUSTO_MEDIO_MATERIAL\""
      " ORDER BY SEQUENCIAL_CUSTO"));
  // Both maps are keyed by company and material, so held sums across all of a company's
  // warehouses. operator[] starts an unseen key at 0.
  std::map<std::pair<qlonglong, qlonglong>, double> held, average;
  std::size_t nextCost = 0;
  for (const auto& m : movements) {
    const auto key = std::make_pair(m[0].toLongLong(), m[1].toLongLong());
    const double quantity = m[4].toDouble();
    if (m[3].toString() == QLatin1String("NE")) {
      // Stops the test before indexing past the end of the cost rows.
      ASSERT_LT(nextCost, costs.size()) << "a purchase entry without its average cost";
      const auto& cost = costs[nextCost++];
      ASSERT_EQ(key, std::make_pair(cost[0].toLongLong(), cost[1].toLongLong()));
      ASSERT_EQ(m[2].toDouble(), cost[2].toDouble());
      // For example, 10 held at an average of 2 plus a purchase of 5 at 4 gives (20 + 20) / 15 ≈
      // 2.6667. On a first purchase, held and average are 0, so the expected average is the
      // purchase cost itself.
      const double expected =
          (held[key] * average[key] + quantity * m[5].toDouble()) / (held[key] + quantity);
      ASSERT_NEAR(expected, cost[3].toDouble(), 1e-3)
          << "material " << key.second << " company " << key.first;
      // Carrying the stored average forward, not the computed one, keeps rounding in earlier rows
      // from piling up.
      average[key] = cost[3].toDouble();
    } else {
      // Other movements are valued at the company's current average.
      ASSERT_NEAR(average[key], m[5].toDouble(), 1e-9);
    }
    // The balance is updated only after the checks, so the formula above uses the quantity held
    // before this movement.
    held[key] += m[6].toString() == QLatin1String("E") ? quantity : -quantity;
  }
  // Every cost row must have been matched to a purchase entry.
  EXPECT_EQ(costs.size(), nextCost) << "averages written without a purchase";
}

}  // namespace
