// The statement as a workbook: the six statements run on a fixture database, the workbook
// written from them and read back from its XML. Expected figures are worked out by hand
// from the fixture's rows.
#include "reports/income_statement/StatementWorkbook.h"
#include "tests/reports/income_statement/StatementsFixture.h"
#include "tests/reports/income_statement/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <csignal>

namespace income_statement::testing {
namespace {

using Type = XlsxCell::Type;

// Stock (warehouse 10):
//   group 100: 100 units at 10.00 before the period; 40 bought for 428.25 on 10/03 (cost
//   10.50), 30 sold for 930 (weight 29.875) on 20/03: 110 left, 1,155.00.
//   group 200: 50 units, no movement; average cost 4.00, then 4.41234 from 15/03:
//   200.00 at the start, 220.617 at the end.
//   cost of goods sold 1000 + 428.25 - 1155 = 273.25 and 200 - 220.617 = -20.617:
//   gross profit 930 - 252.633 = 677.367.
// Customers: one receipt with 12.50 of interest and 7.25 of discount. Suppliers: the
// payment of title 1 with 3.50 of interest and 4.25 of discount. Updated gross profit
// 677.367 - 7.25 + 12.50 + 4.25 - 3.50 = 683.367.
// Expenses (due in March, paid in March):
//   title 1, 1,000.00: 600 to account 500 / cost object 1, 400 to 501 / cost object 2;
//   title 2, 300.00: all to account 502 / cost object 1;
//   receipt of 100.00 on account 500 / cost object 1 (a credit);
//   bank debit of 50.00 on 502 / cost object 2, bank credit of 80.00 on 501 / cost object 1.
class Workbook : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    Movement(1001, 10, Day(2023, 2, 1), 100);
    Cost(1001, 1, Day(2023, 2, 1), 10);
    Movement(1001, 10, Day(2023, 3, 10), 140);
    Cost(1001, 1, Day(2023, 3, 10), 10.5);
    Movement(1001, 10, Day(2023, 3, 20), 110);
    PurchaseInvoice(1, 1, "F", Day(2023, 3, 10));
    Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 40, .mercadoria = 428.25});
    SalesInvoice(1, 1, "N", Day(2023, 3, 20));
    Add(SalesLine{
        .invoice = 1, .produto = 1, .material = 1001, .quantidade = 30, .peso = 29.875, .valor = 930});
    Movement(2001, 10, Day(2023, 1, 10), 50);
    Cost(2001, 1, Day(2023, 1, 10), 4);
    Cost(2001, 1, Day(2023, 3, 15), 4.41234);

    Add(Receivable{.titulo = 1, .vencimento = Day(2023, 3, 15), .empenho = 500, .objetoCusto = 1});
    Add(Receipt{.source = ReceiptSource::Titulo,
                .titulo = 1,
                .data = Day(2023, 3, 15),
                .acrescimo1 = 12.5,
                .desconto1 = 7.25,
                .liquido = 100});

    Add(Payable{.titulo = 1,
                .valor = 1000,
                .vencimento = Day(2023, 3, 10),
                .emissao = Day(2023, 3, 1),
                .criacao = Day(2023, 3, 1)});
    CostSplit(1, 500, 1, 600);
    CostSplit(1, 501, 2, 400);
    Add(Payment{
        .titulo = 1, .data = Day(2023, 3, 10), .liquido = 1000, .acrescimo1 = 3.5, .desconto1 = 4.25});
    Add(Payable{.titulo = 2,
                .valor = 300,
                .vencimento = Day(2023, 3, 15),
                .emissao = Day(2023, 3, 1),
                .criacao = Day(2023, 3, 1)});
    CostSplit(2, 502, 1, 300);
    Add(Payment{.titulo = 2, .data = Day(2023, 3, 15), .liquido = 300});

    Add(BankMovement{.id = 1, .especie = "DB", .valor = 50, .data = Day(2023, 3, 20), .objetoCusto = 2});
    Add(BankMovement{
        .id = 2, .especie = "CR", .valor = 80, .data = Day(2023, 3, 21), .empenho = 501, .objetoCusto = 1});
  }

  static StatementHeader Header() {
    return {.empresaLocal = QStringLiteral(" <Todas>"),
            .empresa = QStringLiteral("01 - Matriz"),
            .periodo = QStringLiteral("01/03/2023 a 31/03/2023"),
            .relativoA = QStringLiteral("Vencimento"),
            .dataBase = QStringLiteral("30/04/2023"),
            .contaContabil = QStringLiteral("0 - <Todas>"),
            .almoxarifados = QStringLiteral("10"),
            .categoriasCompra = QString(),
            .tipoGrupo = QStringLiteral("Todos"),
            .familia = QStringLiteral("0 - <Todas>"),
            .grupo = QStringLiteral("0 - <Todos>"),
            .desconsiderarContas = QStringLiteral("7,9"),
            .desconsiderarGrupos = QStringLiteral("1.234"),
            .imprimeMovimentacaoBancaria = true,
            .quebrarObjetoCusto = false};
  }

  // Runs the chain with the options and writes the workbook with the same layout.
  void Write(const QString& path, bool bankDebits, bool costObjects, bool credits) {
    RunParameters parameters;
    parameters.bankDebits = bankDebits;
    parameters.costObjects = costObjects;
    parameters.credits = credits;
    Run(parameters);
    WriteStatementWorkbook(path, Queries(), Header(), {.creditColumn = credits, .byCostObject = costObjects});
  }
  StatementQueries Queries() const {
    return {chain_->relatorio,       chain_->recebimentos,         chain_->pagamento,
            chain_->despesaContabil, chain_->lucroBrutoAtualizado, chain_->lucroLiquido};
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
};

// The rows of a sheet from `first` to `last` as text.
QStringList Rows(const XlsxReader& book, const QString& sheet, int first, int last, int columns) {
  QStringList rows;
  for (int row = first; row <= last; ++row) rows << book.RowText(sheet, row, columns);
  return rows;
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

TEST_F(Workbook, EverySheetOpensWithTheTitleAndTheParametersOfThePageHeader) {
  const QString path = Path(QStringLiteral("dre.xlsx"));
  Write(path, true, true, true);
  const XlsxReader book(path);
  ASSERT_EQ(book.SheetNames(), QStringList({"Estoque", "Lucro Bruto", "Despesas", "Lucro Líquido"}));
  const QStringList expected = {
      "Demonstrativo do Resultado do Exercício|",
      "Empresa Local:| <Todas>",
      "Empresa:|01 - Matriz",
      "Período:|01/03/2023 a 31/03/2023",
      "Relativo a:|Vencimento",
      "Data Base:|30/04/2023",
      "Conta Contábil:|0 - <Todas>",
      "Almoxarifado Estoque:|10",
      "Categoria Compra:|",
      "Listar Somente Grupos do Tipo:|Todos",
      "Família:|0 - <Todas>",
      "Grupo:|0 - <Todos>",
      "Desconsiderar Contas:|7,9",
      "Desconsiderar Grupos:|1.234",
      "Imprime Movimentação Bancária|Sim",
      "Quebrar por Objeto de Custo|Não",
  };
  for (const QString& sheet : book.SheetNames()) {
    EXPECT_EQ(Rows(book, sheet, 0, 15, 2), expected) << sheet.toStdString();
    EXPECT_TRUE(book.Cell(sheet, 0, 0).bold) << sheet.toStdString();
    // Codes written with a thousands separator stay the text the page shows.
    EXPECT_EQ(book.Cell(sheet, 13, 1).type, Type::Text) << sheet.toStdString();
    EXPECT_EQ(book.Cell(sheet, 14, 1).type, Type::Text) << sheet.toStdString();
  }
}

TEST_F(Workbook, StockTableWithItsTotalsAsNumbersInThePageFormats) {
  const QString path = Path(QStringLiteral("dre.xlsx"));
  Write(path, false, false, false);
  const XlsxReader book(path);
  const QString sheet = QStringLiteral("Estoque");
  const int heading = book.RowOf(sheet, QStringLiteral("Grupos"));
  ASSERT_GT(heading, 15);
  EXPECT_EQ(book.LastRow(sheet), heading + 4);
  EXPECT_EQ(Rows(book, sheet, heading, heading + 4, 14),
            QStringList({
                "Grupos||Estoque Inicial|||Compras|||Vendas|||Estoque Final||",
                "||Qtd|Peso|Valor|Qtd|Peso|Valor|Qtd|Peso|Valor|Qtd|Peso|Valor",
                "100|Grãos|100|100|1000|40|40|428.25|30|29.875|930|110|110|1155",
                "200|Óleos|50|50|200|0|0|0|0|0|0|50|50|220.617",
                "TOTAL||150|150|1200|40|40|428.25|30|29.875|930|160|160|1375.617",
            }));

  // Per measure column, the format of the detail lines and of the totals line.
  struct Expected {
    const char* detail;
    const char* total;
  };
  const Expected quantity = {"#,##0", "#,##0;-#,##0"};
  const Expected weight = {"#,##0.000", "#,##0.000"};
  const Expected value = {"#,##0.00", "#,##0.00"};
  const Expected formats[] = {quantity, weight, value};
  for (int column = 2; column < 14; ++column) {
    const Expected& format = formats[(column - 2) % 3];
    for (int row = heading + 2; row <= heading + 4; ++row) {
      const XlsxCell cell = book.Cell(sheet, row, column);
      const bool total = row == heading + 4;
      EXPECT_EQ(cell.type, Type::Number) << row << "," << column;
      EXPECT_EQ(cell.format, QString::fromLatin1(total ? format.total : format.detail))
          << row << "," << column;
      EXPECT_EQ(cell.bold, total) << row << "," << column;
      EXPECT_EQ(cell.ruleAbove, total) << row << "," << column;
    }
  }
  EXPECT_EQ(book.Cell(sheet, heading + 2, 0).type, Type::Number);
  EXPECT_EQ(book.Cell(sheet, heading + 2, 1).type, Type::Text);
}

TEST_F(Workbook, GrossAndNetProfitBlocksWithTheirCaptions) {
  const QString path = Path(QStringLiteral("dre.xlsx"));
  Write(path, true, true, true);
  const XlsxReader book(path);

  const QString gross = QStringLiteral("Lucro Bruto");
  const int first = book.RowOf(gross, QStringLiteral("LUCRO BRUTO"));
  ASSERT_GT(first, 15);
  EXPECT_EQ(Rows(book, gross, first, book.LastRow(gross), 2),
            QStringList({"LUCRO BRUTO|677.367", "Descontos Concedidos a Clientes (-)|7.25",
                         "Juros Cobrados de Clientes (+)|12.5", "Descontos Obtidos de Fornecedores (+)|4.25",
                         "Juros Pagos a Fornecedores (-)|3.5", "LUCRO BRUTO ATUALIZADO|683.367"}));
  for (int row = first; row <= first + 5; ++row) {
    const XlsxCell cell = book.Cell(gross, row, 1);
    EXPECT_EQ(cell.type, Type::Number) << row;
    EXPECT_EQ(cell.format, QStringLiteral("#,##0.00")) << row;
    EXPECT_EQ(cell.bold, row == first || row == first + 5) << row;
  }

  // Expenses with every option: -1,170.00 (see the expense cases). Net profit
  // 683.367 - 1170 = -486.633, over sales of 930.
  const QString net = QStringLiteral("Lucro Líquido");
  const int netFirst = book.RowOf(net, QStringLiteral("LUCRO LIQUIDO NO PERÍODO"));
  ASSERT_GT(netFirst, 15);
  EXPECT_EQ(Rows(book, net, netFirst, book.LastRow(net), 2),
            QStringList({"LUCRO LIQUIDO NO PERÍODO|-486.633", "% sobre Faturamento|-52.32612903",
                         "Transferência Lucros e Prejuízos|-486.633", "Saldo Apurado no Período|0"}));
  EXPECT_NEAR(book.Cell(net, netFirst + 1, 1).number, -486.633 / 930 * 100, 1e-9);
  for (int row = netFirst; row <= netFirst + 3; ++row) {
    const XlsxCell cell = book.Cell(net, row, 1);
    EXPECT_EQ(cell.type, Type::Number) << row;
    EXPECT_EQ(cell.format, QStringLiteral("#,##0.00")) << row;
    EXPECT_TRUE(cell.bold) << row;
  }
}

// The expense section per option: columns, cost-object footers as the page prints them
// (debit, balance and percentage subtotals under a cost object of more than one line; the
// credit subtotal whenever the credit column is shown), and the totals line.
TEST_F(Workbook, ExpensesWithAndWithoutCostObjectsAndCredits) {
  struct Case {
    const char* what;
    bool bankDebits, costObjects, credits;
    QStringList rows;  // headings first
  };
  const Case cases[] = {
      {"sem opções: pagamentos por conta",
       false,
       false,
       false,
       {"Código|Conta Contábil|Débitos|Saldo|Proporção (%)", "500|Energia|-600|-600|46.15385",
        "501|Aluguel|-400|-400|30.76923", "502|Fretes|-300|-300|23.07692", "TOTAL||-1300|-1300|100"}},
      {"créditos e movimentos bancários por conta",
       true,
       false,
       true,
       {"Código|Conta Contábil|Créditos|Débitos|Saldo|Proporção (%)", "500|Energia|100|-600|-500|42.73504",
        "501|Aluguel|80|-400|-320|27.35043", "502|Fretes|0|-350|-350|29.91453",
        "TOTAL||180|-1350|-1170|100"}},
      {"por objeto de custo, sem créditos: objeto de uma linha sem subtotal",
       false,
       true,
       false,
       {"Código|Objeto de Custo|Código|Conta Contábil|Débitos|Saldo|Proporção (%)",
        "1|Administrativo|500|Energia|-600|-600|46.15385", "1|Administrativo|502|Fretes|-300|-300|23.07692",
        "|Total 1 - Administrativo|||-900|-900|69.23077", "2|Comercial|501|Aluguel|-400|-400|30.76923",
        "TOTAL||||-1300|-1300|100"}},
      {"por objeto de custo, com créditos: objeto de uma linha só com o subtotal de créditos",
       false,
       true,
       true,
       {"Código|Objeto de Custo|Código|Conta Contábil|Créditos|Débitos|Saldo|Proporção (%)",
        "1|Administrativo|500|Energia|100|-600|-500|41.66667", "1|Administrativo|502|Fretes|0|-300|-300|25",
        "|Total 1 - Administrativo|||100|-900|-800|66.66667", "2|Comercial|501|Aluguel|0|-400|-400|33.33333",
        "|Total 2 - Comercial|||0|||", "TOTAL||||100|-1300|-1200|100"}},
      {"todas as opções",
       true,
       true,
       true,
       {"Código|Objeto de Custo|Código|Conta Contábil|Créditos|Débitos|Saldo|Proporção (%)",
        "1|Administrativo|500|Energia|100|-600|-500|42.73504",
        "1|Administrativo|501|Aluguel|80|0|80|-6.83761", "1|Administrativo|502|Fretes|0|-300|-300|25.64103",
        "|Total 1 - Administrativo|||180|-900|-720|61.53846", "2|Comercial|501|Aluguel|0|-400|-400|34.18803",
        "2|Comercial|502|Fretes|0|-50|-50|4.2735", "|Total 2 - Comercial|||0|-450|-450|38.46153",
        "TOTAL||||180|-1350|-1170|99.99999"}},
  };
  const QString sheet = QStringLiteral("Despesas");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = Path(QStringLiteral("despesas.xlsx"));
    Write(path, c.bankDebits, c.costObjects, c.credits);
    const XlsxReader book(path);
    const int heading = book.RowOf(sheet, QStringLiteral("Código"));
    ASSERT_GT(heading, 15);
    const int columns = int(c.rows.first().count(QLatin1Char('|'))) + 1;
    EXPECT_EQ(Rows(book, sheet, heading, book.LastRow(sheet), columns), c.rows);
    EXPECT_EQ(book.Cell(sheet, heading, columns).type, Type::Blank);

    // Figures are numbers with the page's formats; footers bold under a rule, the totals
    // line bold between rules.
    const int firstFigure = c.costObjects ? 4 : 2;
    for (int row = heading + 1; row <= book.LastRow(sheet); ++row) {
      const XlsxCell first = book.Cell(sheet, row, 0);
      const bool detail = first.type == Type::Number;
      const bool total = first.type == Type::Text;
      for (int column = firstFigure; column < columns; ++column) {
        const XlsxCell cell = book.Cell(sheet, row, column);
        if (!detail && !total && cell.type == Type::Blank) continue;
        EXPECT_EQ(cell.type, Type::Number) << row << "," << column;
        EXPECT_EQ(cell.format, QString::fromLatin1(column == columns - 1 ? "#,##0.000" : "#,##0.00"))
            << row << "," << column;
        EXPECT_EQ(cell.bold, !detail) << row << "," << column;
        EXPECT_EQ(cell.ruleAbove, !detail) << row << "," << column;
      }
    }
  }
}

TEST_F(Workbook, NoExpenseSheetWhenTheExpenseQueryIsEmpty) {
  const QString path = Path(QStringLiteral("dre.xlsx"));
  RunParameters parameters;
  parameters.empenho = 999;  // an account without expenses
  Run(parameters);
  ASSERT_TRUE(chain_->despesaContabil.IsEmpty());
  WriteStatementWorkbook(path, Queries(), Header(), {});
  const XlsxReader book(path);
  EXPECT_EQ(book.SheetNames(), QStringList({"Estoque", "Lucro Bruto", "Lucro Líquido"}));
  // Net profit = the updated gross profit.
  const QString net = QStringLiteral("Lucro Líquido");
  EXPECT_EQ(book.RowText(net, book.RowOf(net, QStringLiteral("LUCRO LIQUIDO NO PERÍODO")), 2),
            QStringLiteral("LUCRO LIQUIDO NO PERÍODO|683.367"));
}

TEST_F(Workbook, ReadingTheQueriesLeavesTheirCurrentRows) {
  Run();
  chain_->relatorio.Last();
  chain_->despesaContabil.SetRecNo(2);
  WriteStatementWorkbook(Path(QStringLiteral("dre.xlsx")), Queries(), Header(), {});
  EXPECT_EQ(chain_->relatorio.RecNo(), 2);
  EXPECT_EQ(chain_->despesaContabil.RecNo(), 2);
}

// ---------------------------------------------------------------------------------------
// The file

TEST_F(Workbook, ReplacesThePreviousFileAndLeavesNothingElseBeside) {
  const QString folder = Path(QStringLiteral("saida"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/dre.xlsx");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("planilha antiga");
  }
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  Write(path, false, false, false);
  EXPECT_EQ(FilesIn(folder), QStringList({"dre.xlsx"}));
  EXPECT_EQ(XlsxReader(path).SheetNames().size(), 4);
  // The previous file's permissions carry over (owner, group and others; the "user" bits
  // repeat the owner's for the current user).
  const auto ownerGroupOthers = QFileDevice::Permissions(0x7077);
  EXPECT_EQ(QFile::permissions(path) & ownerGroupOthers, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // Through a symbolic link the file it names is replaced and the link stays.
  const QString link = Path(QStringLiteral("atalho.xlsx"));
  ASSERT_TRUE(QFile::link(path, link));
  WriteStatementWorkbook(link, Queries(), Header(), {});
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(FilesIn(folder), QStringList({"dre.xlsx"}));
  EXPECT_EQ(XlsxReader(path).SheetNames().size(), 4);
}

TEST_F(Workbook, AnUnwritableTargetFailsWithItsPathAndLeavesNothingBehind) {
  Run();
  const QString folder = Path(QStringLiteral("saida"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/pasta")));
  {
    QFile file(folder + QStringLiteral("/arquivo.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString path;
    QString why;
  };
  const Case cases[] = {
      {folder + QStringLiteral("/nao_existe/dre.xlsx"),
       QStringLiteral("a pasta \"%1/nao_existe\" não existe").arg(folder)},
      {folder + QStringLiteral("/arquivo.txt/dre.xlsx"),
       QStringLiteral("\"%1/arquivo.txt\" não é uma pasta").arg(folder)},
      {folder + QStringLiteral("/pasta"), QStringLiteral("o caminho indica uma pasta")},
      // A folder where nobody, not even the superuser, can create a file.
      {QStringLiteral("/proc/dre.xlsx"), QStringLiteral("não é possível criar arquivos na pasta \"/proc\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const std::string expected =
        QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(c.path, c.why).toStdString();
    try {
      CheckStatementWorkbookTarget(c.path);
      ADD_FAILURE() << "a verificação aceitou o caminho";
    } catch (const EWorkbookError& error) {
      EXPECT_EQ(error.what(), expected);
    }
    try {
      WriteStatementWorkbook(c.path, Queries(), Header(), {});
      ADD_FAILURE() << "a planilha foi gravada";
    } catch (const EWorkbookError& error) {
      EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(FilesIn(folder), QStringList({"arquivo.txt", "pasta"}));
    EXPECT_TRUE(FilesIn(folder + QStringLiteral("/pasta")).isEmpty());
  }
  // A writable target passes the check and the check leaves no file.
  CheckStatementWorkbookTarget(folder + QStringLiteral("/dre.xlsx"));
  EXPECT_EQ(FilesIn(folder), QStringList({"arquivo.txt", "pasta"}));
}

// A cell holds at most 32,767 characters: a longer parameter text fails the whole export
// rather than leave a workbook with a parameter cut short.
TEST_F(Workbook, ATextTooLongForACellFailsWithThePath) {
  Run();
  const QString folder = Path(QStringLiteral("saida"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/dre.xlsx");
  StatementHeader header = Header();
  header.desconsiderarContas = QString(40000, QLatin1Char('7'));
  try {
    WriteStatementWorkbook(path, Queries(), header, {});
    ADD_FAILURE() << "a planilha foi gravada";
  } catch (const EWorkbookError& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("Não foi possível gravar a planilha \"%1\": a biblioteca de "
                                               "planilhas recusou o conteúdo (")
                                    .arg(path)))
        << error.what();
  }
  EXPECT_TRUE(FilesIn(folder).isEmpty());
}

// A disk that fills up while the workbook is written: the process's file size limit stands
// in for it.
TEST_F(Workbook, AFullDiskKeepsThePreviousFileIntact) {
  Run();
  const QString folder = Path(QStringLiteral("saida"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/dre.xlsx");
  const QByteArray previous(8192, 'x');
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(previous);
  }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 2048;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteStatementWorkbook(path, Queries(), Header(), {});
  } catch (const EWorkbookError& error) {
    message = error.what();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  // The library's own lines are part of the message, not raw on the standard error.
  EXPECT_TRUE(QString::fromStdString(message).startsWith(
      QStringLiteral("Não foi possível gravar a planilha \"%1\": a biblioteca de planilhas não concluiu o "
                     "arquivo (biblioteca: [ERROR]")
          .arg(path)))
      << message;
  EXPECT_EQ(FilesIn(folder), QStringList({"dre.xlsx"}));
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), previous);
}

}  // namespace
}  // namespace income_statement::testing
