// Every case the income statement's statements tell apart exists in the demo data at
// least once.
#include "SharedDemo.h"

#include <gtest/gtest.h>

using demotest::SharedSql;

namespace {

// Pairs a label with a SQL query; a case passes when the first column of the query's first row is
// above zero. Most queries count the rows that show the case. Some return a comparison instead,
// which SQLite yields as 1 or 0. So a rule that must hold for every row, written as count(*) = 0,
// or an exact number of distinct values, written as count(DISTINCT ...) = 4, passes only when it
// is true.
struct Case {
  // Label streamed into the failure message, so a failing case is named in the test output.
  const char* what;
  // Read as Latin-1 and run through SqlReader::number. A query that returns no row reads as 0 and
  // so fails like an empty count. SQL that SQLite rejects throws rather than failing quietly.
  const char* count;  // must be > 0
};

// The outside-the-group case takes companies that appear in neither column of the branch table,
// since the union gathers heads and branches alike. The all-companies case compares two counts and
// gives 1 only when they are equal: 3 links for the user named in the query against 3 companies
// passes, while 2 against 3 gives 0 and fails. The logo case compares the hex of LOGOTIPO's first
// two bytes with a fixed signature. The analytic-account case takes accounts with no child whose
// CONTA is missing from CODIGO_EMPENHO, and passes only when there are none.
const Case kOrganization[] = {
    {"head company 1 with its branch 2",
     "SELECT count(*) FROM \"NORVA_FIS.FILIAL\" WHERE CODIGO_EMPRESA = 1"
     " AND CODIGO_EMPRESA_FILIAL = 2"},
    {"a company outside the group",
     "SELECT count(*) FROM \"NORVA_FIS.EMPRESA\" WHERE CODIGO_EMPRESA NOT IN"
     " (SELECT CODIGO_EMPRESA FROM \"NORVA_FIS.FILIAL\""
     "  UNION SELECT CODIGO_EMPRESA_FILIAL FROM \"NORVA_FIS.FILIAL\")"},
    {"NORVA sees every company",
     "SELECT (SELECT count(*) FROM \"NORVA.USUARIO_EMPRESA\" WHERE USUARIO = 'NORVA')"
     " = (SELECT count(*) FROM \"NORVA_FIS.EMPRESA\")"},
    {"a user restricted to some companies",
     "SELECT count(DISTINCT USUARIO) FROM \"NORVA.USUARIO_EMPRESA\" WHERE USUARIO <> 'NORVA'"},
    {"a company logo as a bitmap",
     "SELECT count(*) FROM \"NORVA_FIS.EMPRESA\" WHERE hex(substr(LOGOTIPO, 1, 2)) = '424D'"},
    {"a company without logo", "SELECT count(*) FROM \"NORVA_FIS.EMPRESA\" WHERE LOGOTIPO IS NULL"},
    {"accounts with sub-accounts",
     "SELECT count(*) FROM \"NORVA_FIS.CONTA_CONTABIL\" p WHERE EXISTS (SELECT 1 FROM"
     " \"NORVA_FIS.CONTA_CONTABIL\" c WHERE c.CODIGO_CONTA_CONTABIL_PAI = p.CODIGO_CONTA_CONTABIL)"},
    {"inactive accounts", "SELECT count(*) FROM \"NORVA_FIS.CONTA_CONTABIL\" WHERE ATIVA = 0"},
    {"every analytic account is an expense account",
     "SELECT count(*) = 0 FROM \"NORVA_FIS.CONTA_CONTABIL\" c WHERE NOT EXISTS (SELECT 1 FROM"
     " \"NORVA_FIS.CONTA_CONTABIL\" s WHERE s.CODIGO_CONTA_CONTABIL_PAI = c.CODIGO_CONTA_CONTABIL)"
     " AND c.CONTA NOT IN (SELECT CODIGO_EMPENHO FROM \"NORVA_GER.EMPENHO\")"},
    {"cost objects, one inactive", "SELECT count(*) FROM \"NORVA_GER.OBJETO_CUSTO\" WHERE ATIVO = 0"},
    {"inactive warehouses", "SELECT count(*) FROM \"NORVA_MAT.ALMOXARIFADO\" WHERE ATIVO = 0"},
    {"an inactive warehouse that held stock",
     "SELECT count(*) FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" m JOIN"
     " \"NORVA_MAT.ALMOXARIFADO\" a USING (CODIGO_ALMOXARIFADO) WHERE a.ATIVO = 0"},
    {"a stock record that never moved",
     "SELECT count(*) FROM \"NORVA_MAT.ESTOQUE\" e WHERE NOT EXISTS (SELECT 1 FROM"
     " \"NORVA_MAT.MOVIMENTO_ESTOQUE\" m WHERE m.CODIGO_ALMOXARIFADO = e.CODIGO_ALMOXARIFADO"
     " AND m.CODIGO_MATERIAL = e.CODIGO_MATERIAL)"},
};

// In the mixed-group case the boolean TIPO_MATERIAL = 'P' is 1 or 0 per row. Within a group, max
// is therefore 1 when any material is a product, and min is 0 when any is not; types P, P and M
// give max 1 and min 0, so the group counts. The numeric-code case passes only when no
// CODIGO_PRODUTO matches '*[^0-9]*', that is, when none holds a character other than a digit. The
// four-kinds case needs exactly four distinct TIPO_MATERIAL values, so a fifth kind would also
// fail it.
const Case kMaterials[] = {
    {"inactive groups", "SELECT count(*) FROM \"NORVA_MAT.GRUPO\" WHERE ATIVO = 0"},
    {"an inactive family", "SELECT count(*) FROM \"NORVA_MAT.FAMILIA\" WHERE ATIVO = 0"},
    {"all four material kinds", "SELECT count(DISTINCT TIPO_MATERIAL) = 4 FROM \"NORVA_MAT.MATERIAL\""},
    {"materials for direct application",
     "SELECT count(*) FROM \"NORVA_MAT.MATERIAL\" WHERE APLICACAO_DIRETA = 1"},
    {"a group holding products and other materials",
     "SELECT count(*) FROM (SELECT CODIGO_GRUPO FROM \"NORVA_MAT.MATERIAL\" GROUP BY 1"
     " HAVING max(TIPO_MATERIAL = 'P') = 1 AND min(TIPO_MATERIAL = 'P') = 0)"},
    {"a material sold under two product rows",
     "SELECT count(*) FROM (SELECT CODIGO_MATERIAL FROM"
     " \"NORVA_VEN.PRODUTO\" GROUP BY 1 HAVING count(*) > 1)"},
    {"numeric product codes",
     "SELECT count(*) = 0 FROM \"NORVA_VEN.PRODUTO\" WHERE CODIGO_PRODUTO GLOB '*[^0-9]*'"},
    {"box of 12 units",
     "SELECT count(*) FROM \"NORVA_MAT.CONVERSAO_UNIDADE\" c JOIN \"NORVA_MAT.MATERIAL\" m"
     " USING (CODIGO_MATERIAL) WHERE c.UNIDADE_ORIGEM = 'CX' AND c.FATOR = 12 AND m.UNIDADE_ESTOQUE = 'UN'"},
    {"bale of 25 kg",
     "SELECT count(*) FROM \"NORVA_MAT.CONVERSAO_UNIDADE\" c JOIN \"NORVA_MAT.MATERIAL\" m"
     " USING (CODIGO_MATERIAL) WHERE c.UNIDADE_ORIGEM = 'FD' AND c.FATOR = 25 AND m.UNIDADE_ESTOQUE = 'KG'"},
    {"an inactive material with past movements",
     "SELECT count(*) FROM \"NORVA_MAT.MATERIAL\" m WHERE ATIVO = 0 AND"
     " EXISTS (SELECT 1 FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\" s"
     " WHERE s.CODIGO_MATERIAL = m.CODIGO_MATERIAL)"},
};

// Sales, shipments, returns and bonus shipments are told apart by the OPERACAO of the order
// category. Sales also leave out complement categories, whose lines are checked separately as
// lines with zero quantity but a positive value. The four-categories and units cases use >= so
// extra values still pass, while the origins case needs exactly five. DATA_EMISSAO is held as a
// day count from a fixed base, so the two activity cases convert their bounds by subtracting the
// base's julianday from each bound's. They check that invoices fall at both ends of the period.
const Case kTrade[] = {
    {"closed purchases", "SELECT count(*) FROM \"NORVA_MAT.NOTA_ENTRADA\" WHERE SITUACAO = 'F'"},
    {"open purchases", "SELECT count(*) FROM \"NORVA_MAT.NOTA_ENTRADA\" WHERE SITUACAO = 'A'"},
    {"cancelled purchases", "SELECT count(*) FROM \"NORVA_MAT.NOTA_ENTRADA\" WHERE SITUACAO = 'C'"},
    {"closed purchases of four categories",
     "SELECT count(DISTINCT SEQUENCIAL_CATEGORIA_ENTRADA) >= 4 FROM"
     " \"NORVA_MAT.NOTA_ENTRADA\" WHERE SITUACAO = 'F'"},
    {"purchase items with IPI", "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" WHERE VALOR_IPI > 0"},
    {"purchase items with ICMS-ST",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" WHERE VALOR_ICMS_ST > 0"},
    {"purchase items with freight", "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" WHERE VALOR_FRETE > 0"},
    {"purchase items with accessory expenses",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" WHERE DESPESAS_ACESSORIAS > 0"},
    {"purchase items with item discount",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" WHERE VALOR_DESCONTO_ITEM > 0"},
    {"purchase items with invoice discount",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" WHERE DESCONTO_NOTA > 0"},
    {"purchase items in an entry unit with conversion",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" i JOIN \"NORVA_MAT.CONVERSAO_UNIDADE\" c"
     " ON c.CODIGO_MATERIAL = i.CODIGO_MATERIAL AND c.UNIDADE_ORIGEM = i.UNIDADE_ENTRADA"},
    {"purchase items in the stock unit",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_ENTRADA\" i JOIN \"NORVA_MAT.MATERIAL\" m"
     " USING (CODIGO_MATERIAL) WHERE i.UNIDADE_ENTRADA = m.UNIDADE_ESTOQUE"},
    {"sales",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" c"
     " USING (SEQUENCIAL_CATEGORIA_PEDIDO) WHERE c.OPERACAO = 'V' AND c.NOTA_COMPLEMENTO = 0"},
    {"shipments",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" c"
     " USING (SEQUENCIAL_CATEGORIA_PEDIDO) WHERE c.OPERACAO = 'R' AND n.SITUACAO = 'N'"},
    {"returns",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" c"
     " USING (SEQUENCIAL_CATEGORIA_PEDIDO) WHERE c.OPERACAO = 'D'"},
    {"bonus shipments",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\" n JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" c"
     " USING (SEQUENCIAL_CATEGORIA_PEDIDO) WHERE c.OPERACAO = 'B'"},
    {"complement lines with zero quantity",
     "SELECT count(*) FROM \"NORVA_MAT.ITEM_NOTA_SAIDA\" i"
     " JOIN \"NORVA_MAT.NOTA_SAIDA\" n USING (SEQUENCIAL_NOTA_SAIDA)"
     " JOIN \"NORVA_VEN.CATEGORIA_PEDIDO\" c USING (SEQUENCIAL_CATEGORIA_PEDIDO)"
     " WHERE c.NOTA_COMPLEMENTO = 1 AND i.QUANTIDADE = 0 AND i.VALOR_PRODUTO > 0"},
    {"cancelled output invoices", "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\" WHERE SITUACAO = 'C'"},
    {"output invoices returned in full",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\" WHERE SITUACAO = 'R'"},
    {"sales in KG and in boxes",
     "SELECT count(DISTINCT p.CODIGO_UNIDADE_MEDIDA) >= 3 FROM \"NORVA_MAT.ITEM_NOTA_SAIDA\" i"
     " JOIN \"NORVA_VEN.PRODUTO\" p USING (SEQUENCIAL_PRODUTO)"},
    {"movements of every origin", "SELECT count(DISTINCT ORIGEM) = 5 FROM \"NORVA_MAT.MOVIMENTO_ESTOQUE\""},
    {"activity in the first month",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\""
     " WHERE DATA_EMISSAO < julianday('2025-02-01') - julianday('1899-12-30')"},
    {"activity in December 2026",
     "SELECT count(*) FROM \"NORVA_MAT.NOTA_SAIDA\""
     " WHERE DATA_EMISSAO >= julianday('2026-12-01') - julianday('1899-12-30')"},
};

// count(DISTINCT x IS NULL) = 2 passes only when x is null on some rows and set on others, since
// the expression must take both 0 and 1. The abatement-as-discount case reads COMPLEMENTO, typed
// with a decimal comma, by turning ',' into '.' and adding 0 to make it a number. For example,
// '12,50' becomes 12.5, which matches DESCONTO1 10 plus DESCONTO2 2.5 after rounding to cents. The
// title-received-twice case needs exactly two receipts on a title holding instruction 3, so a
// title with three receipts does not count.
const Case kReceivables[] = {
    {"titles from invoices", "SELECT count(*) FROM \"NORVA_FIN.RELACIONAMENTO_TITULO_RECEBER\""},
    {"manual titles with an expense account",
     "SELECT count(*) FROM \"NORVA_FIN.TITULO_RECEBER\" WHERE ORIGEM = 'M'"
     " AND CODIGO_EMPENHO IS NOT NULL"},
    {"manual titles with and without cost object",
     "SELECT count(DISTINCT CODIGO_OBJETO_CUSTO IS NULL) = 2 FROM \"NORVA_FIN.TITULO_RECEBER\" WHERE ORIGEM "
     "= 'M'"},
    {"cheque receipts", "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO_CHEQUE\""},
    {"invoice receipts of every settlement type",
     "SELECT count(DISTINCT b.TIPO) = 4 FROM \"NORVA_FIN.RECEBIMENTO_FATURA\""
     " r JOIN \"NORVA_FIN.TIPO_BAIXA\" b USING (CODIGO_TIPO_BAIXA)"},
    {"receipts with surcharges",
     "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" WHERE ACRESCIMO1 > 0"
     " AND ACRESCIMO2 > 0"},
    {"receipts with discounts", "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" WHERE DESCONTO1 > 0"},
    {"receipts with a rounding discount",
     "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" WHERE DESCONTO2 > 0"},
    {"titles written off as loss",
     "SELECT count(*) FROM \"NORVA_FIN.TITULO_RECEBER\" WHERE DATA_BAIXA_PERDA IS NOT NULL"},
    {"open titles", "SELECT count(*) FROM \"NORVA_FIN.TITULO_RECEBER\" WHERE CODIGO_TIPO_BAIXA IS NULL"},
    {"settled titles of every settlement type",
     "SELECT count(DISTINCT b.TIPO) = 4 FROM \"NORVA_FIN.TITULO_RECEBER\" t"
     " JOIN \"NORVA_FIN.TIPO_BAIXA\" b USING (CODIGO_TIPO_BAIXA)"},
    {"receipts of titles of cancelled or returned invoices",
     "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_FATURA\" r JOIN "
     "\"NORVA_FIN.RELACIONAMENTO_TITULO_RECEBER\" l"
     " USING (SEQUENCIAL_TITULO_RECEBER) JOIN \"NORVA_MAT.NOTA_SAIDA\" n USING (SEQUENCIAL_NOTA_SAIDA)"
     " WHERE n.SITUACAO IN ('C', 'R')"},
    {"full abatements by both instructions of the parameters",
     "SELECT count(DISTINCT i.CODIGO_INSTRUCAO_COBRANCA) = 2 FROM \"NORVA_FIN.INSTRUCAO_TITULO\" i"
     " JOIN \"NORVA_FIN.TITULO_RECEBER\" t USING (SEQUENCIAL_TITULO_RECEBER)"
     " JOIN \"NORVA_FIN.PARAMETROS\" p ON p.CODIGO_EMPRESA = t.CODIGO_EMPRESA"
     " WHERE i.CODIGO_INSTRUCAO_COBRANCA IN (p.INSTRUCAO_INTEGRAL_DEPOSITO, p.CODIGO_INSTRUCAO_INTEGRAL)"},
    {"a full abatement already taken as a receipt discount",
     "SELECT count(*) FROM \"NORVA_FIN.INSTRUCAO_TITULO\" i JOIN \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     " USING (SEQUENCIAL_TITULO_RECEBER) WHERE i.CODIGO_INSTRUCAO_COBRANCA = 2"
     " AND replace(i.COMPLEMENTO, ',', '.') + 0 = round(r.DESCONTO1 + coalesce(r.DESCONTO2, 0), 2)"},
    {"partial abatements",
     "SELECT count(*) FROM \"NORVA_FIN.INSTRUCAO_TITULO\" i"
     " JOIN \"NORVA_FIN.INSTRUCAO_COBRANCA\" c USING (CODIGO_INSTRUCAO_COBRANCA)"
     " WHERE c.CAMPO_MODIFICACAO = 'A' AND c.CODIGO_INSTRUCAO_COBRANCA NOT IN (1, 2)"
     " AND c.DEVOLUCAO = 0 AND c.ATUALIZA_TITULO = 1"},
    {"a partial abatement on a title received twice",
     "SELECT count(*) FROM \"NORVA_FIN.INSTRUCAO_TITULO\" i WHERE i.CODIGO_INSTRUCAO_COBRANCA = 3 AND"
     " (SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     "  WHERE r.SEQUENCIAL_TITULO_RECEBER = i.SEQUENCIAL_TITULO_RECEBER) = 2"},
    {"instructions returned by the bank or not updating the title",
     "SELECT count(DISTINCT CODIGO_INSTRUCAO_COBRANCA) = 2 FROM \"NORVA_FIN.INSTRUCAO_TITULO\""
     " WHERE CODIGO_INSTRUCAO_COBRANCA IN (6, 7)"},
    {"titles collected by another local company",
     "SELECT count(*) FROM \"NORVA_FIN.TITULO_RECEBER\""
     " WHERE CODIGO_EMPRESA_LOCAL <> CODIGO_EMPRESA"},
};

// The split cases take titles with no row in CUSTO_TITULO_PAGAR, and titles with more than one
// row, grouped by title. In the surcharge-and-discount case the EXISTS subquery is not tied to the
// outer row. It therefore counts payments with ACRESCIMO1 above zero whenever any payment anywhere
// has DESCONTO1 above zero; both need not sit on one payment. The conversion cases count origin
// titles, then those of them that also appear in PAGAMENTO_TITULO.
const Case kPayables[] = {
    {"titles of all three origins", "SELECT count(DISTINCT ORIGEM) = 3 FROM \"NORVA_FIN.TITULO_PAGAR\""},
    {"titles of all three approvals",
     "SELECT count(DISTINCT SITUACAO_APROVACAO) = 3 FROM \"NORVA_FIN.TITULO_PAGAR\""},
    {"abated titles with a bank slip fee",
     "SELECT count(*) FROM \"NORVA_FIN.TITULO_PAGAR\" WHERE ORIGEM = 'M'"
     " AND SITUACAO_APROVACAO = 'A' AND ABATIMENTO > 0 AND TAXA_BOLETO > 0"},
    {"titles without split",
     "SELECT count(*) FROM \"NORVA_FIN.TITULO_PAGAR\" t WHERE NOT EXISTS (SELECT 1 FROM"
     " \"NORVA_FIN.CUSTO_TITULO_PAGAR\" c WHERE c.SEQUENCIAL_TITULO_PAGAR = t.SEQUENCIAL_TITULO_PAGAR)"},
    {"titles split over several accounts or cost objects",
     "SELECT count(*) FROM (SELECT SEQUENCIAL_TITULO_PAGAR FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" GROUP BY 1"
     " HAVING count(*) > 1)"},
    {"splits without cost object",
     "SELECT count(*) FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" WHERE CODIGO_OBJETO_CUSTO IS NULL"},
    {"a split whose account is not an expense account",
     "SELECT count(*) FROM \"NORVA_FIN.CUSTO_TITULO_PAGAR\" WHERE CODIGO_EMPENHO NOT IN"
     " (SELECT CODIGO_EMPENHO FROM \"NORVA_GER.EMPENHO\")"},
    {"payments with surcharges and discounts",
     "SELECT count(*) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" WHERE ACRESCIMO1 > 0"
     " AND EXISTS (SELECT 1 FROM \"NORVA_FIN.PAGAMENTO_TITULO\" WHERE DESCONTO1 > 0)"},
    {"invoice payments of every settlement type",
     "SELECT count(DISTINCT b.TIPO) = 4 FROM \"NORVA_FIN.PAGAMENTO_FATURA\""
     " p JOIN \"NORVA_FIN.TIPO_BAIXA\" b USING (CODIGO_TIPO_BAIXA)"},
    {"conversions with their origin titles", "SELECT count(*) FROM \"NORVA_FIN.ITEM_CONVERSAO_PAGAR\""},
    {"origin titles of a conversion with payments",
     "SELECT count(*) FROM \"NORVA_FIN.ITEM_CONVERSAO_PAGAR\" i"
     " JOIN \"NORVA_FIN.PAGAMENTO_TITULO\" p USING (SEQUENCIAL_TITULO_PAGAR)"},
    {"reversed payments",
     "SELECT count(*) FROM \"NORVA_FIN.ESTORNO_PAGAMENTO\" e"
     " JOIN \"NORVA_FIN.ESTORNO_PAGAMENTO_TITULO\" t USING (SEQUENCIAL_ESTORNO_PAGAMENTO)"},
    {"titles paid by the local company of another",
     "SELECT count(*) FROM \"NORVA_FIN.TITULO_PAGAR\""
     " WHERE CODIGO_EMPRESA_LOCAL <> CODIGO_EMPRESA"},
};

// The bank-origin case multiplies two counts, so it is above zero only when both are: 3 payments
// and 0 receipts give 0 and fail. The debit-and-credit case concatenates ORIGEM with the kind
// code. With kinds 'DB' and 'CR', it needs 'BDB', 'BCR', 'CDB' and 'CCR' all present among
// movements that carry an expense account. The time-of-day case finds DATA values with a fraction,
// since a whole day number equals its integer cast. The plain-history counterpart case takes
// paired movements whose history sets none of the three flags.
const Case kBank[] = {
    {"debits linked to payments",
     "SELECT count(*) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" WHERE ID_MOVIMENTO IS NOT NULL"},
    {"credits linked to receipts",
     "SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" WHERE ID_MOVIMENTO IS NOT NULL"},
    {"bank-origin movements referenced by payments and receipts",
     "SELECT (SELECT count(*) FROM \"NORVA_FIN.PAGAMENTO_TITULO\" p JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " USING (ID_MOVIMENTO) WHERE m.ORIGEM = 'B') * (SELECT count(*) FROM \"NORVA_FIN.RECEBIMENTO_TITULO\" r"
     " JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m USING (ID_MOVIMENTO) WHERE m.ORIGEM = 'B')"},
    {"unlinked debits and credits of bank and cash",
     "SELECT count(DISTINCT ORIGEM || CODIGO_ESPECIE_MOVIMENTO) = 4 FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\""
     " WHERE ORIGEM IN ('B', 'C') AND CODIGO_EMPENHO IS NOT NULL"},
    {"unlinked movements with and without cost object",
     "SELECT count(DISTINCT CODIGO_OBJETO_CUSTO IS NULL) = 2 FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\""
     " WHERE ORIGEM IN ('B', 'C') AND CODIGO_EMPENHO IS NOT NULL"},
    {"a movement on an inactive account",
     "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " JOIN \"NORVA_GER.EMPENHO\" e USING (CODIGO_EMPENHO) WHERE e.ATIVO = 0"},
    {"transfers",
     "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" m JOIN \"NORVA_FIN.HISTORICO_BANCARIO\" h"
     " ON h.CODIGO_HISTORICO_BANCARIO = m.CODIGO_HISTORICO WHERE h.TRANSFERENCIA = 1"},
    {"automatic transfers",
     "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" m JOIN \"NORVA_FIN.HISTORICO_BANCARIO\" h"
     " ON h.CODIGO_HISTORICO_BANCARIO = m.CODIGO_HISTORICO WHERE h.TRANSFERENCIA_AUTOMATICA = 1"},
    {"histories that generate a counterpart",
     "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " JOIN \"NORVA_FIN.HISTORICO_BANCARIO\" h"
     " ON h.CODIGO_HISTORICO_BANCARIO = m.CODIGO_HISTORICO"
     " WHERE h.GERA_MOVIMENTO_CONTRAPARTIDA = 1"},
    {"counterpart pairs under a plain history",
     "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " JOIN \"NORVA_FIN.HISTORICO_BANCARIO\" h"
     " ON h.CODIGO_HISTORICO_BANCARIO = m.CODIGO_HISTORICO"
     " WHERE m.ID_MOVIMENTO_CONTRAPARTIDA IS NOT NULL AND h.TRANSFERENCIA = 0"
     " AND h.TRANSFERENCIA_AUTOMATICA = 0 AND h.GERA_MOVIMENTO_CONTRAPARTIDA = 0"},
    {"post-dated cheques", "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_CHEQUE_PRE\""},
    {"reversals whose generated movement is a bank movement",
     "SELECT count(*) FROM \"NORVA_FIN.ESTORNO_PAGAMENTO\" e JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " ON m.ID_MOVIMENTO = e.ID_MOVIMENTO_GERADO WHERE m.ORIGEM = 'B'"},
    {"reversals whose reversed movement is a bank movement",
     "SELECT count(*) FROM \"NORVA_FIN.ESTORNO_PAGAMENTO\" e JOIN \"NORVA_FIN.MOVIMENTO_BANCARIO\" m"
     " ON m.ID_MOVIMENTO = e.ID_MOVIMENTO_ESTORNADO WHERE m.ORIGEM = 'B'"},
    {"undefined credits", "SELECT count(*) FROM \"NORVA_FIN.CREDITO_INDEFINIDO\""},
    {"movements at a time of day",
     "SELECT count(*) FROM \"NORVA_FIN.MOVIMENTO_BANCARIO\" WHERE DATA <> CAST(DATA AS INTEGER)"},
    {"pending accounting inconsistencies", "SELECT count(*) FROM \"NORVA_FIS.INCONSISTENCIA_PENDENTE\""},
};

// Runs one expectation per case in the half-open range [begin, end), all through the reader
// SharedSql returns.
void expectAll(const Case* begin, const Case* end) {
  const auto& sql = SharedSql();
  // EXPECT rather than ASSERT lets every case run, so one test reports all its missing cases at
  // once. An exception thrown by a bad query still ends the test, which gtest reports as a
  // failure.
  for (const Case* c = begin; c != end; ++c)
    EXPECT_GT(sql.number(QString::fromLatin1(c->count)), 0) << c->what;
}

// One test per array groups failures by area. std::begin and std::end take the bounds from the
// array itself, so adding a case needs no other change.
TEST(DemoCoverage, Organization) { expectAll(std::begin(kOrganization), std::end(kOrganization)); }
TEST(DemoCoverage, Materials) { expectAll(std::begin(kMaterials), std::end(kMaterials)); }
TEST(DemoCoverage, Trade) { expectAll(std::begin(kTrade), std::end(kTrade)); }
TEST(DemoCoverage, Receivables) { expectAll(std::begin(kReceivables), std::end(kReceivables)); }
TEST(DemoCoverage, Payables) { expectAll(std::begin(kPayables), std::end(kPayables)); }
TEST(DemoCoverage, Bank) { expectAll(std::begin(kBank), std::end(kBank)); }

}  // namespace
