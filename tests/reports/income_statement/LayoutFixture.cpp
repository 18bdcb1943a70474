/*
 * Builds the in-memory tables behind a test income statement and a Statement fixture that serves
 * them to the report. Free functions shape rows as the report's six queries return them, turning
 * zero codes and null names into null columns. The constructor registers each table under its
 * query name in `data`, fills the header texts and installs the header, logo, user and clock
 * sources. `SetExpenses` swaps the expense rows between runs. `Run` shows the expense region only
 * when the expense query has rows, then calls `PrepareRun` and generates the pages.
 */
#include "tests/reports/income_statement/LayoutFixture.h"

#include "platform/sys/DateTime.h"

namespace layouttest {

using reporttest::Number;
using reporttest::Text;

namespace {

// A null pointer gives an empty db::Value, which the report reads as a null column; any other text
// is taken as UTF-8.
db::Value textOrNull(const char* text) { return text ? db::Value(QString::fromUtf8(text)) : db::Value(); }
// A code of zero stands for "none" and becomes a null column, so an account or cost object of 0
// prints as empty rather than as "0".
db::Value codeOrNull(double code) { return code ? db::Value(code) : db::Value(); }

// Makes one Number column per pair, in the order given, and a single row of their values:
// {{"ACRESCIMO", 150.3}, {"DESCONTO", 200.1}} gives two columns and the row [150.3, 200.1].
Table singleRow(std::initializer_list<std::pair<const char*, double>> columns) {
  Table table;
  std::vector<db::Value> row;
  for (const auto& [name, value] : columns) {
    table.columns.push_back(Number(QLatin1String(name)));
    row.emplace_back(value);
  }
  table.rows.push_back(std::move(row));
  return table;
}

}  // namespace

// Seventeen columns, and each row lists its values in the same order. The last three columns hold
// equal values in both rows.
Table StockTable() {
  Table table{
      {Number("CODIGO_GRUPO"), Text("NOME_GRUPO"), Number("QUANTIDADE_ESTOQUE_INICIAL"),
       Number("PESO_ESTOQUE_INICIAL"), Number("VALOR_ESTOQUE_INICIAL"), Number("COMPRA_QUANTIDADE"),
       Number("COMPRA_PESO"), Number("COMPRA_VALOR"), Number("VENDA_QUANTIDADE"), Number("VENDA_PESO"),
       Number("VENDA_VALOR"), Number("QUANTIDADE_ESTOQUE_FINAL"), Number("PESO_ESTOQUE_FINAL"),
       Number("VALOR_ESTOQUE_FINAL"), Number("VALOR_TOTAL_VENDA"), Number("SALDO"), Number("LUCRO_BRUTO")},
      {}};
  // The quantities 1234.5 and 2765.5 have fractions so the tests can check how the quantity totals
  // round.
  table.rows.push_back({10.0, QStringLiteral("PARAFUSOS"), 1500.0, 120.5, 3000.75, 2500.0, 200.25, 5000.5,
                        1234.5, 98.765, 7500.0, 2765.5, 221.985, 5531.2, 8400.0, 5000.0, 3400.0});
  table.rows.push_back({20.0, QStringLiteral("PORCAS"), 800.0, 40.0, 1200.0, 0.0, 0.0, 0.0, 300.0, 15.0,
                        900.0, 500.0, 25.0, 750.0, 8400.0, 5000.0, 3400.0});
  return table;
}

// Eleven columns. VALOR_TOTAL repeats the sum of every row's saldo on each row, and
// PERCENTUAL_OBJETO_CUSTO is always 0.
Table ExpenseTable(const std::vector<Expense>& rows) {
  Table table{{Number("CODIGO_EMPENHO"), Text("CONTA_CONTABIL"), Number("CODIGO_OBJETO_CUSTO"),
               Text("DESCRICAO_OBJETO_CUSTO"), Number("CREDITO"), Number("DEBITO"), Number("SALDO"),
               Number("VALOR_TOTAL"), Number("PERCENTUAL"), Number("LINHA_OBJETO_CUSTO"),
               Number("PERCENTUAL_OBJETO_CUSTO")},
              {}};
  // The total is summed in a first pass because every row must carry it. For ExpensesByCostObject:
  // -1000 - 250 - 150 - 500 = -1900.
  double total = 0;
  for (const Expense& e : rows) total += e.saldo;
  // A zero account or cost object becomes null through codeOrNull, and a null name becomes null
  // through textOrNull.
  for (const Expense& e : rows)
    table.rows.push_back({codeOrNull(e.conta), textOrNull(e.nomeConta), codeOrNull(e.objeto),
                          textOrNull(e.nomeObjeto), e.credito, e.debito, e.saldo, total, e.percentual,
                          e.linha, 0.0});
  return table;
}

// Each share is saldo over the total of -1900, times 100: -1000 / -1900 gives 52.63158. The line
// number starts again at 1 for cost object 2.
std::vector<Expense> ExpensesByCostObject() {
  return {{101, "ALUGUEL", 1, "ADMINISTRATIVO", 0, -1000, -1000, 52.63158, 1},
          {102, "ENERGIA", 1, "ADMINISTRATIVO", 50, -300, -250, 13.15789, 2},
          {103, "TELEFONE", 1, "ADMINISTRATIVO", 0, -150, -150, 7.89474, 3},
          {201, "COMISSOES", 2, "COMERCIAL", 100, -600, -500, 26.31579, 1}};
}

// The same four accounts with no cost object and null names, numbered 1 to 4 as a single group.
std::vector<Expense> ExpensesWithoutCostObject() {
  return {{101, "ALUGUEL", 0, nullptr, 0, -1000, -1000, 52.63158, 1},
          {102, "ENERGIA", 0, nullptr, 50, -300, -250, 13.15789, 2},
          {103, "TELEFONE", 0, nullptr, 0, -150, -150, 7.89474, 3},
          {201, "COMISSOES", 0, nullptr, 100, -600, -500, 26.31579, 4}};
}

// Every line is in cost object 1, with codes 1001 to 1000 + count and a debit and balance of -10
// each.
std::vector<Expense> ManyExpenses(int count) {
  std::vector<Expense> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({double(1000 + i), "DESPESA", 1, "GERAL", 0, -10, -10, 1, double(i)});
  return rows;
}

std::vector<Expense> ExpensesFillingTheFirstPage() {
  std::vector<Expense> rows = ExpensesByCostObject();
  rows.resize(3);
  for (int i = 1; i <= 20; ++i)
    rows.push_back({double(500 + i), "DESPESA", 0, "Sem Objeto de Custo", 0, -10, -10, 1, double(i)});
  rows.push_back({0, nullptr, 0, "Sem Objeto de Custo", 0, -25, -25, 2, 21});
  return rows;
}

// `data` is declared before the query references, so it exists when each Open registers its table
// and hands back the query. The figures agree with one another: 3400 - 200.1 + 150.3 + 75.25 - 50
// = 3375.45, and 3375.45 less the expense total of 1900 gives the net profit of 1475.45.
Statement::Statement()
    : relatorio(data.Open("relatorio", StockTable())),
      recebimentos(data.Open("recebimentos", singleRow({{"ACRESCIMO", 150.3}, {"DESCONTO", 200.1}}))),
      pagamento(
          data.Open("pagamento", singleRow({{"PAGAMENTO_ACRESCIMO", 50}, {"PAGAMENTO_DESCONTO", 75.25}}))),
      despesa(data.Open("despesa", ExpenseTable(ExpensesByCostObject()))),
      lucroBrutoAtualizado(data.Open(
          "lucro_bruto_atualizado", singleRow({{"LUCRO_BRUTO", 3400}, {"LUCRO_BRUTO_ATUALIZADO", 3375.45}}))),
      lucroLiquido(data.Open("lucro_liquido", singleRow({{"LUCRO_BRUTO", 3400},
                                                         {"LUCRO_LIQUIDO", 1475.45},
                                                         {"TRANSF_LUCROS_PREJUIZOS", 1475.45},
                                                         {"SALDO_APURADO_PERIODO", 0},
                                                         {"PERC_SOBRE_FATURAMENTO", 17.56488}}))) {
  header.empresaLocal = QStringLiteral("01 - MATRIZ COMERCIO LTDA");
  header.empresa = QStringLiteral("01 - COMERCIO DE FERRAGENS LTDA");
  header.dataInicio = QStringLiteral("01/01/2024");
  header.dataFim = QStringLiteral("31/12/2024");
  header.relativoA = QStringLiteral("Vencimento");
  header.dataBase = QStringLiteral("15/01/2025");
  header.contaContabil = QStringLiteral("0");
  header.nomeContaContabil = QStringLiteral("<Todas>");
  header.almoxarifado = QStringLiteral("1,7");
  header.categoriaCompra = QStringLiteral("3");
  header.tipoGrupo = QStringLiteral("Produtos");
  header.familia = QStringLiteral("2");
  header.nomeFamilia = QStringLiteral("FIXADORES");
  header.grupo = QString();
  header.nomeGrupo = QStringLiteral("<Todos>");
  header.desconsiderarContas = QStringLiteral("901,902");
  header.desconsiderarGrupos = QStringLiteral("99");
  // Starts true; Run overwrites it with each run's credit option.
  header.imprimeCredito = true;

  // A small solid dark blue image, so tests can tell this logo's pixels from a later change.
  logo = QImage(40, 16, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  // The lambda captures `this` and returns `header` as it stands at each call, so later changes to
  // `header` reach the report.
  statement.HeaderSource = [this] { return header; };
  // Each call adds one to logoLoads and returns a new image built from the current `logo`; the
  // tests use the count to check how often the report asks for it.
  statement.LogoSource = [this] {
    ++logoLoads;
    return std::make_unique<QImage>(logo);
  };
  statement.UserSource = [] { return QStringLiteral("CONTADOR"); };
  // A fixed clock, so the footer's print time is always "03/02/2025 09:05".
  statement.ppReport.Clock = [] { return sys::EncodeDateTime(2025, 2, 3, 9, 5, 40); };
}

// The query is closed before its table is replaced and opened again afterwards, so the next run
// reads the new rows.
void Statement::SetExpenses(const std::vector<Expense>& rows) {
  despesa.Close();
  data.SetTable(QStringLiteral("despesa"), ExpenseTable(rows));
  despesa.Open();
}

// The region's visibility is decided from the expense rows before PrepareRun. The credit flag is
// copied into `header` after PrepareRun and before Generate, so any header read during generation
// sees this run's option.
std::shared_ptr<const report::PageModel> Statement::Run(const income_statement::RunOptions& options) {
  statement.ShowExpenseRegion(!despesa.IsEmpty());
  statement.PrepareRun(options);
  header.imprimeCredito = options.movimentacaoBancariaCredito;
  return statement.ppReport.Generate();
}

}  // namespace layouttest
