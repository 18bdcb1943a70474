// Qr_Recebimentos, Qr_Pagamento, Qr_LucroBrutoAtualizado and Qr_LucroLiquido, and the
// values the chain carries between the queries.
#include "tests/reports/income_statement/StatementsFixture.h"

#include "reports/income_statement/Statements.h"

namespace income_statement::testing {
namespace {

// Holds the surcharge total in first and the discount total in second, as Receipts and Payments
// read them.
struct Pair {
  double first, second;
};

// Reads the customer surcharge and discount totals from the current record of the recebimentos
// query, so the chain must have run first.
Pair Receipts(StatementChain& chain) {
  return {Number(chain.recebimentos, "ACRESCIMO"), Number(chain.recebimentos, "DESCONTO")};
}
// Does the same for suppliers, from the pagamento query's PAGAMENTO_ACRESCIMO and
// PAGAMENTO_DESCONTO.
Pair Payments(StatementChain& chain) {
  return {Number(chain.pagamento, "PAGAMENTO_ACRESCIMO"), Number(chain.pagamento, "PAGAMENTO_DESCONTO")};
}

// The receipts cover the three sources, several settlement types, two local companies, company 2
// and a cancelled invoice. The sums in the test's cases trace which of them pass each filter.
class CustomerReceipts : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    Add(Receivable{.titulo = 1});
    Add(Receipt{.source = ReceiptSource::Titulo,
                .titulo = 1,
                .data = Day(2023, 3, 10),
                .acrescimo1 = 5,
                .desconto1 = 10});
    Add(Receivable{.titulo = 2});
    // The cheque receipt's two surcharge fields add up: 1 + 2 = 3.
    Add(Receipt{.source = ReceiptSource::Cheque,
                .titulo = 2,
                .data = Day(2023, 3, 11),
                .acrescimo1 = 1,
                .acrescimo2 = 2,
                .desconto2 = 2});
    Add(Receivable{.titulo = 3});
    Add(Receipt{.source = ReceiptSource::Fatura,
                .titulo = 3,
                .data = Day(2023, 3, 12),
                .acrescimo1 = 4,
                .desconto1 = 1,
                .tipoBaixa = 1});
    // The receipt with settlement type 3 still adds its 0.5, while the one settled by a linked
    // invoice adds neither of its 100s.
    Add(Receipt{.source = ReceiptSource::Fatura,
                .titulo = 3,
                .data = Day(2023, 3, 12),
                .acrescimo1 = 0.5,
                .tipoBaixa = 3});
    Add(Receipt{.source = ReceiptSource::Fatura,
                .titulo = 3,
                .data = Day(2023, 3, 12),
                .acrescimo1 = 100,
                .desconto1 = 100,
                .tipoBaixa = 4});  // settled by a linked invoice
    Add(Receivable{.titulo = 4});
    // Received at noon of the period's last day, which counts whole.
    Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 4, .data = Day(2023, 3, 31, 12), .acrescimo1 = 7});
    // Title 6 belongs to local company 2, so it counts in the default and local-2 cases only.
    // Title 7, of company 2, counts only when company 2 is chosen.
    Add(Receivable{.titulo = 6, .empresaLocal = 2});
    Add(Receipt{.source = ReceiptSource::Titulo,
                .titulo = 6,
                .data = Day(2023, 3, 5),
                .acrescimo1 = 20,
                .desconto1 = 30});
    Add(Receivable{.titulo = 7, .empresa = 2, .empresaLocal = 2});
    Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 7, .data = Day(2023, 3, 5), .acrescimo1 = 1000});
    // A title of a cancelled invoice.
    Add(Receivable{.titulo = 8});
    // Invoice 1, passed "C", is linked to title 8 through relacionamento_titulo_receber. Title 8's
    // 500 and 500 appear in no case.
    SalesInvoice(1, 1, "C", Day(2023, 3, 1));
    Script(
        QStringLiteral("insert into norva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                       "sequencial_nota_saida) values (8, 1)"));
    Add(Receipt{.source = ReceiptSource::Titulo,
                .titulo = 8,
                .data = Day(2023, 3, 5),
                .acrescimo1 = 500,
                .desconto1 = 500});
  }
};

TEST_F(CustomerReceipts, SurchargesAndDiscountsOfTheThreeReceiptSources) {
  struct Case {
    const char* what;
    RunParameters parameters;
    Pair expected;
  };
  RunParameters base;
  // Each parameter set is a copy of the defaults with one field changed.
  RunParameters local1 = base, local2 = base, allCompanies = base, company2 = base, cutOff = base;
  // Local company 1 takes every title but 6: surcharges 5 + 3 + 4 + 0.5 + 7 = 19.5 and discounts
  // 10 + 2 + 1 = 13.
  local1.localCompany = 1;
  local2.localCompany = 2;
  // Company 0 selects nothing here, unlike the expense query, where it takes every company.
  allCompanies.company = 0;
  company2.company = 2;
  // Base date 11/03 keeps titles 1 (10/03), 2 (11/03) and 6 (05/03): surcharges 5 + 3 + 20 and
  // discounts 10 + 2 + 30. Titles 3 and 4 fall after it.
  cutOff.dataBase = Day(2023, 3, 11);
  // Without any abatement the discounts still count: 10 + 2 + 1 (+ 30 of local company 2).
  const Case cases[] = {
      {"todas as empresas locais", base, {5 + 3 + 4 + 0.5 + 7 + 20, 10 + 2 + 1 + 30}},
      {"empresa local 1", local1, {19.5, 13}},
      {"empresa local 2", local2, {20, 30}},
      {"empresa 0 não seleciona nada", allCompanies, {0, 0}},
      {"empresa 2", company2, {1000, 0}},
      {"data base 11/03", cutOff, {5 + 3 + 20, 10 + 2 + 30}},
  };
  for (const Case& c : cases) {
    Run(c.parameters);
    const Pair result = Receipts(*chain_);
    EXPECT_NEAR(result.first, c.expected.first, 1e-9) << c.what;
    EXPECT_NEAR(result.second, c.expected.second, 1e-9) << c.what;
  }
}

// Each abatement adds once per title, however many receipts it has. A full abatement equal to the
// receipt's discounts adds nothing more. The total is 155 + 80 + 70 + 70 = 375, and no surcharge
// is recorded anywhere.
TEST_F(StatementsTest, AbatementsCountOncePerTitleAndNotWhenAlreadyTakenAsDiscount) {
  // Partial abatement of 150 on a title received twice in the period: 5 + 150.
  Add(Receivable{.titulo = 1});
  // The instruction text carries a decimal-comma amount, and the 40 on the same title adds
  // nothing.
  Instruction(1, 13, Day(2023, 3, 2), "150,00");
  Instruction(1, 15, Day(2023, 3, 2), "40,00");  // returned by the bank
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 10), .desconto1 = 5});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 20)});
  // Full abatement of 80 already taken as the receipt's discount (50 + 30): 80.
  Add(Receivable{.titulo = 2});
  Instruction(2, 12, Day(2023, 3, 1), "80,00");
  Add(Receipt{.source = ReceiptSource::Titulo,
              .titulo = 2,
              .data = Day(2023, 3, 10),
              .desconto1 = 50,
              .desconto2 = 30});
  // Full abatement of 70 taken as a cheque receipt's discount 70 + nothing: 70.
  Add(Receivable{.titulo = 3});
  // The cheque receipt's lone discount of 70 equals the abatement, so 70 counts once.
  Instruction(3, 11, Day(2023, 3, 1), "70,00");
  Add(Receipt{.source = ReceiptSource::Cheque, .titulo = 3, .data = Day(2023, 3, 10), .desconto1 = 70});
  // Full abatement of 60 not taken as discount: 10 + 60.
  Add(Receivable{.titulo = 4});
  // The 60 abatement differs from the 10 discount, so both count: 70.
  Instruction(4, 12, Day(2023, 3, 1), "60,00");
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 4, .data = Day(2023, 3, 10), .desconto1 = 10});
  // A due date instruction carries a date, never read as a number.
  Add(Receivable{.titulo = 5});
  Instruction(5, 14, Day(2023, 3, 1), "15/04/2023");
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 5, .data = Day(2023, 3, 10)});
  // Abatements that do not count: no receipt in the period, written off, title still open,
  // instruction after the base date.
  Add(Receivable{.titulo = 6});
  Instruction(6, 13, Day(2023, 3, 2), "90,00");
  // Written off on 30/03, title 7 keeps its 25 out even though it has a receipt on 10/03.
  Add(Receivable{.titulo = 7, .baixaPerda = Day(2023, 3, 30)});
  Instruction(7, 13, Day(2023, 3, 2), "25,00");
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 7, .data = Day(2023, 3, 10)});
  // Title 8's 35 and title 9's 45, dated 02/05, stay out too. Title 6, with no receipt, never adds
  // its 90.
  Add(Receivable{.titulo = 8, .tipoBaixa = {}});
  Instruction(8, 13, Day(2023, 3, 2), "35,00");
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 8, .data = Day(2023, 3, 10)});
  Add(Receivable{.titulo = 9});
  Instruction(9, 13, Day(2023, 5, 2), "45,00");
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 9, .data = Day(2023, 3, 10)});

  Run();
  const Pair result = Receipts(*chain_);
  EXPECT_NEAR(result.first, 0, 1e-9);
  EXPECT_NEAR(result.second, 155 + 80 + 70 + 70, 1e-9);
}

// Discounts count on their receipt's date. An abatement counts once, in the period holding the
// title's first receipt that the statement reads, up to the base date.
TEST_F(StatementsTest, AbatementsCountInThePeriodOfTheTitlesFirstReceipt) {
  // Title 1: partial abatement of 150, received on 10/03 (discount 5) and 10/04 (7).
  Add(Receivable{.titulo = 1});
  Instruction(1, 13, Day(2023, 3, 2), "150,00");
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 10), .desconto1 = 5});
  // Title 1's April cheque discount of 7 counts only in April, while its abatement of 150 stays in
  // March.
  Add(Receipt{.source = ReceiptSource::Cheque, .titulo = 1, .data = Day(2023, 4, 10), .desconto1 = 7});
  // Title 2: full abatement of 80, taken as the discount of its second receipt, in April: it
  // never counts as an abatement, not even in March.
  Add(Receivable{.titulo = 2});
  Instruction(2, 12, Day(2023, 3, 1), "80,00");
  // The March discount of 1 still counts in March, even though the abatement is never added.
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 2, .data = Day(2023, 3, 20), .desconto1 = 1});
  Add(Receipt{.source = ReceiptSource::Fatura,
              .titulo = 2,
              .data = Day(2023, 4, 20),
              .desconto1 = 80,
              .tipoBaixa = 2});
  // Title 3: partial abatement of 60, first received on 15/02, again on 15/03 (discount 2).
  Add(Receivable{.titulo = 3});
  Instruction(3, 13, Day(2023, 2, 1), "60,00");
  // The 60 goes to February, where title 3 was first received, and March gets only the discount of
  // 2.
  Add(Receipt{.source = ReceiptSource::Fatura, .titulo = 3, .data = Day(2023, 2, 15), .tipoBaixa = 1});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 3, .data = Day(2023, 3, 15), .desconto1 = 2});
  // Title 4: partial abatement of 40; settled in part on 15/02 by a linked invoice, which the
  // statement does not read, and received at 15:10 of 31/03: March holds its first receipt.
  Add(Receivable{.titulo = 4});
  Instruction(4, 13, Day(2023, 2, 1), "40,00");
  // Since this linked-invoice settlement is not read, the receipt at 15:10 of 31/03 is the first
  // one. It still counts whole with base date 31/03.
  Add(Receipt{.source = ReceiptSource::Fatura, .titulo = 4, .data = Day(2023, 2, 15), .tipoBaixa = 4});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 4, .data = Day(2023, 3, 31, 15, 10)});

  struct Case {
    const char* what;
    double from, to, dataBase;
    double desconto;
  };
  const double february = Day(2023, 2, 1), march = Day(2023, 3, 1), april = Day(2023, 4, 1);
  const double endFebruary = Day(2023, 2, 28), endMarch = Day(2023, 3, 31), endApril = Day(2023, 4, 30);
  const double base = Day(2023, 4, 30), baseMarch = Day(2023, 3, 31);
  // March = 5 + 150 + 1 + 2 + 40 = 198, April = 7 + 80 = 87 and February = 60. Ranges add their
  // months. Base 31/03 removes every April receipt, and base 12/03 leaves only title 1's receipt
  // of 10/03.
  const Case cases[] = {
      {"fevereiro: o primeiro recebimento do título 3", february, endFebruary, base, 60},
      {"março: títulos 1 e 4; o 3 foi recebido antes; o 2 já tomado como desconto", march, endMarch, base,
       5 + 150 + 1 + 2 + 40},
      {"abril: só os descontos", april, endApril, base, 7 + 80},
      {"março e abril: a soma dos dois meses", march, endApril, base, 5 + 150 + 1 + 2 + 40 + 7 + 80},
      {"fevereiro a abril: a soma dos três meses", february, endApril, base,
       60 + 5 + 150 + 1 + 2 + 40 + 7 + 80},
      {"março, data base 31/03: o recebimento de março decide", march, endMarch, baseMarch,
       5 + 150 + 1 + 2 + 40},
      {"abril, data base 31/03: nenhum recebimento lido", april, endApril, baseMarch, 0},
      {"março e abril, data base 31/03: o mesmo que março", march, endApril, baseMarch, 5 + 150 + 1 + 2 + 40},
      {"março, data base 12/03: só o título 1", march, endMarch, Day(2023, 3, 12), 5 + 150},
  };
  for (const Case& c : cases) {
    RunParameters parameters;
    parameters.dataInicial = c.from;
    parameters.dataFinal = c.to;
    parameters.dataBase = c.dataBase;
    Run(parameters);
    EXPECT_NEAR(Receipts(*chain_).second, c.desconto, 1e-9) << c.what;
  }
}

// Supplier surcharges and discounts are cut to cents rather than rounded: 1.239 + 1 = 2.239 gives
// 2.23 and 5.555 gives 5.55, where rounding would give 2.24 and 5.56.
TEST_F(StatementsTest, SupplierSurchargesAndDiscountsTruncatedToCents) {
  Add(Payable{.titulo = 1,
              .valor = 100,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  Add(Payment{.titulo = 1,
              .data = Day(2023, 3, 10),
              .liquido = 100,
              .acrescimo1 = 1.239,
              .acrescimo2 = 1,
              .desconto1 = 5.555});  // 2.23 and 5.55
  Add(Payable{.titulo = 2,
              .valor = 100,
              .vencimento = Day(2023, 3, 12),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  // The invoice-payment settlement counts its 0.5 and 1, while the linked-invoice one counts
  // neither of its 9s.
  Add(Payment{.titulo = 2,
              .data = Day(2023, 3, 12),
              .liquido = 50,
              .acrescimo1 = 0.5,
              .desconto1 = 1,
              .tipoBaixa = 2});
  Add(Payment{.titulo = 2,
              .data = Day(2023, 3, 12),
              .liquido = 50,
              .acrescimo1 = 9,
              .desconto1 = 9,
              .tipoBaixa = 4});  // settled by a linked invoice
  // An abated title: its slip fee, by issue date.
  Add(Payable{.titulo = 3,
              .valor = 100,
              .vencimento = Day(2023, 4, 5),
              .emissao = Day(2023, 3, 5),
              .criacao = Day(2023, 3, 5),
              .abatimento = 20,
              .taxaBoleto = 3.5});
  // Titles 4 (origem F) and 5 (situacao P) are paid in the period, but their surcharges of 50 and
  // 60 appear in no case.
  Add(Payable{.titulo = 4,
              .valor = 100,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1),
              .origem = "F"});
  Add(Payment{.titulo = 4, .data = Day(2023, 3, 10), .liquido = 100, .acrescimo1 = 50});
  Add(Payable{.titulo = 5,
              .valor = 100,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1),
              .situacao = "P"});
  Add(Payment{.titulo = 5, .data = Day(2023, 3, 10), .liquido = 100, .acrescimo1 = 60});
  Add(Payable{.titulo = 6,
              .valor = 100,
              .vencimento = Day(2023, 3, 31),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  // Title 6's 0.25 on 31/03 counts, while the 70 on 01/04 falls outside the period.
  Add(Payment{.titulo = 6, .data = Day(2023, 3, 31), .liquido = 50, .acrescimo1 = 0.25});
  Add(Payment{.titulo = 6, .data = Day(2023, 4, 1), .liquido = 50, .acrescimo1 = 70});

  struct Case {
    const char* what;
    double company;
    double dataBase;
    Pair expected;
  };
  // Surcharges are 2.23 + 0.5 + title 3's slip fee 3.5 + 0.25 = 6.48, and discounts are 5.55 + 1 =
  // 6.55. Base 11/03 keeps title 1's payment of 10/03 and the slip fee of title 3, issued 05/03.
  // Company 0 selects nothing.
  const Case cases[] = {
      {"período", 1, Day(2023, 4, 30), {2.23 + 0.5 + 3.5 + 0.25, 5.55 + 1}},
      {"data base 11/03", 1, Day(2023, 3, 11), {2.23 + 3.5, 5.55}},
      {"empresa 0 não seleciona nada", 0, Day(2023, 4, 30), {0, 0}},
  };
  for (const Case& c : cases) {
    RunParameters parameters;
    parameters.company = c.company;
    parameters.dataBase = c.dataBase;
    Run(parameters);
    const Pair result = Payments(*chain_);
    EXPECT_NEAR(result.first, c.expected.first, 1e-9) << c.what;
    EXPECT_NEAR(result.second, c.expected.second, 1e-9) << c.what;
  }
}

// The two one-row statements run with the parameters set directly.
class ProfitStatements : public StatementsTest {
 protected:
  // Runs one named statement on its own. Its SQL is StatementLines joined with newlines, and each
  // parameter is bound by name. A value binds as a float, and an empty Amount binds as a
  // Float-typed null.
  db::Query& Open(const char* name, const std::vector<std::pair<const char*, Amount>>& parameters) {
    // Replacing query_ destroys the query from the previous call, so a reference returned earlier
    // must not be used after the next Open.
    query_ = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    query_->SQL().SetText(StatementLines(QString::fromLatin1(name)).join(QLatin1Char('\n')));
    for (const auto& [parameter, value] : parameters) {
      db::Param& p = query_->ParamByName(QString::fromLatin1(parameter));
      if (value) {
        p.SetAsFloat(*value);
      } else {
        // Sets the Float type and then clears the value, so the parameter is a typed null.
        p.SetDataType(db::FieldType::Float);
        p.Clear();
      }
    }
    query_->Open();
    return *query_;
  }
  std::unique_ptr<db::Query> query_;
};

TEST_F(ProfitStatements, UpdatedGrossProfit) {
  db::Query& q = Open("Qr_LucroBrutoAtualizado", {{"lucro_bruto", 1000},
                                                  {"desconto_cliente", 13},
                                                  {"juros_cliente", 12},
                                                  {"desconto_fornecedor", 5.55},
                                                  {"juros_fornecedor", 5.73}});
  EXPECT_EQ(q.Fields().FieldNames(), QStringList({"LUCRO_BRUTO", "LUCRO_BRUTO_ATUALIZADO"}));
  EXPECT_NEAR(Number(q, "LUCRO_BRUTO"), 1000, 1e-9);
  // 1000 - 13 + 12 + 5.55 - 5.73 = 998.82. Customer discounts lower the profit and customer
  // interest raises it, while supplier discounts raise it and supplier interest lowers it.
  EXPECT_NEAR(Number(q, "LUCRO_BRUTO_ATUALIZADO"), 1000 - 13 + 12 + 5.55 - 5.73, 1e-9);

  // Nulls count as 0. With only juros_cliente 7 set, LUCRO_BRUTO comes back as 0 rather than null,
  // and the updated profit comes back as 7.
  db::Query& nulls = Open("Qr_LucroBrutoAtualizado", {{"lucro_bruto", {}},
                                                      {"desconto_cliente", {}},
                                                      {"juros_cliente", 7},
                                                      {"desconto_fornecedor", {}},
                                                      {"juros_fornecedor", {}}});
  EXPECT_FALSE(nulls.FieldByName(QStringLiteral("LUCRO_BRUTO")).IsNull());
  EXPECT_NEAR(Number(nulls, "LUCRO_BRUTO"), 0, 1e-9);
  EXPECT_NEAR(Number(nulls, "LUCRO_BRUTO_ATUALIZADO"), 7, 1e-9);
}

TEST_F(ProfitStatements, NetProfitAndItsShareOfSales) {
  struct Case {
    const char* what;
    Amount lucro, despesas, venda;
    double liquido, percentual;
  };
  // Net profit is gross profit plus the already negative expenses: 998.82 - 300 = 698.82. Its
  // share is net over sales times 100. Sales of 0 or null give a share of 0, and null expenses add
  // nothing, leaving 100.
  const Case cases[] = {
      {"vendas", 998.82, -300, 720, 698.82, 698.82 / 720 * 100},
      {"vendas zero", 100, -300, 0, -200, 0},
      {"vendas nulas", 100, {}, {}, 100, 0},
  };
  for (const Case& c : cases) {
    db::Query& q = Open("Qr_LucroLiquido",
                        {{"lucro_bruto", c.lucro}, {"total_despesas", c.despesas}, {"valor_Venda", c.venda}});
    EXPECT_EQ(q.Fields().FieldNames(), QStringList({"LUCRO_BRUTO", "LUCRO_LIQUIDO", "TRANSF_LUCROS_PREJUIZOS",
                                                    "SALDO_APURADO_PERIODO", "PERC_SOBRE_FATURAMENTO"}))
        << c.what;
    EXPECT_NEAR(Number(q, "LUCRO_LIQUIDO"), c.liquido, 1e-9) << c.what;
    // In every case TRANSF_LUCROS_PREJUIZOS repeats the net profit and SALDO_APURADO_PERIODO is 0.
    EXPECT_NEAR(Number(q, "TRANSF_LUCROS_PREJUIZOS"), c.liquido, 1e-9) << c.what;
    EXPECT_EQ(Number(q, "SALDO_APURADO_PERIODO"), 0) << c.what;
    EXPECT_NEAR(Number(q, "PERC_SOBRE_FATURAMENTO"), c.percentual, 1e-9) << c.what;
  }
}

// One sale of 930, one receipt (surcharge 5, discount 10) and one payment of 600 (surcharge 2.23,
// discount 5.55) let each query's figure be traced into the next.
TEST_F(StatementsTest, TheChainCarriesEachFigureIntoTheNextQuery) {
  SalesInvoice(1, 1, "N", Day(2023, 3, 20));
  Add(SalesLine{.invoice = 1, .produto = 1, .material = 1001, .quantidade = 30, .peso = 30, .valor = 930});
  Add(Receivable{.titulo = 1});
  Add(Receipt{.source = ReceiptSource::Titulo,
              .titulo = 1,
              .data = Day(2023, 3, 10),
              .acrescimo1 = 5,
              .desconto1 = 10});
  Add(Payable{.titulo = 1,
              .valor = 600,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(1, 500, {}, 600);
  Add(Payment{.titulo = 1, .data = Day(2023, 3, 10), .liquido = 600, .acrescimo1 = 2.23, .desconto1 = 5.55});
  Run();
  // 930 - 10 + 5 + 5.55 - 2.23 = 928.32; net 928.32 - 600
  EXPECT_NEAR(Number(chain_->relatorio, "LUCRO_BRUTO"), 930, 1e-9);
  EXPECT_NEAR(Number(chain_->lucroBrutoAtualizado, "LUCRO_BRUTO"), 930, 1e-9);
  EXPECT_NEAR(Number(chain_->lucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO"), 928.32, 1e-9);
  EXPECT_NEAR(Number(chain_->despesaContabil, "VALOR_TOTAL"), -600, 1e-9);
  // The net profit query's LUCRO_BRUTO is the updated 928.32, not the invoice's 930, and the net
  // is 928.32 - 600 = 328.32. Its share is still taken over the sales of 930.
  EXPECT_NEAR(Number(chain_->lucroLiquido, "LUCRO_BRUTO"), 928.32, 1e-9);
  EXPECT_NEAR(Number(chain_->lucroLiquido, "LUCRO_LIQUIDO"), 328.32, 1e-9);
  EXPECT_NEAR(Number(chain_->lucroLiquido, "PERC_SOBRE_FATURAMENTO"), 328.32 / 930 * 100, 1e-9);
}

TEST_F(StatementsTest, TheLastDayAndTheBaseDateCountWholeAtAnyTimeOfDay) {
  // Period March, base date 31/03: every record below is dated on 31/03 at a time of day,
  // except the receipt of title 2, at the first moment of 01/04.
  Add(Receivable{.titulo = 1, .vencimento = Day(2023, 3, 31), .empenho = 502});
  Add(Receipt{.source = ReceiptSource::Titulo,
              .titulo = 1,
              .data = Day(2023, 3, 31, 15, 10),
              .acrescimo1 = 7,
              .desconto1 = 2,
              .liquido = 100});
  Add(Receivable{.titulo = 2, .vencimento = Day(2023, 3, 31), .empenho = 502});
  // At the first moment of 01/04, title 2's receipt is outside both the period and the base date,
  // so its surcharge of 50 is missing from the totals.
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 2, .data = Day(2023, 4, 1), .acrescimo1 = 50});
  Add(Payable{.titulo = 3,
              .valor = 400,
              .vencimento = Day(2023, 3, 31),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(3, 500, {}, 400);
  Add(Payment{
      .titulo = 3, .data = Day(2023, 3, 31, 10, 20), .liquido = 400, .acrescimo1 = 5, .desconto1 = 6});
  Add(BankMovement{.id = 1, .especie = "DB", .valor = 30, .data = Day(2023, 3, 31, 17, 5)});
  // Title 4, paid on 20/03, converted into another at 14:00 of the base date: left out.
  Add(Payable{.titulo = 4,
              .valor = 200,
              .vencimento = Day(2023, 3, 20),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(4, 501, {}, 200);
  Add(Payment{.titulo = 4, .data = Day(2023, 3, 20), .liquido = 200});
  // A conversion at 14:00 of the base date still counts as by the base date. It takes title 4,
  // with its 200 on account 501, out of the rows.
  Script(QStringLiteral(
             "insert into norva_fin.conversao_titulo_pagar (sequencial_conversao, codigo_empresa, data) "
             "values (1, 1, %1);\n"
             "insert into norva_fin.item_conversao_pagar (sequencial_conversao, sequencial_titulo_pagar) "
             "values (1, 4)")
             .arg(Day(2023, 3, 31, 14)));

  RunParameters parameters;
  parameters.dataBase = Day(2023, 3, 31);
  parameters.bankDebits = true;
  parameters.credits = true;
  Run(parameters);
  // Only the 31/03 records count: the receipt's 7 and 2 and the payment's 5 and 6.
  EXPECT_NEAR(Receipts(*chain_).first, 7, 1e-9);
  EXPECT_NEAR(Receipts(*chain_).second, 2, 1e-9);
  EXPECT_NEAR(Payments(*chain_).first, 5, 1e-9);
  EXPECT_NEAR(Payments(*chain_).second, 6, 1e-9);
  // Title 3's payment; the bank debit 30 and title 1's credit 100 on account 502.
  EXPECT_EQ(ExpenseRows(), QStringList({"500|||0|-400|-400", "502|||100|-30|70"}));
}

// Every financial record is dated 20/03, after base date 15/03, so for both tipoData values
// nothing remains. Title 1, due 10/03 before the base date, is still left out because its payment
// comes after it.
TEST_F(StatementsTest, DataBaseCutsOffEveryFinancialRecord) {
  Add(Receivable{.titulo = 1});
  Add(Receipt{.source = ReceiptSource::Titulo,
              .titulo = 1,
              .data = Day(2023, 3, 20),
              .acrescimo1 = 3,
              .desconto1 = 4});
  Add(Payable{.titulo = 1,
              .valor = 600,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(1, 500, {}, 600);
  Add(Payment{.titulo = 1, .data = Day(2023, 3, 20), .liquido = 600, .acrescimo1 = 5, .desconto1 = 6});
  Add(BankMovement{.id = 1, .especie = "DB", .valor = 10, .data = Day(2023, 3, 20)});
  RunParameters parameters;
  parameters.bankDebits = true;
  parameters.dataBase = Day(2023, 3, 15);
  for (const QString& tipoData : {QStringLiteral("V"), QStringLiteral("B")}) {
    parameters.tipoData = tipoData;
    Run(parameters);
    EXPECT_EQ(Receipts(*chain_).first + Receipts(*chain_).second, 0) << tipoData.toStdString();
    EXPECT_EQ(Payments(*chain_).first + Payments(*chain_).second, 0) << tipoData.toStdString();
    EXPECT_TRUE(chain_->despesaContabil.IsEmpty()) << tipoData.toStdString();
  }
}

}  // namespace
}  // namespace income_statement::testing
