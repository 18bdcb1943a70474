// The income statement of the head office (company 1) over 2026, with the base date
// 15/12/2026, meets every case its statements tell apart. Each case is a small query of its
// own over the demo data, written against the tables, not taken from the statements.
#include "SharedDemo.h"

#include <gtest/gtest.h>

using demotest::SharedSql;

namespace {

// The run as a user sets it, and the rows of that run most cases look at: the company's
// invoice lines and purchase items of the period, the opening and closing balance of each
// stock record of its active warehouses, its payable titles with a payment in the period up
// to the base date, and its bank movements over the same days. Dates are day numbers since
// 1899-12-30.
const char* const kRun =
    "WITH run(company, first, last, base) AS (SELECT 1,"
    "  julianday('2026-01-01') - julianday('1899-12-30'), julianday('2026-12-31') - julianday('1899-12-30'),"
    "  julianday('2026-12-15') - julianday('1899-12-30')),"
    " invoiced AS (SELECT n.SITUACAO AS situation, c.OPERACAO AS operation, c.NOTA_COMPLEMENTO AS complement,"
    "  m.CODIGO_GRUPO AS grp, m.CODIGO_MATERIAL AS material, i.QUANTIDADE AS quantity, i.VALOR_PRODUTO AS "
    "value"
    "  FROM run, \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" c USING "
    "(SEQUENCIAL_CATEGORIA_PEDIDO)"
    "  JOIN \"NORVA_MAT.ITEM_NOTA_SAIDA\" i USING (SEQUENCIAL_NOTA_SAIDA)"
    "  JOIN \"NORVA_MAT.MATERIAL\" m ON m.CODIGO_MATERIAL = i.CODIGO_MATERIAL"
    "  WHERE n.CODIGO_EMPRESA = run.company AND n.DATA_EMISSAO >= run.first AND n.DATA_EMISSAO < run.last + "
    "1),"
    " purchased AS (SELECT n.SITUACAO AS situation, n.SEQUENCIAL_CATEGORIA_ENTRADA AS category,"
    "  m.CODIGO_GRUPO AS grp, i.UNIDADE_ENTRADA AS unit, m.UNIDADE_ESTOQUE AS stockUnit"
    "  FROM run, \"NORVA_MAT.NOTA_ENTRADA\" n JOIN \"NORVA_MAT.ITEM_ENTRADA\" i USING "
    "(SEQUENCIAL_NOTA_ENTRADA)"
    "  JOIN \"NORVA_MAT.MATERIAL\" m ON m.CODIGO_MATERIAL = i.CODIGO_MATERIAL"
    "  WHERE n.CODIGO_EMPRESA = run.company AND n.DATA_ENTRADA >= run.first AND n.DATA_ENTRADA < run.last + "
    "1),"
    " balance AS (SELECT m.CODIGO_GRUPO AS grp, m.APLICACAO_DIRETA AS direct, e.QUANTIDADE AS current,"
    "  coalesce((SELECT s.SALDO_QUANTIDADE FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" s"
    "   WHERE s.CODIGO_ALMOXARIFADO = e.CODIGO_ALMOXARIFADO AND s.CODIGO_MATERIAL = e.CODIGO_MATERIAL"
    "   AND s.DATA_MOVIMENTO < run.first ORDER BY s.DATA_MOVIMENTO DESC, s.SEQUENCIAL_MOVIMENTO DESC LIMIT "
    "1),"
    "   0) AS opening,"
    "  coalesce((SELECT s.SALDO_QUANTIDADE FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" s"
    "   WHERE s.CODIGO_ALMOXARIFADO = e.CODIGO_ALMOXARIFADO AND s.CODIGO_MATERIAL = e.CODIGO_MATERIAL"
    "   AND s.DATA_MOVIMENTO < run.last + 1 ORDER BY s.DATA_MOVIMENTO DESC, s.SEQUENCIAL_MOVIMENTO DESC "
    "LIMIT 1),"
    "   0) AS closing"
    "  FROM run, \"NORVA_MAT.ESTOQUE\" e JOIN \"NORVA_MAT.ALMOXARIFADO\" a USING (CODIGO_ALMOXARIFADO)"
    "  JOIN \"NORVA_MAT.MATERIAL\" m USING (CODIGO_MATERIAL)"
    "  WHERE a.CODIGO_EMPRESA = run.company AND a.ATIVO = 1),"
    " paid AS (SELECT t.* FROM run, \"NORVA_FIN.TITULO_PAGAR\" t WHERE t.CODIGO_EMPRESA = run.company"
    "  AND EXISTS (SELECT 1 FROM \"NORVA_FIN.PAGAMENTO_TITULO\" g"
    "   WHERE g.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR AND g.DATA BETWEEN run.first AND "
    "run.base)),"
    " movement AS (SELECT m.* FROM run, \"NORVA_FIN.MOVIMENTO_BANCARIO\" m WHERE m.CODIGO_EMPRESA = "
    "run.company"
    "  AND m.DATA BETWEEN run.first AND run.base) ";

// One coverage case: a label and a SELECT that is appended to kRun's WITH clause, so it can name
// run, invoiced, purchased, balance, paid and movement as tables. The query must yield one number.
// Several queries yield a comparison such as count(DISTINCT b.TIPO) = 4, which SQLite returns as 1
// or 0, so the same greater-than-zero check reads it as true or false. Forms like min(sum(x > 0),
// sum(y > 0)) demand both kinds at once: sums of 3 and 0 give 0, and the case fails.
struct Case {
  // Streamed into the failure message, so a failing case names the situation the demo data lacks
  // rather than only its query.
  const char* what;
  // It begins with SELECT and carries no WITH of its own, because kRun already opens the WITH
  // clause and ends with a space after its last common table expression.
  const char* count;  // after kRun; must be > 0
};

// Checks the cases in the half-open range [begin, end). EXPECT_GT does not abort the test, so
// every missing case of a group is reported in one run rather than only the first. An empty range
// checks nothing and passes.
void expectAll(const Case* begin, const Case* end) {
  // All cases read the shared database that the generation tests hash. The case queries are plain
  // SELECTs, so running them leaves those rows as they were.
  const auto& sql = SharedSql();
  // Each query is sent as kRun plus the case text. SQLite evaluates the common table expressions
  // again for every case, so a group's run time grows with its number of cases. kRun is ASCII, so
  // QLatin1String keeps its text unchanged.
  for (const Case* c = begin; c != end; ++c)
    EXPECT_GT(sql.number(QLatin1String(kRun) + QString::fromUtf8(c->count)), 0) << c->what;
}

// Cases on stock, sales lines and purchases, with codes read as the labels use them. Operation 'V'
// is a sale, 'D' a return, 'B' a bonus shipment and 'R' a shipment. Invoice situation 'N' is
// normal, 'C' cancelled and 'R' fully returned. Purchase situation 'F' is closed and 'A' open. The
// stock cases filter on direct = 0, and the last case covers direct-application materials on their
// own. The return-only group must have no nonzero opening or closing balance. A NOT IN over a
// subquery that yields a NULL grp matches nothing, so such a row would make those cases fail.
const Case kGrossProfit[] = {
    {"a group with stock that moved",
     "SELECT count(*) FROM balance b WHERE b.opening <> b.closing AND b.direct = 0"
     " AND b.grp IN (SELECT grp FROM invoiced) AND b.grp IN (SELECT grp FROM purchased WHERE situation = "
     "'F')"},
    {"a group with stock and neither purchase nor invoice",
     "SELECT count(*) FROM balance b WHERE b.opening > 0 AND b.closing > 0 AND b.direct = 0"
     " AND b.grp NOT IN (SELECT grp FROM invoiced) AND b.grp NOT IN (SELECT grp FROM purchased)"},
    {"a group whose only activity is a return",
     "SELECT count(*) FROM \"NORVA_MAT.GRUPO\" g WHERE"
     " g.CODIGO_GRUPO IN (SELECT grp FROM invoiced WHERE operation = 'D' AND quantity > 0)"
     " AND g.CODIGO_GRUPO NOT IN (SELECT grp FROM invoiced WHERE operation <> 'D')"
     " AND g.CODIGO_GRUPO NOT IN (SELECT grp FROM purchased)"
     " AND g.CODIGO_GRUPO NOT IN (SELECT grp FROM balance WHERE opening <> 0 OR closing <> 0)"},
    {"an inactive group with activity",
     "SELECT count(*) FROM \"NORVA_MAT.GRUPO\" g WHERE g.ATIVO = 0"
     " AND g.CODIGO_GRUPO IN (SELECT grp FROM invoiced)"},
    {"returns", "SELECT count(*) FROM invoiced WHERE operation = 'D'"},
    {"bonus shipments", "SELECT count(*) FROM invoiced WHERE operation = 'B' AND situation = 'N'"},
    {"a cancelled bonus shipment", "SELECT count(*) FROM invoiced WHERE operation = 'B' AND situation = 'C'"},
    {"a cancelled return", "SELECT count(*) FROM invoiced WHERE operation = 'D' AND situation = 'C'"},
    {"cancelled and fully returned sales",
     "SELECT count(DISTINCT situation) = 2 FROM invoiced WHERE operation = 'V' AND situation IN ('C', 'R')"},
    {"shipments", "SELECT count(*) FROM invoiced WHERE operation = 'R' AND situation = 'N'"},
    {"a complement line with zero quantity",
     "SELECT count(*) FROM invoiced WHERE complement = 1 AND quantity = 0 AND situation = 'N'"},
    {"a sale line without value",
     "SELECT count(*) FROM invoiced WHERE operation IN ('V', 'R') AND situation = 'N' AND quantity > 0"
     " AND value IS NULL"},
    {"a material with two product rows, invoiced",
     "SELECT count(*) FROM invoiced WHERE material IN"
     " (SELECT CODIGO_MATERIAL FROM \"NORVA_VEN.PRODUTO\" GROUP BY 1 HAVING count(*) > 1)"},
    {"closed purchases of three categories or more",
     "SELECT count(DISTINCT category) >= 3 FROM purchased WHERE situation = 'F'"},
    {"an open purchase", "SELECT count(*) FROM purchased WHERE situation = 'A'"},
    {"purchases in a unit that needs conversion",
     "SELECT count(*) FROM purchased WHERE situation = 'F' AND unit <> stockUnit"},
    {"a direct-application material with a balance",
     "SELECT count(*) FROM balance WHERE direct = 1 AND opening > 0 AND closing > 0"},
};

// Receipts count when dated in the period and not after the base date.
const Case kReceipts[] = {
    {"title receipts with surcharges and with discounts",
     "SELECT min(sum(r.ACRESCIMO1 > 0), sum(r.DESCONTO1 > 0)) FROM run, \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " WHERE t.CODIGO_EMPRESA = run.company AND r.DATA BETWEEN run.first AND run.base"},
    {"cheque receipts",
     "SELECT count(*) FROM run, \"NORVA_FIN.RECEBIMENTO_TITULO_CHEQUE\" r"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " WHERE t.CODIGO_EMPRESA = run.company AND r.DATA BETWEEN run.first AND run.base"},
    {"invoice receipts of each settlement type",
     "SELECT count(DISTINCT b.TIPO) = 4 FROM run, \"NORVA_FIN.RECEBIMENTO_FATURA\" r"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " JOIN \"NORVA_FIN.TIPO_BAIXA\" b ON b.CODIGO_TIPO_BAIXA = r.CODIGO_TIPO_BAIXA"
     " WHERE t.CODIGO_EMPRESA = run.company AND r.DATA BETWEEN run.first AND run.base"},
    {"receipts of titles of cancelled or returned invoices",
     "SELECT count(*) FROM run, \"NORVA_FIN.RECEBIMENTO_FATURA\" r"
     " JOIN \"NORVA_FIN.RELACIONAMENTO_TITULO_RECEBER\" l USING (SEQUENCIAL_TITULO_RECEBER)"
     " JOIN \"NORVA_MAT.NOTA_SAIDA\" n USING (SEQUENCIAL_NOTA_SAIDA)"
     " WHERE n.CODIGO_EMPRESA = run.company AND n.SITUACAO IN ('C', 'R') AND r.DATA BETWEEN run.first AND "
     "run.base"},
    {"a full abatement not taken as a receipt discount",
     "SELECT count(*) FROM run, \"NORVA_FIN.INSTRUCAO_TITULO\" i"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " JOIN \"NORVA_FIN.PARAMETROS\" k ON k.CODIGO_EMPRESA = t.CODIGO_EMPRESA"
     " WHERE t.CODIGO_EMPRESA = run.company AND i.DATA <= run.base"
     " AND i.CODIGO_INSTRUCAO_COBRANCA IN (k.INSTRUCAO_INTEGRAL_DEPOSITO, k.CODIGO_INSTRUCAO_INTEGRAL)"
     " AND t.CODIGO_TIPO_BAIXA IS NOT NULL AND t.DATA_BAIXA_PERDA IS NULL"
     " AND EXISTS (SELECT 1 FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     "  WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER AND r.DATA BETWEEN run.first AND "
     "run.base)"
     " AND NOT EXISTS (SELECT 1 FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     "  WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER"
     "  AND round(coalesce(r.DESCONTO1, 0) + coalesce(r.DESCONTO2, 0), 2) = replace(i.COMPLEMENTO, ',', '.') "
     "+ 0)"},
    {"a full abatement already taken as a receipt discount",
     "SELECT count(*) FROM run, \"NORVA_FIN.INSTRUCAO_TITULO\" i"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " JOIN \"NORVA_FIN.RECEBIMENTO_TITULO\" r USING (SEQUENCIAL_TITULO_RECEBER)"
     " WHERE t.CODIGO_EMPRESA = run.company AND i.CODIGO_INSTRUCAO_COBRANCA IN (1, 2) AND i.DATA <= run.base"
     " AND r.DATA BETWEEN run.first AND run.base"
     " AND round(coalesce(r.DESCONTO1, 0) + coalesce(r.DESCONTO2, 0), 2) = replace(i.COMPLEMENTO, ',', '.') "
     "+ 0"},
    {"a partial abatement on a title received twice",
     "SELECT count(*) FROM run, \"NORVA_FIN.INSTRUCAO_TITULO\" i"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " WHERE t.CODIGO_EMPRESA = run.company AND i.CODIGO_INSTRUCAO_COBRANCA = 3 AND i.DATA <= run.base"
     " AND t.CODIGO_TIPO_BAIXA IS NOT NULL AND (SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     "  WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER"
     "  AND r.DATA BETWEEN run.first AND run.base) = 2"},
};

// Payments count when dated in the period and not after the base date.
const Case kPayments[] = {
    {"payments of purchase titles with surcharges and with discounts",
     "SELECT min(sum(g.ACRESCIMO1 > 0), sum(g.DESCONTO1 > 0)) FROM run, \"NORVA_FIN.PAGAMENTO_TITULO\" g"
     " JOIN \"NORVA_FIN.TITULO_PAGAR\" t USING (SEQUENCIAL_TITULO_PAGAR)"
     " WHERE t.CODIGO_EMPRESA = run.company AND t.ORIGEM = 'M' AND t.SITUACAO_APROVACAO = 'A'"
     " AND g.DATA BETWEEN run.first AND run.base"},
    {"invoice payments of each settlement type",
     "SELECT count(DISTINCT b.TIPO) = 4 FROM run, \"NORVA_FIN.PAGAMENTO_FATURA\" g"
     " JOIN \"NORVA_FIN.TITULO_PAGAR\" t USING (SEQUENCIAL_TITULO_PAGAR)"
     " JOIN \"NORVA_FIN.TIPO_BAIXA\" b ON b.CODIGO_TIPO_BAIXA = g.CODIGO_TIPO_BAIXA"
     " WHERE t.CODIGO_EMPRESA = run.company AND g.DATA BETWEEN run.first AND run.base"},
    {"abated purchase titles with a bank slip fee, issued in the period",
     "SELECT count(*) FROM run, \"NORVA_FIN.TITULO_PAGAR\" t WHERE t.CODIGO_EMPRESA = run.company"
     " AND t.ORIGEM = 'M' AND t.SITUACAO_APROVACAO = 'A' AND t.ABATIMENTO > 0 AND t.TAXA_BOLETO > 0"
     " AND t.DATA_EMISSAO BETWEEN run.first AND run.base"},
};

// Cases on paid titles, their splits in CUSTO_TITULO_PAGAR and the bank movements. paid holds only
// titles with a payment dated from run.first up to run.base. In the own-movement case, ORIGEM ||
// CODIGO_ESPECIE_MOVIMENTO gives keys such as 'BDB' or 'CCR'. Counting four distinct keys needs
// both origins, 'B' and 'C', with both debit and credit. Such a movement must have no counterpart
// and no title payment or receipt behind it. The head-company-only account case names companies 1
// and 2 directly rather than run.company.
const Case kExpenses[] = {
    {"paid titles split over several cost objects",
     "SELECT count(*) FROM paid t WHERE (SELECT count(DISTINCT c.CODIGO_OBJETO_CUSTO)"
     " FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c WHERE c.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR) "
     "> 1"},
    {"paid titles without a split",
     "SELECT count(*) FROM paid t WHERE NOT EXISTS (SELECT 1 FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c"
     " WHERE c.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR)"},
    {"paid titles with a split without cost object",
     "SELECT count(*) FROM paid t WHERE EXISTS (SELECT 1 FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c"
     " WHERE c.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR AND c.CODIGO_OBJETO_CUSTO IS NULL)"},
    {"paid titles split to an account missing from the expense accounts",
     "SELECT count(*) FROM paid t WHERE EXISTS (SELECT 1 FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c"
     " WHERE c.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR"
     " AND c.CODIGO_EMPENHO NOT IN (SELECT CODIGO_EMPENHO FROM \"NORVA_GER.EMPENHO\"))"},
    {"paid titles split to an account only the head company keeps",
     "SELECT count(*) FROM paid t WHERE EXISTS (SELECT 1 FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c"
     " JOIN \"NORVA_FIS.CONTA_CONTABIL\" a ON a.CONTA = c.CODIGO_EMPENHO AND a.CODIGO_EMPRESA = 1"
     " WHERE c.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR AND NOT EXISTS (SELECT 1"
     " FROM \"NORVA_FIS.CONTA_CONTABIL\" b WHERE b.CODIGO_EMPRESA = 2 AND b.CONTA = a.CONTA))"},
    {"a paid title converted before the base date",
     "SELECT count(*) FROM run, paid t WHERE t.SEQUENCIAL_TITULO_PAGAR IN (SELECT i.SEQUENCIAL_TITULO_PAGAR"
     " FROM \"NORVA_FIN.ITEM_CONVERSAO_PAGAR\" i JOIN \"NORVA_FIN.CONVERSAO_TITULO_PAGAR\" c"
     " USING (SEQUENCIAL_CONVERSAO) WHERE c.DATA <= run.base)"},
    {"a received title numbered as a payable converted before the base date",
     "SELECT count(*) FROM run, \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " WHERE t.CODIGO_EMPRESA = run.company AND t.ORIGEM <> 'F' AND r.DATA BETWEEN run.first AND run.base"
     " AND t.SEQUENCIAL_TITULO_RECEBER IN (SELECT i.SEQUENCIAL_TITULO_PAGAR"
     " FROM \"NORVA_FIN.ITEM_CONVERSAO_PAGAR\" i JOIN \"NORVA_FIN.CONVERSAO_TITULO_PAGAR\" c"
     " USING (SEQUENCIAL_CONVERSAO) WHERE c.DATA <= run.base)"},
    {"bank and cash debits and credits of their own, with an expense account",
     "SELECT count(DISTINCT m.ORIGEM || m.CODIGO_ESPECIE_MOVIMENTO) = 4 FROM movement m WHERE"
     " m.ORIGEM IN ('B', 'C') AND m.CODIGO_EMPENHO IS NOT NULL AND m.ID_MOVIMENTO_CONTRAPARTIDA IS NULL"
     " AND m.ID_MOVIMENTO NOT IN (SELECT ID_MOVIMENTO FROM \"NORVA_FIN.PAGAMENTO_TITULO\""
     "  WHERE ID_MOVIMENTO IS NOT NULL UNION SELECT ID_MOVIMENTO FROM \"NORVA_FIN.RECEBIMENTO_TITULO\""
     "  WHERE ID_MOVIMENTO IS NOT NULL)"},
    {"a bank debit of a title payment",
     "SELECT count(*) FROM movement m WHERE m.ORIGEM = 'B' AND m.CODIGO_ESPECIE_MOVIMENTO = 'DB'"
     " AND m.ID_MOVIMENTO IN (SELECT ID_MOVIMENTO FROM \"NORVA_FIN.PAGAMENTO_TITULO\")"},
    {"a bank credit of a title receipt",
     "SELECT count(*) FROM movement m WHERE m.ORIGEM = 'B' AND m.CODIGO_ESPECIE_MOVIMENTO = 'CR'"
     " AND m.ID_MOVIMENTO IN (SELECT ID_MOVIMENTO FROM \"NORVA_FIN.RECEBIMENTO_TITULO\")"},
    {"a bank debit paid by post-dated cheques",
     "SELECT count(*) FROM movement m WHERE m.ORIGEM = 'B'"
     " AND m.ID_MOVIMENTO IN (SELECT ID_MOVIMENTO FROM \"NORVA_FIN.MOVIMENTO_CHEQUE_PRE\")"},
    {"bank movements of a payment reversal",
     "SELECT count(*) FROM movement m WHERE m.ORIGEM = 'B' AND m.ID_MOVIMENTO IN (SELECT "
     "ID_MOVIMENTO_ESTORNADO"
     " FROM \"NORVA_FIN.ESTORNO_PAGAMENTO\" UNION SELECT ID_MOVIMENTO_GERADO FROM "
     "\"NORVA_FIN.ESTORNO_PAGAMENTO\")"},
    {"an undefined bank credit",
     "SELECT count(*) FROM movement m WHERE m.ID_MOVIMENTO IN (SELECT ID_MOVIMENTO FROM "
     "\"NORVA_FIN.CREDITO_INDEFINIDO\")"},
    {"receipts of titles typed with an expense account",
     "SELECT count(*) FROM run, \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " WHERE t.CODIGO_EMPRESA = run.company AND t.ORIGEM = 'M' AND t.CODIGO_EMPENHO IS NOT NULL"
     " AND r.DATA BETWEEN run.first AND run.base"},
};

// Moments that fall on either side of a cut-off: a time of day on the last day of a month
// of the period (past a period that ends that day at 00:00) and on the base date (past the
// base date itself), and a payment after the base date within the period.
const Case kCutOffs[] = {
    {"a payment at a time of day on the last day of a month",
     "SELECT count(*) FROM run, \"NORVA_FIN.PAGAMENTO_TITULO\" g JOIN \"NORVA_FIN.TITULO_PAGAR\" t"
     " USING (SEQUENCIAL_TITULO_PAGAR) WHERE t.CODIGO_EMPRESA = run.company AND t.ORIGEM = 'M'"
     " AND g.DATA BETWEEN run.first AND run.base AND g.DATA > CAST(g.DATA AS INTEGER)"
     " AND strftime('%d', CAST(g.DATA AS INTEGER) + 1 + julianday('1899-12-30')) = '01'"},
    {"a receipt at a time of day on the last day of a month",
     "SELECT count(*) FROM run, \"NORVA_FIN.RECEBIMENTO_TITULO\" r JOIN \"NORVA_FIN.TITULO_RECEBER\" t"
     " USING (SEQUENCIAL_TITULO_RECEBER) WHERE t.CODIGO_EMPRESA = run.company"
     " AND r.DATA BETWEEN run.first AND run.base AND r.DATA > CAST(r.DATA AS INTEGER)"
     " AND strftime('%d', CAST(r.DATA AS INTEGER) + 1 + julianday('1899-12-30')) = '01'"},
    {"a bank movement of its own at a time of day on the last day of a month",
     "SELECT count(*) FROM movement m WHERE m.ORIGEM IN ('B', 'C') AND m.CODIGO_EMPENHO IS NOT NULL"
     " AND m.DATA > CAST(m.DATA AS INTEGER)"
     " AND strftime('%d', CAST(m.DATA AS INTEGER) + 1 + julianday('1899-12-30')) = '01'"},
    {"a payment at a time of day on the base date",
     "SELECT count(*) FROM run, \"NORVA_FIN.PAGAMENTO_TITULO\" g JOIN \"NORVA_FIN.TITULO_PAGAR\" t"
     " USING (SEQUENCIAL_TITULO_PAGAR) WHERE t.CODIGO_EMPRESA = run.company AND t.ORIGEM = 'M'"
     " AND g.DATA > run.base AND g.DATA < run.base + 1"},
    {"a receipt at a time of day on the base date",
     "SELECT count(*) FROM run, \"NORVA_FIN.RECEBIMENTO_TITULO\" r JOIN \"NORVA_FIN.TITULO_RECEBER\" t"
     " USING (SEQUENCIAL_TITULO_RECEBER) WHERE t.CODIGO_EMPRESA = run.company"
     " AND r.DATA > run.base AND r.DATA < run.base + 1"},
    {"bank debits and credits of their own at a time of day on the base date",
     "SELECT count(DISTINCT m.CODIGO_ESPECIE_MOVIMENTO) = 2 FROM run, \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " WHERE m.CODIGO_EMPRESA = run.company AND m.ORIGEM IN ('B', 'C') AND m.CODIGO_EMPENHO IS NOT NULL"
     " AND m.DATA > run.base AND m.DATA < run.base + 1"},
    {"a payment after the base date within the period",
     "SELECT count(*) FROM run, \"NORVA_FIN.PAGAMENTO_TITULO\" g JOIN \"NORVA_FIN.TITULO_PAGAR\" t"
     " USING (SEQUENCIAL_TITULO_PAGAR) WHERE t.CODIGO_EMPRESA = run.company"
     " AND g.DATA >= run.base + 1 AND g.DATA < run.last + 1"},
};

// What the window's checks tell apart.
const Case kWindow[] = {
    {"an inactive analytic account of the company",
     "SELECT count(*) FROM run, \"NORVA_FIS.CONTA_CONTABIL\" c WHERE c.CODIGO_EMPRESA = run.company"
     " AND c.ATIVA = 0 AND NOT EXISTS (SELECT 1 FROM \"NORVA_FIS.CONTA_CONTABIL\" s"
     " WHERE s.CODIGO_CONTA_CONTABIL_PAI = c.CODIGO_CONTA_CONTABIL)"},
    {"an active account with sub-accounts",
     "SELECT count(*) FROM run, \"NORVA_FIS.CONTA_CONTABIL\" c WHERE c.CODIGO_EMPRESA = run.company"
     " AND c.ATIVA = 1 AND EXISTS (SELECT 1 FROM \"NORVA_FIS.CONTA_CONTABIL\" s"
     " WHERE s.CODIGO_CONTA_CONTABIL_PAI = c.CODIGO_CONTA_CONTABIL)"},
    {"an account kept only by the head company of a branch",
     "SELECT count(*) FROM \"NORVA_FIS.FILIAL\" f JOIN \"NORVA_FIS.CONTA_CONTABIL\" c"
     " ON c.CODIGO_EMPRESA = f.CODIGO_EMPRESA WHERE c.ATIVA = 1 AND NOT EXISTS (SELECT 1"
     " FROM \"NORVA_FIS.CONTA_CONTABIL\" b WHERE b.CODIGO_EMPRESA = f.CODIGO_EMPRESA_FILIAL AND b.CONTA = "
     "c.CONTA)"},
    {"families of products only, of other materials only, of both, and an inactive one",
     "SELECT count(DISTINCT kind) = 4 FROM (SELECT CASE WHEN f.ATIVO = 0 THEN 'inactive'"
     " WHEN min(m.TIPO_MATERIAL = 'P') = 1 THEN 'products' WHEN max(m.TIPO_MATERIAL = 'P') = 0 THEN "
     "'materials'"
     " ELSE 'both' END AS kind FROM \"NORVA_MAT.FAMILIA\" f JOIN \"NORVA_MAT.MATERIAL\" m USING "
     "(CODIGO_FAMILIA)"
     " GROUP BY f.CODIGO_FAMILIA)"},
    {"active and inactive groups of one family",
     "SELECT count(*) FROM (SELECT CODIGO_FAMILIA FROM \"NORVA_MAT.GRUPO\" GROUP BY 1"
     " HAVING min(ATIVO) = 0 AND max(ATIVO) = 1)"},
    {"active and inactive warehouses of the company",
     "SELECT count(DISTINCT a.ATIVO) = 2 FROM run, \"NORVA_MAT.ALMOXARIFADO\" a WHERE a.CODIGO_EMPRESA = "
     "run.company"},
};

TEST(DemoStatementCoverage, GrossProfit) { expectAll(std::begin(kGrossProfit), std::end(kGrossProfit)); }
// The abatement cases compare the rounded sum of both receipt discounts with the instruction's
// COMPLEMENTO text. The comma is replaced by a dot and + 0 makes the text a number, so '12,50'
// compares as 12.5 against a discount sum of 12.50. The partial-abatement case needs exactly two
// receipts of the title within the period.
TEST(DemoStatementCoverage, Receipts) { expectAll(std::begin(kReceipts), std::end(kReceipts)); }
// The first and last payment cases keep only titles with ORIGEM 'M' and SITUACAO_APROVACAO 'A',
// which the labels call purchase titles. The invoice payment case passes only when four distinct
// TIPO values of the settlement types appear in the period.
TEST(DemoStatementCoverage, Payments) { expectAll(std::begin(kPayments), std::end(kPayments)); }
// Every expense case shares kRun's paid and movement sets. A change to the base date or the
// company therefore moves every expense case at once, even where the case's own query does not
// name run.
TEST(DemoStatementCoverage, Expenses) { expectAll(std::begin(kExpenses), std::end(kExpenses)); }
// A fractional date such as 46053.5 is noon on 31/01/2026. CAST gives 46053, and adding 1 and
// julianday('1899-12-30') turns 46054 back into 01/02, whose day reads '01', so the moment lies on
// a month's last day. With the base date at day 46371, a payment at 46371.4 fails BETWEEN
// run.first AND run.base, so it falls past the base date while on the same day. The last case
// needs a payment from 46372 up to the end of the year.
TEST(DemoStatementCoverage, CutOffs) { expectAll(std::begin(kCutOffs), std::end(kCutOffs)); }
// An analytic account is one that no row names as its parent. A family's kind comes from min and
// max of TIPO_MATERIAL = 'P' over its materials: a min of 1 means products only, a max of 0 means
// other materials only, and anything else means both. An inactive family counts as inactive
// whatever its materials are. The join drops families without materials, so those never count.
TEST(DemoStatementCoverage, Window) { expectAll(std::begin(kWindow), std::end(kWindow)); }

}  // namespace
