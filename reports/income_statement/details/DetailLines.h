#pragma once
// The lines of a run of the statement that have documents: one per money figure the page
// prints from a query's rows (the stock table's four values of each group, the four
// corrections, the balance of each expense row), read from the open queries in their
// order. A line's key names it for the command line ("compras/101", "despesas/4101/1").
#include "platform/db/Value.h"
#include "reports/income_statement/details/DetailKinds.h"

#include <QString>
#include <utility>
#include <vector>

namespace income_statement {
struct StatementQueries;
}

namespace income_statement::details {

struct DetailLine {
  QString key;
  const LineKind* kind = nullptr;
  // The columns that tell the figure's row in its query, with their values there (null
  // included: the expense row of an account not in the register, "Sem Objeto de Custo").
  std::vector<std::pair<QString, db::Value>> match;
  double figure = 0;  // as the query gives it
  QString caption;    // the figure as the page names it, with its row
};

// Every line of the run, kind by kind in LineKinds' order, rows in the queries' order. The
// keys of the expense rows carry the cost object only when the run breaks them by it.
std::vector<DetailLine> LinesOfRun(const StatementQueries& run);

// The line of `key`, or null.
const DetailLine* FindLine(const std::vector<DetailLine>& lines, const QString& key);

}  // namespace income_statement::details
