// Qr_Relatorio: stock, purchases and sales per group, and the report-wide totals.
#include "tests/reports/income_statement/StatementsFixture.h"

namespace income_statement::testing {
namespace {

using Expected = std::map<QString, double>;

// Every expected column must be in the row with that value.
void ExpectColumns(const std::map<QString, double>& row, const Expected& expected, const char* what) {
  // ASSERT_NE inside this helper returns only from the helper, so a missing column stops the
  // checks on the rest of that row while the test goes on. The 1e-9 tolerance absorbs
  // floating-point error in products and sums such as 110 × 10.50 = 1155.
  for (const auto& [column, value] : expected) {
    const auto found = row.find(column);
    ASSERT_NE(found, row.end()) << what << ": " << column.toStdString();
    EXPECT_NEAR(found->second, value, 1e-9) << what << ": " << column.toStdString();
  }
}

// Group code -> one column's value, for the cases that look at one figure.
std::map<int, double> Column(const std::map<int, std::map<QString, double>>& groups, const char* column) {
  std::map<int, double> values;
  // at() throws when a row lacks the column, so a misspelt column name fails loudly instead of
  // reading as 0. A group with no row is simply absent from the map, which is how the cases below
  // expect "no row".
  for (const auto& [group, row] : groups) values[group] = row.at(QString::fromLatin1(column));
  return values;
}

// The first day of the default window in RunParameters, for rows that must sit exactly on the
// window's first instant.
const double kMarch1 = Day(2023, 3, 1);

TEST_F(StatementsTest, StockPurchasesAndSalesPerGroupWithTheTotalsOnEveryRow) {
  // Group 100: 100 units at cost 10 before the period; 40 bought on 10/03 (cost becomes
  // 10.50), 30 sold on 20/03: 110 left at 10.50.
  Movement(1001, 10, Day(2023, 2, 1), 100);
  // The opening value takes the cost in effect before the window, so 100 units at 10 give
  // VALOR_ESTOQUE_INICIAL 1000.
  Cost(1001, 1, Day(2023, 2, 1), 10);
  Movement(1001, 10, Day(2023, 3, 10), 140);
  // The closing value takes the cost in effect at the window's end, so 110 units at 10.50 give
  // VALOR_ESTOQUE_FINAL 1155.
  Cost(1001, 1, Day(2023, 3, 10), 10.5);
  // The closing quantity reads this balance of 110, because stock quantities come from the
  // movements and not from the invoices below.
  Movement(1001, 10, Day(2023, 3, 20), 110);
  PurchaseInvoice(1, 1, "F", Day(2023, 3, 10));
  // 400 + 20 + 5 + 10 + 3 - (8 + 2) = 428
  Add(PurchaseItem{.invoice = 1,
                   .material = 1001,
                   .quantidade = 40,
                   .mercadoria = 400,
                   .ipi = 20,
                   .icmsSt = 5,
                   .frete = 10,
                   .despesas = 3,
                   .descontoItem = 8,
                   .descontoNota = 2});
  SalesInvoice(1, 1, "N", Day(2023, 3, 20));
  // 900 + 15 + (3 + 7) + 5 = 930; discount, ICMS and commission never enter the value
  Add(SalesLine{.invoice = 1,
                .produto = 1,
                .material = 1001,
                .quantidade = 30,
                .peso = 30,
                .valor = 900,
                .frete = 15,
                .icmsSt = 3,
                .ipi = 7,
                .despesas = 5,
                .desconto = 50,
                .icms = 100,
                .comissao = 20});
  // Group 200: stock without movement; its average cost rises from 4.00 to 4.40 on 15/03.
  Movement(2001, 10, Day(2023, 1, 10), 50);
  Cost(2001, 1, Day(2023, 1, 10), 4);
  // Only the cost changes inside the window, so group 200 keeps its 50 units while its value goes
  // from 50 × 4 = 200 to 50 × 4.40 = 220.
  Cost(2001, 1, Day(2023, 3, 15), 4.4);

  Run();
  const auto groups = Groups();
  // Groups 100 and 200 both hold stock, so each gets a row. Gross profit is total sales less the
  // summed cost of goods sold: 930 − 253 = 677.
  ASSERT_EQ(groups.size(), 2u);
  // cost of goods sold: 100: 1000 + 428 - 1155 = 273; 200: 200 + 0 - 220 = -20; total 253
  const Expected totals = {{"VALOR_TOTAL_VENDA", 930}, {"SALDO", 253}, {"LUCRO_BRUTO", 677}};
  ExpectColumns(groups.at(100),
                {{"QUANTIDADE_ESTOQUE_INICIAL", 100},
                 {"PESO_ESTOQUE_INICIAL", 100},
                 {"VALOR_ESTOQUE_INICIAL", 1000},
                 {"COMPRA_QUANTIDADE", 40},
                 {"COMPRA_PESO", 40},
                 {"COMPRA_VALOR", 428},
                 {"VENDA_QUANTIDADE", 30},
                 {"VENDA_PESO", 30},
                 {"VENDA_VALOR", 930},
                 {"QUANTIDADE_ESTOQUE_FINAL", 110},
                 {"PESO_ESTOQUE_FINAL", 110},
                 {"VALOR_ESTOQUE_FINAL", 1155}},
                "grupo 100");
  ExpectColumns(groups.at(200),
                {{"QUANTIDADE_ESTOQUE_INICIAL", 50},
                 {"PESO_ESTOQUE_INICIAL", 50},
                 {"VALOR_ESTOQUE_INICIAL", 200},
                 {"COMPRA_QUANTIDADE", 0},
                 {"COMPRA_PESO", 0},
                 {"COMPRA_VALOR", 0},
                 {"VENDA_QUANTIDADE", 0},
                 {"VENDA_PESO", 0},
                 {"VENDA_VALOR", 0},
                 {"QUANTIDADE_ESTOQUE_FINAL", 50},
                 {"PESO_ESTOQUE_FINAL", 50},
                 {"VALOR_ESTOQUE_FINAL", 220}},
                "grupo 200");
  // The three report-wide totals repeat unchanged on every group's row, so both rows are checked
  // against the same values.
  ExpectColumns(groups.at(100), totals, "grupo 100");
  ExpectColumns(groups.at(200), totals, "grupo 200");

  // Seventeen columns in the order of the report's pipeline, ordered by group.
  db::Query& q = chain_->relatorio;
  EXPECT_EQ(q.Fields().FieldNames(),
            QStringList({"CODIGO_GRUPO", "NOME_GRUPO", "QUANTIDADE_ESTOQUE_INICIAL", "PESO_ESTOQUE_INICIAL",
                         "VALOR_ESTOQUE_INICIAL", "COMPRA_QUANTIDADE", "COMPRA_PESO", "COMPRA_VALOR",
                         "VENDA_QUANTIDADE", "VENDA_PESO", "VENDA_VALOR", "QUANTIDADE_ESTOQUE_FINAL",
                         "PESO_ESTOQUE_FINAL", "VALOR_ESTOQUE_FINAL", "VALOR_TOTAL_VENDA", "SALDO",
                         "LUCRO_BRUTO"}));
  q.First();
  // Rows come ordered by group code, so the first row is group 100. Its name has a non-ASCII
  // letter, which must come through intact as text.
  EXPECT_EQ(q.FieldByName(QStringLiteral("NOME_GRUPO")).AsString(), QStringLiteral("Grãos"));
}

TEST_F(StatementsTest, StockCountsOnlyListedWarehousesOfTheCompanyAndNeverDirectApplication) {
  Movement(1001, 11, Day(2023, 2, 1), 7);  // warehouse 11, company 1
  Movement(3001, 20, Day(2023, 2, 1), 9);  // warehouse 20, company 2
  Cost(3001, 2, Day(2023, 2, 1), 2);
  Movement(4001, 10, Day(2023, 2, 1), 5);  // direct application
  Movement(2001, 10, Day(2023, 2, 1), 0);  // a record whose balance is 0 on both dates
  struct Case {
    const char* what;
    double company;
    std::initializer_list<double> warehouses;
    std::map<int, double> closingQuantity;
  };
  // An empty expectation means no group row at all. With company 1 and warehouses 10 and 20,
  // material 3001 belongs to company 2, 4001 is a direct application, 2001 has a balance of 0, and
  // warehouse 11 is not listed.
  const Case cases[] = {
      {"empresa 1, almoxarifados 10 e 20", 1, {10, 20}, {}},
      {"todas as empresas, almoxarifados 10 e 20", 0, {10, 20}, {{300, 9}}},
      {"empresa 1, almoxarifados 10 e 11", 1, {10, 11}, {{100, 7}}},
  };
  for (const Case& c : cases) {
    // List key 1 holds the warehouses. It is refilled before every run, so each case sees only its
    // own warehouses.
    List(1, c.warehouses);
    RunParameters parameters;
    parameters.company = c.company;
    Run(parameters);
    const auto groups = Groups();
    EXPECT_EQ(Column(groups, "QUANTIDADE_ESTOQUE_FINAL"), c.closingQuantity) << c.what;
    if (c.company == 0) {
      // Across every company, 9 units at cost 2 are worth 18 at both ends and nothing is bought,
      // so SALDO, the cost of goods sold, is 0.
      ExpectColumns(groups.at(300),
                    {{"QUANTIDADE_ESTOQUE_INICIAL", 9},
                     {"VALOR_ESTOQUE_INICIAL", 18},
                     {"VALOR_ESTOQUE_FINAL", 18},
                     {"SALDO", 0}},
                    c.what);
    }
  }
}

TEST_F(StatementsTest, PurchasesOfClosedInvoicesInTheWindowByCategoryList) {
  PurchaseInvoice(1, 1, "F", kMarch1);  // the first instant of the window
  Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 10, .mercadoria = 100});
  PurchaseInvoice(2, 2, "F", Day(2023, 3, 31, 23, 59, 59));  // within 0.99999 of the last day
  Add(PurchaseItem{.invoice = 2, .material = 1002, .quantidade = 2, .mercadoria = 50, .unidade = "CX"});
  PurchaseInvoice(3, 1, "A", Day(2023, 3, 15));  // open
  Add(PurchaseItem{.invoice = 3, .material = 1001, .quantidade = 1000, .mercadoria = 1000});
  // 0.99999 of a day is 86399.136 seconds, or 23:59:59.136. So invoice 2 at 23:59:59 falls inside
  // the window and this one at 23:59:59.600 falls outside.
  PurchaseInvoice(4, 1, "F", Day(2023, 3, 31, 23, 59, 59, 600));  // past 0.99999 of the day
  Add(PurchaseItem{.invoice = 4, .material = 1001, .quantidade = 1000, .mercadoria = 1000});
  PurchaseInvoice(5, 1, "F", Day(2023, 2, 28, 23, 59, 59));
  Add(PurchaseItem{.invoice = 5, .material = 1001, .quantidade = 1000, .mercadoria = 1000});
  PurchaseInvoice(6, 1, "F", Day(2023, 3, 5), 2);  // company 2
  Add(PurchaseItem{.invoice = 6, .material = 1001, .quantidade = 3, .mercadoria = 30});
  PurchaseInvoice(7, 2, "C", Day(2023, 3, 5));  // cancelled
  Add(PurchaseItem{.invoice = 7, .material = 1001, .quantidade = 1000, .mercadoria = 1000});
  struct Case {
    const char* what;
    std::initializer_list<double> categories;
    double company;
    Expected purchases;
  };
  // The 2 boxes of invoice 2 hold 12 units each: 24 in the stock unit.
  const Case cases[] = {
      {"todas as categorias", {}, 1, {{"COMPRA_QUANTIDADE", 12}, {"COMPRA_PESO", 34}, {"COMPRA_VALOR", 150}}},
      {"categoria 2", {2}, 1, {{"COMPRA_QUANTIDADE", 2}, {"COMPRA_PESO", 24}, {"COMPRA_VALOR", 50}}},
      {"categoria 1", {1}, 1, {{"COMPRA_QUANTIDADE", 10}, {"COMPRA_PESO", 10}, {"COMPRA_VALOR", 100}}},
      {"todas as empresas", {}, 0, {{"COMPRA_QUANTIDADE", 15}, {"COMPRA_PESO", 37}, {"COMPRA_VALOR", 180}}},
  };
  // An empty category list lets every category count. For company 1, invoices 1 and 2 give a
  // quantity of 10 + 2 = 12 in invoice units, a weight of 10 + 24 = 34 in stock units and a value
  // of 100 + 50 = 150. Every company adds invoice 6, giving 15, 37 and 180.
  for (const Case& c : cases) {
    // List key 4 holds the purchase categories.
    List(4, c.categories);
    RunParameters parameters;
    parameters.company = c.company;
    Run(parameters);
    const auto groups = Groups();
    // Only materials 1001 and 1002 are bought, and both belong to group 100, so there is a single
    // row.
    ASSERT_EQ(groups.size(), 1u) << c.what;
    ExpectColumns(groups.at(100), c.purchases, c.what);
    // With no stock at either end, the cost of goods sold is just the purchases: 0 + purchases −
    // 0.
    ExpectColumns(groups.at(100), {{"SALDO", c.purchases.at("COMPRA_VALOR")}}, c.what);
  }
}

TEST_F(StatementsTest, SalesNetOfReturnsAndBonusShipments) {
  SalesInvoice(1, 1, "N", Day(2023, 3, 20));
  Add(SalesLine{.invoice = 1,
                .produto = 1,
                .material = 1001,
                .quantidade = 30,
                .peso = 30,
                .valor = 900,
                .frete = 15,
                .icmsSt = 3,
                .ipi = 7,
                .despesas = 5});              // 930
  SalesInvoice(2, 5, "N", Day(2023, 3, 21));  // shipment billed later
  Add(SalesLine{.invoice = 2, .produto = 2, .material = 1002, .quantidade = 4, .peso = 8, .valor = 40});
  SalesInvoice(3, 4, "N", Day(2023, 3, 22));  // complement: no quantity, no weight
  Add(SalesLine{.invoice = 3, .produto = 1, .material = 1001, .quantidade = 0, .peso = {}, .valor = 12});
  SalesInvoice(4, 1, "N", Day(2023, 3, 23));  // a line without value: counted, but not its value
  Add(SalesLine{
      .invoice = 4, .produto = 1, .material = 1001, .quantidade = 3, .peso = 3, .valor = {}, .frete = 2});
  SalesInvoice(5, 1, "C", Day(2023, 3, 23));  // cancelled
  Add(SalesLine{.invoice = 5, .produto = 1, .material = 1001, .quantidade = 100, .peso = 100, .valor = 1000});
  SalesInvoice(6, 1, "R", Day(2023, 3, 24));  // returned in full
  Add(SalesLine{.invoice = 6, .produto = 1, .material = 1001, .quantidade = 100, .peso = 100, .valor = 1000});
  SalesInvoice(7, 2, "N", Day(2023, 3, 25));  // return
  Add(SalesLine{.invoice = 7, .produto = 1, .material = 1001, .quantidade = 5, .peso = 5, .valor = 150});
  SalesInvoice(8, 3, "N", Day(2023, 3, 26));  // bonus shipment
  Add(SalesLine{.invoice = 8, .produto = 1, .material = 1001, .quantidade = 2, .peso = 2, .valor = 60});
  SalesInvoice(9, 3, "C", Day(2023, 3, 27));  // cancelled bonus shipment: not subtracted
  Add(SalesLine{.invoice = 9, .produto = 1, .material = 1001, .quantidade = 1, .peso = 1, .valor = 30});
  SalesInvoice(12, 2, "C", Day(2023, 3, 29));  // cancelled return: not subtracted
  Add(SalesLine{.invoice = 12, .produto = 1, .material = 1001, .quantidade = 7, .peso = 7, .valor = 210});
  SalesInvoice(10, 2, "N", Day(2023, 3, 28));  // group 300's only activity: a return
  Add(SalesLine{.invoice = 10, .produto = 4, .material = 3001, .quantidade = 4, .peso = 4, .valor = 80});
  SalesInvoice(11, 1, "N", Day(2023, 4, 1));  // after the window
  Add(SalesLine{.invoice = 11, .produto = 1, .material = 1001, .quantidade = 9, .peso = 9, .valor = 90});

  Run();
  const auto groups = Groups();
  // Groups 100 and 300 have sales in the window. Invoice 11 falls after it and adds nothing.
  ASSERT_EQ(groups.size(), 2u);
  // 30 + 4 + 1 + 3 - 5 - 2; 30 + 8 + 1 + 3 - 5 - 2; 930 + 40 + 12 - 150 - 60
  ExpectColumns(groups.at(100), {{"VENDA_QUANTIDADE", 31}, {"VENDA_PESO", 35}, {"VENDA_VALOR", 772}},
                "grupo 100");
  // Group 300 has only a return, so its figures are negative. Total sales for the report are 772 −
  // 80 = 692. No group has stock or purchases, so SALDO totals 0 and gross profit equals 692.
  ExpectColumns(groups.at(300),
                {{"VENDA_QUANTIDADE", -4},
                 {"VENDA_PESO", -4},
                 {"VENDA_VALOR", -80},
                 {"SALDO", 0},
                 {"VALOR_TOTAL_VENDA", 692},
                 {"LUCRO_BRUTO", 692}},
                "grupo 300");
}

// Stock of one unit and more of each material in warehouse 10, at cost 1: 1001 (product)
// 1, 1002 (raw material) 2, 2001 (raw material) 3, 3001 (product) 4.
class GroupSelection : public StatementsTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first so that the stock rows below go into its database. Group 100 holds
    // 1001 and 1002, so its quantity is 1 + 2 = 3.
    StatementsTest::SetUp();
    const std::pair<int, double> stock[] = {{1001, 1}, {1002, 2}, {2001, 3}, {3001, 4}};
    for (const auto& [material, balance] : stock) {
      Movement(material, 10, Day(2023, 2, 1), balance);
      Cost(material, 1, Day(2023, 2, 1), 1);
    }
  }
};

TEST_F(GroupSelection, KindOfGroupKeepsEveryMaterialOfAGroupThatHasOne) {
  const std::pair<const char*, std::map<int, double>> cases[] = {
      {"T", {{100, 3}, {200, 3}, {300, 4}}},
      {"P", {{100, 3}, {300, 4}}},
      {"M", {{100, 3}, {200, 3}}},
  };
  // With kind "P", group 200 drops out because it has only a raw material. Group 100 keeps both of
  // its materials, 1 + 2 = 3, because it has a product. Kind "M" drops group 300 in the same way.
  for (const auto& [tipo, expected] : cases) {
    RunParameters parameters;
    parameters.tipo = QString::fromLatin1(tipo);
    Run(parameters);
    EXPECT_EQ(Column(Groups(), "QUANTIDADE_ESTOQUE_FINAL"), expected) << tipo;
  }
}

TEST_F(GroupSelection, FamilyGroupAndGroupsLeftOut) {
  // Group 100 also buys and sells in the period: leaving it out removes every branch.
  PurchaseInvoice(1, 1, "F", Day(2023, 3, 10));
  Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 5, .mercadoria = 50});
  SalesInvoice(1, 1, "N", Day(2023, 3, 12));
  Add(SalesLine{.invoice = 1, .produto = 1, .material = 1001, .quantidade = 2, .peso = 2, .valor = 20});
  SalesInvoice(2, 2, "N", Day(2023, 3, 13));
  Add(SalesLine{.invoice = 2, .produto = 2, .material = 1002, .quantidade = 1, .peso = 1, .valor = 10});
  struct Case {
    const char* what;
    double familia, grupo;
    std::initializer_list<double> leftOut;
    std::map<int, double> expected;
  };
  // A group that is both chosen and left out yields no row, so leaving out wins. Group 100 also
  // disappears in the third case even though it buys and sells.
  const Case cases[] = {
      {"família 2", 2, 0, {}, {{300, 4}}},
      {"grupo 200", 0, 200, {}, {{200, 3}}},
      {"grupo 100 desconsiderado", 0, 0, {100}, {{200, 3}, {300, 4}}},
      {"grupo 100 escolhido e desconsiderado", 0, 100, {100}, {}},
  };
  for (const Case& c : cases) {
    // List key 3 holds the groups left out.
    List(3, c.leftOut);
    RunParameters parameters;
    parameters.familia = c.familia;
    parameters.grupo = c.grupo;
    Run(parameters);
    EXPECT_EQ(Column(Groups(), "QUANTIDADE_ESTOQUE_FINAL"), c.expected) << c.what;
  }
  // The list is emptied so the last run sees group 100 again. Its sales are invoice 1's 2 units
  // and 20, less the category-2 return of 1 unit and 10.
  List(3, {});
  Run();
  ExpectColumns(Groups().at(100), {{"COMPRA_QUANTIDADE", 5}, {"VENDA_QUANTIDADE", 1}, {"VENDA_VALOR", 10}},
                "grupo 100 com movimento");
}

TEST_F(StatementsTest, AMaterialWithTwoProductRowsCountsOnce) {
  // This adds a second product row for material 1001. The figures below must show no doubling: the
  // opening value is 10 × 2 = 20, not 40.
  Script(QStringLiteral(
      "insert into norva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, "
      "codigo_unidade_medida, sequencial_linha, preco_unitario) values (6, '10012', 1001, 'Arroz 5 kg', "
      "'UN', 1, 5)"));
  Movement(1001, 10, Day(2023, 2, 1), 10);
  Cost(1001, 1, Day(2023, 2, 1), 2);
  PurchaseInvoice(1, 1, "F", Day(2023, 3, 10));
  Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 5, .mercadoria = 50});
  SalesInvoice(1, 1, "N", Day(2023, 3, 12));
  Add(SalesLine{.invoice = 1, .produto = 6, .material = 1001, .quantidade = 2, .peso = 2, .valor = 30});
  Run();
  ExpectColumns(Groups().at(100),
                {{"QUANTIDADE_ESTOQUE_INICIAL", 10},
                 {"VALOR_ESTOQUE_INICIAL", 20},
                 {"QUANTIDADE_ESTOQUE_FINAL", 10},
                 {"VALOR_ESTOQUE_FINAL", 20},
                 {"COMPRA_QUANTIDADE", 5},
                 {"COMPRA_VALOR", 50},
                 {"VENDA_QUANTIDADE", 2},
                 {"VENDA_VALOR", 30}},
                "grupo 100");
}

TEST_F(StatementsTest, NoRowsStillOpensTheChainWithZeros) {
  // No row has stock or movement, so Qr_Relatorio is empty. The queries chained after it still
  // open, and Number reads their null figures as 0.
  Run();
  EXPECT_TRUE(chain_->relatorio.IsEmpty());
  EXPECT_EQ(Number(chain_->lucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO"), 0);
  EXPECT_EQ(Number(chain_->lucroLiquido, "PERC_SOBRE_FATURAMENTO"), 0);
  EXPECT_TRUE(chain_->despesaContabil.IsEmpty());
}

}  // namespace
}  // namespace income_statement::testing
