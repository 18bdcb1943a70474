#pragma once
// The sheet "Mensal" of the statement workbook: every line of the statement in one row,
// one column per calendar month of the period and a total column, beside two native
// charts (sales and cost of goods sold per month as columns, net profit as a line).
// The figures are the statements' own: each month's are read from its queries right
// after its run, the total column's from the whole period's run.
#include "reports/income_statement/StatementWorkbook.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include <xlsxwriter.h>

namespace income_statement {

// One expense line: an account, or an account within a cost object when the statement
// is broken down by cost object. Its balance is the page's "Saldo" (debits negative).
struct ExpenseFigure {
  std::optional<double> costObject;
  std::optional<double> account;
  QString caption;
  std::optional<double> balance;
};

// The statement's lines of one run; a figure is empty when its query had no row.
struct StatementFigures {
  QDate from, to;
  std::optional<double> salesQuantity, salesWeight, salesValue;
  std::optional<double> purchaseQuantity, purchaseWeight, purchaseValue;
  std::optional<double> openingStock, closingStock;
  std::optional<double> costOfGoodsSold, grossProfit;
  std::optional<double> discountsGiven, interestCharged, discountsObtained, interestPaid;
  std::optional<double> grossProfitUpdated;
  std::vector<ExpenseFigure> expenses;
  std::optional<double> totalExpenses, netProfit, percentOfSales;
};

// Reads the lines of a run from its open queries, without moving them. The stock,
// purchase and sales lines add up the groups' rows, as the page's totals line does.
StatementFigures ReadStatementFigures(const StatementQueries& queries, const StatementLayout& layout,
                                      const QDate& from, const QDate& to);

// The months of a period in order, and the whole period's run for the total column.
struct MonthlyStatement {
  std::vector<StatementFigures> months;
  StatementFigures period;
};

inline constexpr const char* kSheetMensal = "Mensal";

// "Janeiro 2026": the heading of a month's column.
QString MonthHeading(const QDate& date);

// Adds the sheet and its charts to `book`; the first error the library gave, or
// LXW_NO_ERROR.
lxw_error WriteMonthlySheet(lxw_workbook* book, const MonthlyStatement& statement, const QString& periodo);

}  // namespace income_statement
