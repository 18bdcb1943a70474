#pragma once
// A small income statement served from in-memory tables shaped like the six queries'
// result columns: two stock groups, the four corrections, and expenses of two cost
// objects (three lines and one line). Tests change a table and run the report again.
#include "platform/db/DataSource.h"
#include "reports/income_statement/IncomeStatementReport.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

#include <QImage>
#include <memory>

namespace layouttest {

using reporttest::Table;

// Letter landscape with 6.35 mm margins: text x on the page = margin + x in the layout.
inline constexpr double kMargin = 6.35;

// One expense row: account (0 = none), cost object (0 = none), credit, debit, balance, share,
// line number within the cost object.
struct Expense {
  double conta;
  const char* nomeConta;
  double objeto;
  const char* nomeObjeto;
  double credito, debito, saldo, percentual, linha;
};

Table StockTable();
Table ExpenseTable(const std::vector<Expense>& rows);
std::vector<Expense> ExpensesByCostObject();  // cost object 1: three lines; 2: one line
std::vector<Expense> ExpensesWithoutCostObject();
std::vector<Expense> ManyExpenses(int count);  // one cost object, count lines
// Cost object 1 with three lines, then 21 lines without a cost object, the last without an
// account: with every option on, the last line ends the first page exactly where the
// footer of its cost object no longer fits.
std::vector<Expense> ExpensesFillingTheFirstPage();

class Statement {
 public:
  Statement();

  // Replaces the rows behind a query (closed, refilled, opened again).
  void SetExpenses(const std::vector<Expense>& rows);

  // The run driver's steps before the output, then the report.
  std::shared_ptr<const report::PageModel> Run(const income_statement::RunOptions& options);

  reporttest::TestDatabase data;
  db::Query& relatorio;
  db::Query& recebimentos;
  db::Query& pagamento;
  db::Query& despesa;
  db::Query& lucroBrutoAtualizado;
  db::Query& lucroLiquido;
  db::DataSource dsRelatorio{&relatorio}, dsRecebimentos{&recebimentos}, dsPagamento{&pagamento},
      dsDespesa{&despesa}, dsLucroBrutoAtualizado{&lucroBrutoAtualizado}, dsLucroLiquido{&lucroLiquido};
  income_statement::IncomeStatementReport statement{
      {&dsRelatorio, &dsRecebimentos, &dsPagamento, &dsDespesa, &dsLucroBrutoAtualizado, &dsLucroLiquido}};

  income_statement::HeaderTexts header;
  int logoLoads = 0;
  QImage logo;
};

}  // namespace layouttest
