// The financial records the generator leaves: settlements within their titles, net
// values, cost splits, and the bank movements behind payments and receipts.
#include "SharedDemo.h"

#include <gtest/gtest.h>

using demotest::SharedSql;

namespace {

TEST(DemoFinance, PaymentsNeverExceedTheirTitles) {
  const auto& sql = SharedSql();
  // Both payment tables count toward a title, limited by VALOR less ABATIMENTO. coalesce turns a
  // title without payments into 0, and the 0.005 margin absorbs cent rounding: VALOR 100 and
  // ABATIMENTO 10 allow payments up to 90.005.
  EXPECT_EQ(0, sql.number("SELECT count(*) FROM \"NORVA_FIN.TITULO_PAGAR\" t WHERE"
                          " coalesce((SELECT sum(VALOR) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" p"
                          "   WHERE p.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR), 0)"
                          " + coalesce((SELECT sum(VALOR) FROM \"NORVA_FIN.PAGAMENTO_FATURA\" p"
                          "   WHERE p.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR), 0)"
                          " > t.VALOR - t.ABATIMENTO + 0.005"));
  // UNION ALL keeps equal rows, so two receipts of 50 on one title add up to 100 rather than
  // merging into a single 50.
  EXPECT_EQ(
      0,
      sql.number(
          "SELECT count(*) FROM \"NORVA_FIN.TITULO_RECEBER\" t WHERE"
          " (SELECT coalesce(sum(VALOR), 0) FROM ("
          "   SELECT VALOR, SEQUENCIAL_TITULO_RECEBER FROM \"NORVA_FIN.RECEBIMENTO_TITULO\""
          "   UNION ALL SELECT VALOR, SEQUENCIAL_TITULO_RECEBER FROM \"NORVA_FIN.RECEBIMENTO_TITULO_CHEQUE\""
          "   UNION ALL SELECT VALOR, SEQUENCIAL_TITULO_RECEBER FROM \"NORVA_FIN.RECEBIMENTO_FATURA\") r"
          "   WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) > t.VALOR + 0.005"));
  // Rejected or pending titles are not paid; titles written off get nothing after the loss.
  EXPECT_EQ(
      0, sql.number("SELECT count(*) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" p JOIN \"NORVA_FIN.TITULO_PAGAR\" t"
                    " USING (SEQUENCIAL_TITULO_PAGAR) WHERE t.SITUACAO_APROVACAO <> 'A'"));
  // A title never written off has a null DATA_BAIXA_PERDA. The comparison is then null, so its
  // receipts are not counted.
  EXPECT_EQ(
      0,
      sql.number("SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r JOIN \"NORVA_FIN.TITULO_RECEBER\" t"
                 " USING (SEQUENCIAL_TITULO_RECEBER) WHERE r.DATA > t.DATA_BAIXA_PERDA"));
}

TEST(DemoFinance, NetValueIsTheAmountWithSurchargesLessDiscounts) {
  const auto& sql = SharedSql();
  for (const char* table :
       {"NORVA_FIN.PAGAMENTO_TITULO", "NORVA_FIN.PAGAMENTO_FATURA", "NORVA_FIN.RECEBIMENTO_TITULO",
        "NORVA_FIN.RECEBIMENTO_TITULO_CHEQUE", "NORVA_FIN.RECEBIMENTO_FATURA"}) {
    SCOPED_TRACE(table);
    // Each table must have rows, so the mismatch check below cannot pass on an empty table.
    EXPECT_GT(sql.number(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table))), 0);
    // coalesce treats a missing second surcharge or discount as 0. For example, VALOR 100,
    // ACRESCIMO1 2 and DESCONTO1 5, with nulls elsewhere, give 97. VALOR_LIQUIDO must match that
    // within half a cent and stay above zero.
    EXPECT_EQ(
        0, sql.number(QStringLiteral(
                          "SELECT count(*) FROM \"%1\" WHERE abs(VALOR + ACRESCIMO1 + coalesce(ACRESCIMO2, 0)"
                          " - DESCONTO1 - coalesce(DESCONTO2, 0) - VALOR_LIQUIDO) > 0.005"
                          " OR VALOR_LIQUIDO <= 0")
                          .arg(QLatin1String(table))));
  }
}

TEST(DemoFinance, CostSplitsAddUpToTheTitleValue) {
  const auto& sql = SharedSql();
  // The inner join leaves out titles without splits, so only titles that have splits must add up
  // to VALOR within half a cent.
  EXPECT_EQ(
      0, sql.number("SELECT count(*) FROM \"NORVA_FIN.TITULO_PAGAR\" t JOIN (SELECT SEQUENCIAL_TITULO_PAGAR,"
                    " sum(VALOR) AS total FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" GROUP BY 1) c"
                    " USING (SEQUENCIAL_TITULO_PAGAR) WHERE abs(c.total - t.VALOR) > 0.005"));
}

// A payment's or receipt's bank movement carries its net value, as a debit or a credit;
// a supplier invoice settled through the bank has one debit for all its titles.
TEST(DemoFinance, SettlementMovementsCarryTheNetValue) {
  struct Case {
    const char* what;
    const char* mismatches;
  };
  // Each query counts rows that break the rule, so every one must return 0. Invoice payments are
  // summed per ID_MOVIMENTO first, so several titles settled by one debit compare their total net
  // value with that single movement.
  const Case cases[] = {
      {"title payments",
       "SELECT count(*) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" p JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
       " USING (ID_MOVIMENTO) WHERE abs(m.VALOR - p.VALOR_LIQUIDO) > 0.005 OR m.CODIGO_ESPECIE_MOVIMENTO <> "
       "'DB'"
       " OR m.DATA <> p.DATA"},
      {"title receipts",
       "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
       " USING (ID_MOVIMENTO) WHERE abs(m.VALOR - r.VALOR_LIQUIDO) > 0.005 OR m.CODIGO_ESPECIE_MOVIMENTO <> "
       "'CR'"
       " OR m.DATA <> r.DATA"},
      {"invoice payments",
       "SELECT count(*) FROM (SELECT ID_MOVIMENTO, sum(VALOR_LIQUIDO) AS net FROM "
       "\"NORVA_FIN.PAGAMENTO_FATURA\""
       " WHERE ID_MOVIMENTO IS NOT NULL GROUP BY 1) p JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m USING "
       "(ID_MOVIMENTO)"
       " WHERE abs(m.VALOR - p.net) > 0.005 OR m.CODIGO_ESPECIE_MOVIMENTO <> 'DB'"},
      {"every title payment and receipt has its movement",
       "SELECT (SELECT count(*) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" WHERE ID_MOVIMENTO IS NULL)"
       " + (SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" WHERE ID_MOVIMENTO IS NULL)"},
      {"movements are positive", "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" WHERE VALOR <= 0"},
      {"counterparts pair a debit with a credit of the same value",
       "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" a JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" b"
       " ON b.ID_MOVIMENTO = a.ID_MOVIMENTO_CONTRAPARTIDA"
       " WHERE a.VALOR <> b.VALOR OR a.CODIGO_ESPECIE_MOVIMENTO = b.CODIGO_ESPECIE_MOVIMENTO"},
      {"post-dated cheques add up to their movement",
       "SELECT count(*) FROM (SELECT ID_MOVIMENTO, sum(VALOR) AS total FROM "
       "\"NORVA_FIN.MOVIMENTO_CHEQUE_PRE\""
       " GROUP BY 1) c JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m USING (ID_MOVIMENTO) WHERE abs(m.VALOR - "
       "c.total) > 0.005"},
  };
  const auto& sql = SharedSql();
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the label to any failure inside this iteration.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0, sql.number(QString::fromLatin1(c.mismatches)));
  }
}

// COMPLEMENTO holds amounts as typed under the Brazilian format, so to_number reads them
// with the session's ',' decimal separator.
TEST(DemoFinance, InstructionAmountsAreTypedWithDecimalComma) {
  const auto& sql = SharedSql();
  // The first GLOB needs a leading digit, then a comma followed by exactly two digits at the end.
  // The second GLOB rejects any character other than digits and commas. So '12,50' passes, while
  // '12.50' and '1,5' are counted as mismatches.
  EXPECT_EQ(
      0, sql.number("SELECT count(*) FROM \"NORVA_FIN.INSTRUCAO_TITULO\" i"
                    " JOIN \"NORVA_FIN.INSTRUCAO_COBRANCA\" c USING (CODIGO_INSTRUCAO_COBRANCA)"
                    " WHERE c.CAMPO_MODIFICACAO IN ('A', 'J')"
                    " AND (i.COMPLEMENTO NOT GLOB '[0-9]*,[0-9][0-9]' OR i.COMPLEMENTO GLOB '*[^0-9,]*')"));
  // At least one such value must exist, so the format check above cannot pass on an empty column.
  EXPECT_GT(
      sql.number("SELECT count(*) FROM \"NORVA_FIN.INSTRUCAO_TITULO\" WHERE COMPLEMENTO GLOB '*,[0-9][0-9]'"),
      0);
}

}  // namespace
