/*
 * Reads statement runs into StatementFigures and writes them as the monthly worksheet of a
 * libxlsxwriter workbook. ReadStatementFigures turns one run's six open queries into optional
 * numbers; null fields and rowless queries stay empty. WriteMonthlySheet takes a MonthlyStatement,
 * which holds one run per month plus the whole period's run. It writes one row per Line, one
 * column per month, and a total column taken from the period run, then adds charts. Expense rows
 * are matched across runs by account and cost object. Library errors are collected as writing goes
 * on, and the first one is returned.
 */
#include "reports/income_statement/MonthlySheet.h"

#include "reports/income_statement/StatementFormats.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace income_statement {

namespace {

// ---------------------------------------------------------------------------------------
// Reading a run

std::optional<double> NumberOf(const db::Field& field) {
  // A SQL null stays empty, so the sheet later writes a blank cell rather than 0.
  if (field.IsNull()) return std::nullopt;
  return field.AsFloat();
}

// A field of the first row; empty when the query has no row.
std::optional<double> First(const db::Query& query, const char* field) {
  // A query without rows gives empty, not 0. Otherwise the field is read inside ReadRow's callback
  // for row 0.
  if (query.IsEmpty()) return std::nullopt;
  std::optional<double> value;
  query.ReadRow(0, [&] { value = NumberOf(query.FieldByName(QString::fromLatin1(field))); });
  return value;
}

// A column over every row, nulls left out; empty when the query has no row.
std::optional<double> Sum(const db::Query& query, const char* field) {
  // Only a query without rows gives empty. Null cells add 0, so rows of 10, null and 5 sum to 15,
  // and all-null rows sum to 0.
  if (query.IsEmpty()) return std::nullopt;
  double total = 0;
  for (int r = 0; r < query.RecordCount(); ++r)
    query.ReadRow(r, [&] { total += NumberOf(query.FieldByName(QString::fromLatin1(field))).value_or(0); });
  return total;
}

// Codes arrive as doubles. The 'f' format with 0 decimals prints 1234.0 as "1234", with no
// exponent.
QString CodeText(std::optional<double> code) { return code ? QString::number(*code, 'f', 0) : QString(); }

// Gives one line per row, in query order. The caption is "code - account name", and with
// byCostObject it becomes "cost-object description / code - name". The cost-object code then joins
// the key used to match rows.
std::vector<ExpenseFigure> ReadExpenses(const db::Query& query, bool byCostObject) {
  std::vector<ExpenseFigure> lines;
  for (int r = 0; r < query.RecordCount(); ++r) {
    query.ReadRow(r, [&] {
      const auto field = [&](const char* name) -> const db::Field& {
        return query.FieldByName(QString::fromLatin1(name));
      };
      ExpenseFigure line;
      line.account = NumberOf(field("CODIGO_EMPENHO"));
      // A row without an account reads as it does on the statement's own sheet and page.
      line.caption = line.account
                         ? CodeText(line.account) + QStringLiteral(" - ") + field("CONTA_CONTABIL").AsString()
                         : QString::fromUtf8(kSemContaContabil);
      if (byCostObject) {
        line.costObject = NumberOf(field("CODIGO_OBJETO_CUSTO"));
        line.caption = field("DESCRICAO_OBJETO_CUSTO").AsString() + QStringLiteral(" / ") + line.caption;
      }
      // A null SALDO stays empty, which leaves that account's cell blank for this run.
      line.balance = NumberOf(field("SALDO"));
      lines.push_back(std::move(line));
    });
  }
  return lines;
}

// ---------------------------------------------------------------------------------------
// Laying the sheet out

enum class Kind { Quantity, Weight, Value, Percent };

// The rows the charts draw.
enum class Charted { No, Sales, Cost, Profit };

// One row of the sheet: a caption and how to take its figure from a run.
struct Line {
  QString caption;
  Kind kind;
  bool bold;
  // Takes this row's value from any run, whether a month or the whole period.
  std::function<std::optional<double>(const StatementFigures&)> figure;
  // This marks the three rows whose sheet positions AddCharts needs for its ranges.
  Charted charted = Charted::No;
};

// The first error of a run of library calls, kept while the calls go on.
class Errors {
 public:
  // Once one error is kept, later ones are ignored. The first failure is what WriteMonthlySheet
  // returns.
  void operator()(lxw_error error) {
    if (first_ == LXW_NO_ERROR) first_ = error;
  }
  lxw_error first() const { return first_; }

 private:
  lxw_error first_ = LXW_NO_ERROR;
};

// Each call adds a new format to the workbook, in the statement font at the given size (10 unless
// stated).
lxw_format* MakeFormat(lxw_workbook* book, bool bold, const char* number = nullptr, double size = 10) {
  lxw_format* format = workbook_add_format(book);
  format_set_font_name(format, kStatementFont);
  format_set_font_size(format, size);
  if (bold) format_set_bold(format);
  if (number) format_set_num_format(format, number);
  return format;
}

const char* NumberFormat(Kind kind) {
  switch (kind) {
    case Kind::Quantity:
      return kQuantityTotalFormat;
    case Kind::Weight:
      return kWeightFormat;
    case Kind::Percent:
      return kPercentFormat;
    case Kind::Value:
      return kValueFormat;
  }
  // This is reached only for a value outside the enum, and falls back to the value format.
  return kValueFormat;
}

// The same account (in the same cost object) in two runs.
bool SameExpense(const ExpenseFigure& a, const ExpenseFigure& b) {
  // Both optionals are compared as they are. Two lines without an account match each other.
  // Without byCostObject the cost object is empty on both sides, so the account alone decides.
  return a.costObject == b.costObject && a.account == b.account;
}

// Every expense line of the period, in the whole period's order, then any a month has
// that the period has not.
std::vector<ExpenseFigure> ExpenseRows(const MonthlyStatement& statement) {
  // The period's lines come first, in their order. A month's line is appended only when no row
  // matches it yet, so each account appears once.
  std::vector<ExpenseFigure> rows = statement.period.expenses;
  for (const StatementFigures& month : statement.months)
    for (const ExpenseFigure& line : month.expenses)
      if (std::none_of(rows.begin(), rows.end(),
                       [&](const ExpenseFigure& row) { return SameExpense(row, line); }))
        rows.push_back(line);
  return rows;
}

std::optional<double> BalanceOf(const StatementFigures& run, const ExpenseFigure& row) {
  // Gives the first matching line's balance. A run without that line gives empty, which becomes a
  // blank cell.
  for (const ExpenseFigure& line : run.expenses)
    if (SameExpense(line, row)) return line.balance;
  return std::nullopt;
}

std::vector<Line> Lines(const MonthlyStatement& statement) {
  using F = const StatementFigures&;
  // The order of this list is the order of the rows on the sheet.
  std::vector<Line> lines = {
      {QStringLiteral("Vendas - Quantidade"), Kind::Quantity, false, [](F f) { return f.salesQuantity; }},
      {QStringLiteral("Vendas - Peso"), Kind::Weight, false, [](F f) { return f.salesWeight; }},
      {QStringLiteral("Vendas - Valor"), Kind::Value, true, [](F f) { return f.salesValue; }, Charted::Sales},
      {QStringLiteral("Compras - Quantidade"), Kind::Quantity, false, [](F f) { return f.purchaseQuantity; }},
      {QStringLiteral("Compras - Peso"), Kind::Weight, false, [](F f) { return f.purchaseWeight; }},
      {QStringLiteral("Compras - Valor"), Kind::Value, false, [](F f) { return f.purchaseValue; }},
      {QStringLiteral("Estoque Inicial"), Kind::Value, false, [](F f) { return f.openingStock; }},
      {QStringLiteral("Estoque Final"), Kind::Value, false, [](F f) { return f.closingStock; }},
      {QStringLiteral("Custo das Mercadorias Vendidas"), Kind::Value, false,
       [](F f) { return f.costOfGoodsSold; }, Charted::Cost},
      {QStringLiteral("LUCRO BRUTO"), Kind::Value, true, [](F f) { return f.grossProfit; }},
      {QStringLiteral("Descontos Concedidos a Clientes (-)"), Kind::Value, false,
       [](F f) { return f.discountsGiven; }},
      {QStringLiteral("Juros Cobrados de Clientes (+)"), Kind::Value, false,
       [](F f) { return f.interestCharged; }},
      {QStringLiteral("Descontos Obtidos de Fornecedores (+)"), Kind::Value, false,
       [](F f) { return f.discountsObtained; }},
      {QStringLiteral("Juros Pagos a Fornecedores (-)"), Kind::Value, false,
       [](F f) { return f.interestPaid; }},
      {QStringLiteral("LUCRO BRUTO ATUALIZADO"), Kind::Value, true, [](F f) { return f.grossProfitUpdated; }},
  };
  // Expense rows sit between LUCRO BRUTO ATUALIZADO and Total das Despesas. Each lambda copies its
  // row so it can look it up in any run.
  for (const ExpenseFigure& row : ExpenseRows(statement))
    lines.push_back({row.caption, Kind::Value, false, [row](F f) { return BalanceOf(f, row); }});
  lines.push_back(
      {QStringLiteral("Total das Despesas"), Kind::Value, true, [](F f) { return f.totalExpenses; }});
  lines.push_back({QStringLiteral("LUCRO LIQUIDO NO PERÍODO"), Kind::Value, true,
                   [](F f) { return f.netProfit; }, Charted::Profit});
  lines.push_back(
      {QStringLiteral("% sobre Faturamento"), Kind::Percent, true, [](F f) { return f.percentOfSales; }});
  return lines;
}

// Where the sheet's parts stand.
constexpr int kHeadingRow = 3;
// Rows 0 and 1 hold the title and period, row 2 stays blank, row 3 holds the month headings, and
// figures start on row 4.
constexpr int kFirstLine = kHeadingRow + 1;

// Column charts of sales and cost of goods sold under one another with the net profit's
// line, month headings on the axis; placed right of the total column.
void AddCharts(lxw_workbook* book, lxw_worksheet* sheet, int months, int salesRow, int costRow, int profitRow,
               Errors& check) {
  // With 12 months, the months fill columns 1 to 12, the total is column 13, and the charts start
  // at column 15.
  const int lastMonth = months;  // months stand in columns 1..months
  const auto series = [&](lxw_chart* chart, const char* name, int row) {
    lxw_chart_series* added = chart_add_series(chart, nullptr, nullptr);
    // The categories are the month headings on the heading row, so the total column is never part
    // of a series.
    chart_series_set_categories(added, kSheetMensal, kHeadingRow, 1, kHeadingRow, lastMonth);
    chart_series_set_values(added, kSheetMensal, row, 1, row, lastMonth);
    chart_series_set_name(added, name);
    return added;
  };
  lxw_chart* columns = workbook_add_chart(book, LXW_CHART_COLUMN);
  lxw_chart* line = workbook_add_chart(book, LXW_CHART_LINE);
  // A chart that cannot be created is recorded as an allocation error, and neither chart is
  // inserted. The sheet's cells are already written.
  if (!columns || !line) return check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  chart_title_set_name(columns, "Vendas e Custo das Mercadorias Vendidas");
  series(columns, "Vendas", salesRow);
  series(columns, "Custo das Mercadorias Vendidas", costRow);
  chart_axis_set_num_format(columns->y_axis, "#,##0");
  // Month names below the plot also when every figure is negative (a loss all year).
  chart_axis_set_label_position(columns->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
  chart_legend_set_position(columns, LXW_CHART_LEGEND_BOTTOM);

  chart_title_set_name(line, "Lucro Líquido");
  lxw_chart_series* profit = series(line, "Lucro Líquido", profitRow);
  chart_series_set_marker_type(profit, LXW_CHART_MARKER_CIRCLE);
  chart_axis_set_num_format(line->y_axis, "#,##0");
  chart_axis_set_label_position(line->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
  chart_legend_set_position(line, LXW_CHART_LEGEND_NONE);

  // The total column is months + 1, which leaves months + 2 blank between it and the charts.
  const int chartColumn = months + 3;  // a blank column after the total's
  lxw_chart_options size{};
  size.x_scale = 1.6;
  size.y_scale = 1.2;
  check(worksheet_insert_chart_opt(sheet, kHeadingRow, chartColumn, columns, &size));
  // The line chart goes 19 rows below the column chart's top, in the same column.
  check(worksheet_insert_chart_opt(sheet, kHeadingRow + 19, chartColumn, line, &size));
}

}  // namespace

// The queries must already be open for the from..to run, because this only reads them. from and to
// are kept so the month heading can come from from.
StatementFigures ReadStatementFigures(const StatementQueries& q, const StatementLayout& layout,
                                      const QDate& from, const QDate& to) {
  StatementFigures f;
  f.from = from;
  f.to = to;
  f.salesQuantity = Sum(q.relatorio, "VENDA_QUANTIDADE");
  f.salesWeight = Sum(q.relatorio, "VENDA_PESO");
  f.salesValue = Sum(q.relatorio, "VENDA_VALOR");
  f.purchaseQuantity = Sum(q.relatorio, "COMPRA_QUANTIDADE");
  f.purchaseWeight = Sum(q.relatorio, "COMPRA_PESO");
  f.purchaseValue = Sum(q.relatorio, "COMPRA_VALOR");
  f.openingStock = Sum(q.relatorio, "VALOR_ESTOQUE_INICIAL");
  f.closingStock = Sum(q.relatorio, "VALOR_ESTOQUE_FINAL");
  // Every row carries the run's cost of goods sold ("saldo") and gross profit.
  f.costOfGoodsSold = First(q.relatorio, "SALDO");
  f.grossProfit = First(q.relatorio, "LUCRO_BRUTO");
  f.discountsGiven = First(q.recebimentos, "DESCONTO");
  f.interestCharged = First(q.recebimentos, "ACRESCIMO");
  f.discountsObtained = First(q.pagamento, "PAGAMENTO_DESCONTO");
  f.interestPaid = First(q.pagamento, "PAGAMENTO_ACRESCIMO");
  f.grossProfitUpdated = First(q.lucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO");
  f.expenses = ReadExpenses(q.despesaContabil, layout.byCostObject);
  // The total and the net figures come from the first row of their own queries, not from summing
  // the expense lines.
  f.totalExpenses = First(q.despesaContabil, "VALOR_TOTAL");
  f.netProfit = First(q.lucroLiquido, "LUCRO_LIQUIDO");
  f.percentOfSales = First(q.lucroLiquido, "PERC_SOBRE_FATURAMENTO");
  return f;
}

QString MonthHeading(const QDate& date) {
  static const char* const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  // The month number 1 to 12 picks from a zero-based list. A from in the third month gives "Março"
  // followed by its year.
  return QStringLiteral("%1 %2").arg(QString::fromUtf8(names[date.month() - 1])).arg(date.year());
}

// Returns LXW_NO_ERROR or the first library error. A failing cell write does not stop the writes
// after it.
lxw_error WriteMonthlySheet(lxw_workbook* book, const MonthlyStatement& statement, const QString& periodo) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetMensal);
  if (!sheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  Errors check;
  // The library takes char pointers, so each string is converted to UTF-8. The QByteArray lives
  // until the call returns.
  const auto text = [&](int row, int col, const QString& value, lxw_format* format) {
    const QByteArray utf8 = value.toUtf8();
    check(worksheet_write_string(sheet, row, col, utf8.constData(), format));
  };
  const auto number = [&](int row, int col, std::optional<double> value, lxw_format* format) {
    // An empty figure still writes a blank cell in the line's format, so the column's formatting
    // stays unbroken.
    check(value ? worksheet_write_number(sheet, row, col, *value, format)
                : worksheet_write_blank(sheet, row, col, format));
  };

  lxw_format* title = MakeFormat(book, true, nullptr, 14);
  lxw_format* caption = MakeFormat(book, false);
  lxw_format* captionBold = MakeFormat(book, true);
  lxw_format* heading = MakeFormat(book, true);
  format_set_align(heading, LXW_ALIGN_CENTER);
  format_set_bottom(heading, LXW_BORDER_THIN);

  text(0, 0, QStringLiteral("Demonstrativo do Resultado do Exercício - Mensal"), title);
  text(1, 0, QStringLiteral("Período: %1").arg(periodo), caption);

  const int months = static_cast<int>(statement.months.size());
  const int totalColumn = months + 1;
  // The caption column's heading cell is blank but takes the heading format, so the bottom border
  // runs along the whole heading row.
  text(kHeadingRow, 0, QString(), heading);
  for (int m = 0; m < months; ++m)
    text(kHeadingRow, m + 1, MonthHeading(statement.months[size_t(m)].from), heading);
  text(kHeadingRow, totalColumn, QStringLiteral("Total"), heading);

  const std::vector<Line> lines = Lines(statement);
  int row = kFirstLine;
  int salesRow = 0, costRow = 0, profitRow = 0;
  int captionWidth = 20;
  for (const Line& line : lines) {
    // Each line gets a new format for its month cells. The total column gets another one, always
    // bold.
    lxw_format* figure = MakeFormat(book, line.bold, NumberFormat(line.kind));
    text(row, 0, line.caption, line.bold ? captionBold : caption);
    // This tracks the longest caption, at least 20. It is later padded by 2 and capped at 70, so a
    // 45-character caption gives a width of 47.
    captionWidth = std::max(captionWidth, static_cast<int>(line.caption.size()));
    for (int m = 0; m < months; ++m) number(row, m + 1, line.figure(statement.months[size_t(m)]), figure);
    // The whole period's own figure, which for the stock is the first month's opening
    // and the last month's closing.
    number(row, totalColumn, line.figure(statement.period), MakeFormat(book, true, NumberFormat(line.kind)));
    if (line.charted == Charted::Sales) salesRow = row;
    if (line.charted == Charted::Cost) costRow = row;
    if (line.charted == Charted::Profit) profitRow = row;
    ++row;
  }

  check(worksheet_set_column(sheet, 0, 0, std::min(captionWidth + 2, 70), nullptr));
  check(worksheet_set_column(sheet, 1, months, 15, nullptr));
  check(worksheet_set_column(sheet, totalColumn, totalColumn, 17, nullptr));
  // The title, period and heading rows (0 to 3) and the caption column stay in place while
  // scrolling.
  worksheet_freeze_panes(sheet, kFirstLine, 1);
  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, 1);
  // A width of 1 and a height of 0 mean one page wide and as many pages tall as needed.
  worksheet_fit_to_pages(sheet, 1, 0);
  // With no months there is no category range to chart, so the charts are skipped.
  if (months > 0) AddCharts(book, sheet, months, salesRow, costRow, profitRow, check);
  return check.first();
}

}  // namespace income_statement
