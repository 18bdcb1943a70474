// Qr_DespesaContabil: expenses per account (and cost object) from payments, bank
// movements and receipts. Rows read "account|cost object|description|credit|debit|balance".
#include "tests/reports/income_statement/StatementsFixture.h"

namespace income_statement::testing {
namespace {

// Title 1: 1000 due 10/03, issued 15/02, created 01/03 08:00, split 600 to account 500 and
// cost object 1, 400 to account 501 and cost object 2, paid in full on 10/03.
class Expenses : public StatementsTest {
 protected:
  // Every Expenses test starts from title 1 alone, so its two split rows, kTitle1Account500 and
  // kTitle1Account501, show up in most expected lists. CostSplit takes the title, account, cost
  // object and amount, and the 1000 paid is shared 600 and 400 along those amounts.
  void SetUp() override {
    StatementsTest::SetUp();
    Add(Payable{.titulo = 1,
                .valor = 1000,
                .vencimento = Day(2023, 3, 10),
                .emissao = Day(2023, 2, 15),
                .criacao = Day(2023, 3, 1, 8)});
    CostSplit(1, 500, 1, 600);
    CostSplit(1, 501, 2, 400);
    Add(Payment{.titulo = 1, .data = Day(2023, 3, 10), .liquido = 1000});
  }
  // Runs the whole chain again with these parameters before reading the rows, so each case in a
  // loop sees only its own parameters applied to the data added so far.
  QStringList Rows(const RunParameters& parameters) {
    Run(parameters);
    return ExpenseRows();
  }
  // Moves the expense query to a record number and reads the named column there as a number.
  // Callers pass 1-based numbers (row + 1), and the chain must already have run, as Rows does.
  double Column(int row, const char* column) {
    chain_->despesaContabil.SetRecNo(row);
    return Number(chain_->despesaContabil, column);
  }
};

// Per-account rows leave both cost object columns empty. Debits are negative and the balance is
// credit plus debit, so 0 and -600 give -600.
const QString kTitle1Account500 = QStringLiteral("500|||0|-600|-600");
const QString kTitle1Account501 = QStringLiteral("501|||0|-400|-400");

// Titles 2 to 6 each sit on one side of a filter, so the cases show which titles the date type,
// cut-off, company and account filters let through.
TEST_F(Expenses, PeriodRelatedToTheChosenDateOfTheTitle) {
  // Title 2: due 10/04, issued 05/03, created 28/02, invoice payment on 25/03.
  Add(Payable{.titulo = 2,
              .valor = 300,
              .vencimento = Day(2023, 4, 10),
              .emissao = Day(2023, 3, 5),
              .criacao = Day(2023, 2, 28, 9, 30)});
  // An empty cost object puts the split under no cost object.
  CostSplit(2, 502, {}, 300);
  Add(Payment{.titulo = 2, .data = Day(2023, 3, 25), .liquido = 300, .tipoBaixa = 2});
  // Title 3: a non-cash settlement never counts.
  Add(Payable{.titulo = 3,
              .valor = 200,
              .vencimento = Day(2023, 3, 15),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(3, 502, {}, 200);
  Add(Payment{.titulo = 3, .data = Day(2023, 3, 15), .liquido = 200, .tipoBaixa = 3});
  // Title 4: due 20/03, issued and created in January, paid on 05/04.
  Add(Payable{.titulo = 4,
              .valor = 500,
              .vencimento = Day(2023, 3, 20),
              .emissao = Day(2023, 1, 10),
              .criacao = Day(2023, 1, 10)});
  CostSplit(4, 500, 1, 500);
  Add(Payment{.titulo = 4, .data = Day(2023, 4, 5), .liquido = 500});
  // Title 5: rejected.
  Add(Payable{.titulo = 5,
              .valor = 100,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1),
              .situacao = "R"});
  CostSplit(5, 500, {}, 100);
  Add(Payment{.titulo = 5, .data = Day(2023, 3, 10), .liquido = 100});
  // Title 6: company 2.
  Add(Payable{.titulo = 6,
              .valor = 70,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 10),
              .criacao = Day(2023, 3, 10),
              .empresa = 2,
              .empresaLocal = 2});
  CostSplit(6, 501, {}, 70);
  Add(Payment{.titulo = 6, .data = Day(2023, 3, 10), .liquido = 70});

  struct Case {
    const char* what;
    RunParameters parameters;
    QStringList rows;
  };
  // Each RunParameters starts from its defaults and changes one field. due keeps every default,
  // and its rows show the defaults select by due date over a period that takes title 4 (due 20/03)
  // but not title 2 (due 10/04), and leave company 2 out.
  RunParameters due, settled, issued, created, cutOff, allCompanies, account501;
  settled.tipoData = QStringLiteral("B");
  issued.tipoData = QStringLiteral("E");
  created.tipoData = QStringLiteral("C");
  cutOff.dataBase = Day(2023, 4, 1);
  allCompanies.company = 0;
  account501.empenho = 501;
  // By due date, account 500 holds title 1's 600 plus title 4's 500, which is 1100. By settlement,
  // title 2 (paid 25/03) adds account 502 and title 4 (paid 05/04) drops out. By issue date only
  // title 2, issued 05/03, remains. By creation date, title 2 (28/02) and title 4 (January) fall
  // out. Base date 01/04 drops title 4, which is paid after it. Company 0 brings in title 6: 400 +
  // 70 = 470 on account 501. Titles 3 and 5 appear in no case.
  const Case cases[] = {
      {"vencimento", due, {"500|||0|-1100|-1100", kTitle1Account501}},
      {"baixa", settled, {kTitle1Account500, kTitle1Account501, "502|||0|-300|-300"}},
      {"emissão", issued, {"502|||0|-300|-300"}},
      {"criação", created, {kTitle1Account500, kTitle1Account501}},
      {"vencimento, pagamento depois da data base", cutOff, {kTitle1Account500, kTitle1Account501}},
      {"vencimento, todas as empresas", allCompanies, {"500|||0|-1100|-1100", "501|||0|-470|-470"}},
      {"vencimento, conta 501", account501, {kTitle1Account501}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.parameters), c.rows) << c.what;
}

TEST_F(Expenses, BankMovementsAndReceiptsByTheTwoOptions) {
  // Only movements 1 and 3 (100 + 30 = 130) reach account 502 as debits, and with credits only
  // movement 2's 40 adds to its credit. Movement 3 at 18:00 of 31/03 still counts, while movement
  // 4 on 01/04 stays out even with base date 30/04.
  Add(BankMovement{.id = 1, .especie = "DB", .valor = 100, .data = Day(2023, 3, 10)});
  Add(BankMovement{.id = 2, .especie = "CR", .valor = 40, .data = Day(2023, 3, 12)});
  Add(BankMovement{.id = 3, .especie = "DB", .valor = 30, .data = Day(2023, 3, 31, 18)});
  Add(BankMovement{.id = 4, .especie = "DB", .valor = 70, .data = Day(2023, 4, 1)});
  // Movements already counted elsewhere or not expenses at all.
  Add(BankMovement{.id = 5, .especie = "DB", .valor = 10, .data = Day(2023, 3, 10)});
  // Neither movement 5's 10 nor this receipt's 999 shows in any expected row. The debits stay at
  // 130, and account 500's credit is 283 = 250 + 33.
  Add(Receivable{.titulo = 2, .vencimento = Day(2023, 3, 15), .origem = "F", .empenho = 500});
  Add(Receipt{.source = ReceiptSource::Titulo,
              .titulo = 2,
              .data = Day(2023, 3, 15),
              .liquido = 999,
              .movimento = 5});
  // Movement 6 is tied to a movimento_cheque_pre row, and its 11 never reaches the debits.
  Add(BankMovement{.id = 6, .especie = "DB", .valor = 11, .data = Day(2023, 3, 10)});
  Script(
      QStringLiteral("insert into norva_fin.movimento_cheque_pre (sequencial_movimento_cheque, id_movimento, "
                     "numero_cheque, data, valor) values (1, 6, '000777', %1, 11)")
          .arg(Day(2023, 3, 10)));
  Add(BankMovement{.id = 7, .especie = "DB", .valor = 12, .data = Day(2023, 3, 10)});
  Add(BankMovement{.id = 8, .especie = "DB", .valor = 13, .data = Day(2023, 3, 10)});
  // Movement 7 is the reversed one and movement 8 the generated one in the two estorno_pagamento
  // rows. Neither 12 nor 13 shows in any debit total.
  Script(QStringLiteral("insert into norva_fin.estorno_pagamento (sequencial_estorno_pagamento, data, "
                        "id_movimento_estornado, id_movimento_gerado) values (1, %1, 7, null);\n"
                        "insert into norva_fin.estorno_pagamento (sequencial_estorno_pagamento, data, "
                        "id_movimento_estornado, id_movimento_gerado) values (2, %1, null, 8);\n"
                        "insert into norva_fin.estorno_pagamento_titulo (sequencial_estorno_pagamento, "
                        "sequencial_titulo_pagar, valor) values (1, 1, 12);\n"
                        "insert into norva_fin.estorno_pagamento_titulo (sequencial_estorno_pagamento, "
                        "sequencial_titulo_pagar, valor) values (2, 1, 13)")
             .arg(Day(2023, 3, 10)));
  // Movement 9, recorded in credito_indefinido, is a credit of 14 that stays out, since account
  // 502's credit is only movement 2's 40.
  Add(BankMovement{.id = 9, .especie = "CR", .valor = 14, .data = Day(2023, 3, 10)});
  Script(QStringLiteral(
             "insert into norva_fin.credito_indefinido (sequencial_credito_indefinido, codigo_empresa, "
             "id_movimento, data, valor) values (1, 1, 9, %1, 14)")
             .arg(Day(2023, 3, 10)));
  // Movements 10 to 12 differ from movement 1 only in historico, contrapartida or origem, and none
  // of their 15, 16 or 17 counts.
  Add(BankMovement{.id = 10, .especie = "DB", .valor = 15, .data = Day(2023, 3, 10), .historico = 2});
  Add(BankMovement{.id = 11, .especie = "DB", .valor = 16, .data = Day(2023, 3, 10), .contrapartida = 1});
  Add(BankMovement{.id = 12, .especie = "DB", .valor = 17, .data = Day(2023, 3, 10), .origem = "T"});
  // Among these cases, movement 13 of company 2 counts only when every company is chosen: 130 + 19
  // = 149.
  Add(BankMovement{.id = 13, .especie = "DB", .valor = 19, .data = Day(2023, 3, 10), .empresa = 2});
  // Movement 15 pays rejected title 5, and its 21 is left out both as a bank debit and as a
  // payment.
  Add(BankMovement{.id = 15, .especie = "DB", .valor = 21, .data = Day(2023, 3, 10)});
  Add(Payable{.titulo = 5,
              .valor = 21,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1),
              .situacao = "R"});
  Add(Payment{.titulo = 5, .data = Day(2023, 3, 10), .liquido = 21, .movimento = 15});
  // Receipts of receivable titles: 250 and 33 (a title still open) count; a non-cash
  // settlement does not.
  Add(Receivable{.titulo = 1, .vencimento = Day(2023, 3, 15), .empenho = 500});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 15), .liquido = 250});
  // Title 3's settlement type keeps its 77 out. Title 4, still open, adds its 33.
  Add(Receivable{.titulo = 3, .vencimento = Day(2023, 3, 15), .tipoBaixa = 3, .empenho = 500});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 3, .data = Day(2023, 3, 16), .liquido = 77});
  Add(Receivable{.titulo = 4, .vencimento = Day(2023, 3, 18), .tipoBaixa = {}, .empenho = 500});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 4, .data = Day(2023, 3, 18), .liquido = 33});

  struct Case {
    const char* what;
    bool debits, credits;
    double company, dataBase;
    QStringList rows;
  };
  const double base = Day(2023, 4, 30);
  // Without the debit option no bank movement counts, and without credits no receipt counts.
  // Credits put receipts on account 500 (283, so -600 + 283 = -317). The bank credit of 40 on
  // account 502 shows only together with debits, giving 40 - 130 = -90. Base date 11/03 keeps
  // movement 1 alone.
  const Case cases[] = {
      {"nenhuma opção", false, false, 1, base, {kTitle1Account500, kTitle1Account501}},
      {"débitos", true, false, 1, base, {kTitle1Account500, kTitle1Account501, "502|||0|-130|-130"}},
      {"débitos e créditos",
       true,
       true,
       1,
       base,
       {"500|||283|-600|-317", kTitle1Account501, "502|||40|-130|-90"}},
      {"créditos sem débitos", false, true, 1, base, {"500|||283|-600|-317", kTitle1Account501}},
      {"débitos, todas as empresas",
       true,
       false,
       0,
       base,
       {kTitle1Account500, kTitle1Account501, "502|||0|-149|-149"}},
      {"débitos, data base 11/03",
       true,
       false,
       1,
       Day(2023, 3, 11),
       {kTitle1Account500, kTitle1Account501, "502|||0|-100|-100"}},
  };
  // Each case builds its RunParameters from the defaults, so no option carries over from an
  // earlier case.
  for (const Case& c : cases) {
    RunParameters parameters;
    parameters.bankDebits = c.debits;
    parameters.credits = c.credits;
    parameters.company = c.company;
    parameters.dataBase = c.dataBase;
    EXPECT_EQ(Rows(parameters), c.rows) << c.what;
  }
}

// Title 7 puts account 500 under two cost objects, so the per-account mode merges it with title 1
// while the per-cost-object mode splits it. Since half is paid, each split takes half: 50 and 100.
TEST_F(Expenses, CostObjectBreakdownAndShares) {
  // Title 7: 300 split 100 to account 500 and cost object 2, 200 to account 500 without a
  // cost object; half of it paid: 50 and 100.
  Add(Payable{.titulo = 7,
              .valor = 300,
              .vencimento = Day(2023, 3, 12),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(7, 500, 2, 100);
  CostSplit(7, 500, {}, 200);
  Add(Payment{.titulo = 7, .data = Day(2023, 3, 12), .liquido = 150});

  RunParameters byAccount;
  // Account 500 holds 600 + 50 + 100 = 750, and 750 + 400 = 1150 is the VALOR_TOTAL repeated on
  // every row.
  EXPECT_EQ(Rows(byAccount), QStringList({"500|||0|-750|-750", kTitle1Account501}));
  // PERCENTUAL is each row's share of 1150 to five decimals (750 / 1150 = 65.2173913 gives
  // 65.21739), which the 1e-9 tolerance demands. In this mode LINHA_OBJETO_CUSTO numbers the rows
  // 1 and 2, and PERCENTUAL_OBJETO_CUSTO is 100.
  const double byAccountShares[][4] = {// percentual, linha, objeto, total
                                       {65.21739, 1, 100, -1150},
                                       {34.78261, 2, 100, -1150}};
  for (int row = 0; row < 2; ++row) {
    EXPECT_NEAR(Column(row + 1, "PERCENTUAL"), byAccountShares[row][0], 1e-9) << row;
    EXPECT_EQ(Column(row + 1, "LINHA_OBJETO_CUSTO"), byAccountShares[row][1]) << row;
    EXPECT_NEAR(Column(row + 1, "PERCENTUAL_OBJETO_CUSTO"), byAccountShares[row][2], 1e-9) << row;
    EXPECT_NEAR(Column(row + 1, "VALOR_TOTAL"), byAccountShares[row][3], 1e-9) << row;
  }

  RunParameters byCostObject;
  byCostObject.costObjects = true;
  // Rows come grouped by cost object, 1 then 2, with the rows lacking one last under Sem Objeto de
  // Custo.
  EXPECT_EQ(Rows(byCostObject),
            QStringList({"500|1|Administrativo|0|-600|-600", "500|2|Comercial|0|-50|-50",
                         "501|2|Comercial|0|-400|-400", "500||Sem Objeto de Custo|0|-100|-100"}));
  // 600, 50, 400 and 100 of 1150; cost objects 600, 450 and 100 of 1150
  const double byCostObjectShares[][3] = {
      {52.17391, 1, 52.174}, {4.34783, 1, 39.13}, {34.78261, 2, 39.13}, {8.69565, 1, 8.696}};
  // LINHA_OBJETO_CUSTO restarts at 1 in each cost object (1; 1, 2; 1). PERCENTUAL_OBJETO_CUSTO is
  // the cost object's share to three decimals and is the same on each of its lines: 450 / 1150 =
  // 39.1304 gives 39.13.
  for (int row = 0; row < 4; ++row) {
    EXPECT_NEAR(Column(row + 1, "PERCENTUAL"), byCostObjectShares[row][0], 1e-9) << row;
    EXPECT_EQ(Column(row + 1, "LINHA_OBJETO_CUSTO"), byCostObjectShares[row][1]) << row;
    EXPECT_NEAR(Column(row + 1, "PERCENTUAL_OBJETO_CUSTO"), byCostObjectShares[row][2], 1e-9) << row;
  }
  // The full column list and its order are checked, so a new or moved column fails here.
  EXPECT_EQ(chain_->despesaContabil.Fields().FieldNames(),
            QStringList({"CODIGO_EMPENHO", "CONTA_CONTABIL", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO",
                         "CREDITO", "DEBITO", "SALDO", "VALOR_TOTAL", "PERCENTUAL", "LINHA_OBJETO_CUSTO",
                         "PERCENTUAL_OBJETO_CUSTO"}));
  // The first record is account 500's row, whose CONTA_CONTABIL holds the text Energia.
  chain_->despesaContabil.First();
  EXPECT_EQ(chain_->despesaContabil.FieldByName(QStringLiteral("CONTA_CONTABIL")).AsString(),
            QStringLiteral("Energia"));
}

// Runs on the bare fixture, without title 1. The payment of 100 on a title worth 3 is shared by
// each split's part of the value: 100 × 1 / 3 = 33.333 gives -33.33 and 100 × 2 / 3 = 66.667 gives
// -66.67, which still sum to the total of -100.
TEST_F(StatementsTest, SplitShareOfAPaymentRoundedToCents) {
  Add(Payable{.titulo = 1,
              .valor = 3,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(1, 500, {}, 1);
  CostSplit(1, 501, {}, 2);
  Add(Payment{.titulo = 1, .data = Day(2023, 3, 10), .liquido = 100});
  Run();
  db::Query& q = chain_->despesaContabil;
  // If the row count differs, ASSERT stops the test here, so First and Next below never walk past
  // the end.
  ASSERT_EQ(q.RecordCount(), 2);
  q.First();
  EXPECT_NEAR(Number(q, "DEBITO"), -33.33, 1e-9);
  q.Next();
  EXPECT_NEAR(Number(q, "DEBITO"), -66.67, 1e-9);
  EXPECT_NEAR(Number(q, "VALOR_TOTAL"), -100, 1e-9);
}

// Credits equal to title 1's debits bring each balance and the total to 0. The share columns must
// then be exactly 0, though the total they are taken over is 0.
TEST_F(Expenses, RowsAddingUpToZeroGiveEveryShareZero) {
  // Bank credits of 600 and 400 against title 1's debits.
  Add(BankMovement{.id = 1, .especie = "CR", .valor = 600, .data = Day(2023, 3, 10), .empenho = 500});
  Add(BankMovement{.id = 2, .especie = "CR", .valor = 400, .data = Day(2023, 3, 10), .empenho = 501});
  RunParameters parameters;
  parameters.bankDebits = true;
  parameters.credits = true;
  EXPECT_EQ(Rows(parameters), QStringList({"500|||600|-600|0", "501|||400|-400|0"}));
  for (int row = 1; row <= 2; ++row) {
    EXPECT_EQ(Column(row, "VALOR_TOTAL"), 0) << row;
    EXPECT_EQ(Column(row, "PERCENTUAL"), 0) << row;
    EXPECT_EQ(Column(row, "PERCENTUAL_OBJETO_CUSTO"), 0) << row;
  }
}

// The conversion on 20/03 takes out title 1 with both of its rows, while title 4, converted only
// on 05/05, stays. Account 500 then holds title 4's 500 and account 502 the bank debit of 100.
TEST_F(Expenses, TitlesConvertedByTheBaseDateLeaveOnlyBankMovementsAndLaterConversions) {
  Add(Payable{.titulo = 4,
              .valor = 500,
              .vencimento = Day(2023, 3, 20),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(4, 500, {}, 500);
  Add(Payment{.titulo = 4, .data = Day(2023, 3, 20), .liquido = 500});
  Add(BankMovement{.id = 1, .especie = "DB", .valor = 100, .data = Day(2023, 3, 10)});
  Script(QStringLiteral(
             "insert into norva_fin.conversao_titulo_pagar (sequencial_conversao, codigo_empresa, data) "
             "values (1, 1, %1);\n"
             "insert into norva_fin.item_conversao_pagar (sequencial_conversao, sequencial_titulo_pagar) "
             "values (1, 1);\n"
             "insert into norva_fin.conversao_titulo_pagar (sequencial_conversao, codigo_empresa, data) "
             "values (2, 1, %2);\n"
             "insert into norva_fin.item_conversao_pagar (sequencial_conversao, sequencial_titulo_pagar) "
             "values (2, 4)")
             .arg(Day(2023, 3, 20))
             .arg(Day(2023, 5, 5)));
  RunParameters parameters;
  parameters.bankDebits = true;
  EXPECT_EQ(Rows(parameters), QStringList({"500|||0|-500|-500", "502|||0|-100|-100"}));
}

TEST_F(Expenses, AReceiptWhoseNumberIsThatOfAConvertedPayableStillCounts) {
  // Payable title 5, paid on 10/03 and converted on 15/03: its payment is left out.
  Add(Payable{.titulo = 5,
              .valor = 300,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(5, 502, {}, 300);
  Add(Payment{.titulo = 5, .data = Day(2023, 3, 10), .liquido = 300});
  Script(QStringLiteral(
             "insert into norva_fin.conversao_titulo_pagar (sequencial_conversao, codigo_empresa, data) "
             "values (1, 1, %1);\n"
             "insert into norva_fin.item_conversao_pagar (sequencial_conversao, sequencial_titulo_pagar) "
             "values (1, 5)")
             .arg(Day(2023, 3, 15)));
  // Receivable title 5, received on 12/03: its credit of 250 stays.
  Add(Receivable{.titulo = 5, .vencimento = Day(2023, 3, 12), .empenho = 502});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 5, .data = Day(2023, 3, 12), .liquido = 250});
  RunParameters parameters;
  parameters.bankDebits = true;
  parameters.credits = true;
  // Account 502 has credit 250 and debit 0, because converting payable 5 removes its 300 but not
  // the receivable with the same number.
  EXPECT_EQ(Rows(parameters), QStringList({kTitle1Account500, kTitle1Account501, "502|||250|0|250"}));
}

TEST_F(Expenses, LinesOfACostObjectNumberedInPrintOrderUpToTheNullAccount) {
  // Title 8: 90 to account 502, 60 to account 500 and 30 to an account missing from the
  // chart, none with a cost object; paid in full.
  Add(Payable{.titulo = 8,
              .valor = 180,
              .vencimento = Day(2023, 3, 14),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  // The splits are added as 502, 777, 500, but the rows without a cost object print as 500, 502
  // and then the account missing from the chart, with an empty account. LINHA_OBJETO_CUSTO numbers
  // them 1, 2 and 3 in that printed order.
  CostSplit(8, 502, {}, 90);
  CostSplit(8, 777, {}, 30);
  CostSplit(8, 500, {}, 60);
  Add(Payment{.titulo = 8, .data = Day(2023, 3, 14), .liquido = 180});
  RunParameters parameters;
  parameters.costObjects = true;
  EXPECT_EQ(Rows(parameters),
            QStringList({"500|1|Administrativo|0|-600|-600", "501|2|Comercial|0|-400|-400",
                         "500||Sem Objeto de Custo|0|-60|-60", "502||Sem Objeto de Custo|0|-90|-90",
                         "||Sem Objeto de Custo|0|-30|-30"}));
  const double lines[] = {1, 1, 1, 2, 3};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(Column(row + 1, "LINHA_OBJETO_CUSTO"), lines[row]) << row;
}

TEST_F(Expenses, AnAccountMissingFromTheChartStaysUnlessTheAccountFilterLeavesItOut) {
  Add(Payable{.titulo = 9,
              .valor = 80,
              .vencimento = Day(2023, 3, 10),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  // Title 9 goes wholly to account 777, which the chart lacks, so its row prints with an empty
  // account field.
  CostSplit(9, 777, {}, 80);
  Add(Payment{.titulo = 9, .data = Day(2023, 3, 10), .liquido = 80});
  struct Case {
    const char* what;
    std::initializer_list<double> leftOut;
    double account;
    QStringList rows;
  };
  const QString missing = QStringLiteral("|||0|-80|-80");
  // Leaving 501 out drops its row but keeps the unknown account's -80. Also choosing account 500
  // keeps only that row. Choosing 777 itself returns no rows at all, even though title 9 uses it.
  const Case cases[] = {
      {"nenhuma conta desconsiderada", {}, 0, {kTitle1Account500, kTitle1Account501, missing}},
      {"conta 501 desconsiderada", {501}, 0, {kTitle1Account500, missing}},
      {"conta 501 desconsiderada, conta 500 escolhida", {501}, 500, {kTitle1Account500}},
      {"conta fora do plano escolhida", {}, 777, {}},
  };
  for (const Case& c : cases) {
    // List is called for every case before its run, including the first and last cases with an
    // empty list.
    List(2, c.leftOut);
    RunParameters parameters;
    parameters.empenho = c.account;
    EXPECT_EQ(Rows(parameters), c.rows) << c.what;
  }
}

}  // namespace
}  // namespace income_statement::testing
