// dre --by-month: the statement of each calendar month of the period beside the whole
// period's, in the JSON file and as the workbook's sheet "Mensal".
#include "tests/reports/income_statement/DreFixture.h"
#include "tests/reports/income_statement/WorkbookReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

// The six query names, used both as top-level keys of the JSON document and as keys of each
// month's "queries" object.
const char* const kQueries[] = {"Qr_Relatorio",       "Qr_Recebimentos",         "Qr_Pagamento",
                                "Qr_DespesaContabil", "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"};

class DreMonthsTest : public DreTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so April's rows are added on top of March's purchase, sale and
    // payment.
    DreTest::SetUp();
    // April adds a purchase of 5 x 8,00, a sale of 2 x 30,00 and a payment of 20,00 to
    // March's; February and May have no movement.
    Movement(1001, 10, Day(2023, 4, 3), 16);
    Movement(1001, 10, Day(2023, 4, 18), 14);
    PurchaseInvoice(2, 1, "F", Day(2023, 4, 3));
    Add(PurchaseItem{.invoice = 2, .material = 1001, .quantidade = 5, .mercadoria = 40});
    SalesInvoice(2, 1, "N", Day(2023, 4, 18));
    Add(SalesLine{.invoice = 2, .produto = 1, .material = 1001, .quantidade = 2, .peso = 2, .valor = 60});
    Add(Payable{.titulo = 2,
                .valor = 20,
                .vencimento = Day(2023, 4, 10),
                .emissao = Day(2023, 4, 1),
                .criacao = Day(2023, 4, 1)});
    // Splits title 2's 20,00 to account 502, the same account as March's payment, so both months
    // feed one expense line.
    CostSplit(2, 502, {}, 20);
    Add(Payment{.titulo = 2, .data = Day(2023, 4, 10), .liquido = 20});
  }

  // Runs dre with --json into out.json and returns the parsed object. A failed run is recorded but
  // the file is still read, and an unreadable file yields an empty object.
  QJsonObject json(const QStringList& args) {
    const Result result = dre(args + QStringList{"--json", path("out.json")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile file(path("out.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // The base date 30/06/2023 falls after every period these tests use, the latest ending
  // 15/05/2023. Every run asks for --kind T.
  static QStringList period(const QString& from, const QString& to) {
    return {"--from",    from, "--to",         to,   "--base-date", "30/06/2023",
            "--company", "1",  "--warehouses", "10", "--kind",      "T"};
  }
};

// Adds a column over every row of a query. A missing query gives an empty array and a missing
// column gives 0, so either way the sum is 0.
double sum(const QJsonObject& queries, const char* query, const char* column) {
  double total = 0;
  for (const QJsonValue& row : queries.value(QLatin1String(query)).toArray())
    total += row.toObject().value(QLatin1String(column)).toDouble();
  return total;
}

// Copies only the six query keys from the top level, leaving out "months", so the whole period can
// be compared with a month's "queries" object.
QJsonObject six(const QJsonObject& document) {
  QJsonObject queries;
  for (const char* name : kQueries) queries.insert(QLatin1String(name), document.value(QLatin1String(name)));
  return queries;
}

TEST_F(DreMonthsTest, MonthsCutToThePeriodAddUpToIt) {
  // 10/02 to 15/05 spans four calendar months. The first and last are cut to the period's own
  // bounds, as `bounds` spells out.
  const QJsonObject document = json(period("10/02/2023", "15/05/2023") + QStringList{"--by-month"});
  const QJsonArray months = document.value("months").toArray();
  ASSERT_EQ(months.size(), 4);
  const std::pair<const char*, const char*> bounds[] = {{"10/02/2023", "28/02/2023"},
                                                        {"01/03/2023", "31/03/2023"},
                                                        {"01/04/2023", "30/04/2023"},
                                                        {"01/05/2023", "15/05/2023"}};
  for (int i = 0; i < 4; ++i) {
    const QJsonObject month = months[i].toObject();
    EXPECT_EQ(month.value("from").toString(), QLatin1String(bounds[i].first));
    EXPECT_EQ(month.value("to").toString(), QLatin1String(bounds[i].second));
    for (const char* name : kQueries)
      EXPECT_TRUE(month.value("queries").toObject().value(name).isArray()) << name;
  }

  // The whole period keeps its place at the top.
  const QJsonObject whole = six(document);
  // 160 is March's sale of 100 plus April's sale of 60.
  EXPECT_DOUBLE_EQ(sum(whole, "Qr_Relatorio", "VENDA_VALOR"), 160);
  // Only flows are listed, because their months add up to the period. Opening and closing stock
  // carry over from month to month instead, and are checked separately below.
  const std::pair<const char*, const char*> flows[] = {
      {"Qr_Relatorio", "VENDA_VALOR"},      {"Qr_Relatorio", "VENDA_QUANTIDADE"},
      {"Qr_Relatorio", "COMPRA_VALOR"},     {"Qr_Relatorio", "SALDO"},
      {"Qr_Relatorio", "LUCRO_BRUTO"},      {"Qr_DespesaContabil", "DEBITO"},
      {"Qr_LucroLiquido", "LUCRO_LIQUIDO"},
  };
  for (const auto& [query, column] : flows) {
    double total = 0;
    for (const QJsonValue& month : months)
      total += sum(month.toObject().value("queries").toObject(), query, column);
    EXPECT_NEAR(total, sum(whole, query, column), 1e-9) << query << "." << column;
  }

  // Each month opens with the previous one's closing stock, the first with the period's.
  double closing = sum(whole, "Qr_Relatorio", "VALOR_ESTOQUE_INICIAL");
  for (const QJsonValue& month : months) {
    const QJsonObject queries = month.toObject().value("queries").toObject();
    // A month without Qr_Relatorio rows is skipped and leaves `closing` as it was, so the next
    // month with rows is compared against the last closing seen.
    if (queries.value("Qr_Relatorio").toArray().isEmpty()) continue;
    EXPECT_NEAR(sum(queries, "Qr_Relatorio", "VALOR_ESTOQUE_INICIAL"), closing, 1e-9)
        << month.toObject().value("from").toString().toStdString();
    closing = sum(queries, "Qr_Relatorio", "VALOR_ESTOQUE_FINAL");
  }
  // The last month's closing stock must equal the whole period's closing stock.
  EXPECT_NEAR(closing, sum(whole, "Qr_Relatorio", "VALOR_ESTOQUE_FINAL"), 1e-9);
}

TEST_F(DreMonthsTest, AMonthEqualsASingleRunOverIt) {
  const QJsonArray months =
      json(period("01/02/2023", "30/04/2023") + QStringList{"--by-month"}).value("months").toArray();
  ASSERT_EQ(months.size(), 3);
  // A separate run over April alone, with the same base date, must give exactly the third month of
  // the by-month run.
  const QJsonObject april = six(json(period("01/04/2023", "30/04/2023")));
  EXPECT_EQ(months[2].toObject().value("queries").toObject(), april);
  // Makes sure the equality is not two empty results matching.
  EXPECT_FALSE(april.value("Qr_Relatorio").toArray().isEmpty());
}

TEST_F(DreMonthsTest, AMonthWithoutDataIsThereWithEmptyResults) {
  // Company 1 has nothing in 2022 before the stock's first day.
  const QJsonObject document = json(period("01/11/2022", "31/03/2023") + QStringList{"--by-month"});
  const QJsonArray months = document.value("months").toArray();
  // November 2022 through March 2023 gives five months.
  ASSERT_EQ(months.size(), 5);
  const QJsonObject november = months[0].toObject();
  EXPECT_EQ(november.value("from").toString(), QStringLiteral("01/11/2022"));
  for (const char* name : kQueries)
    EXPECT_TRUE(november.value("queries").toObject().value(name).isArray()) << name;
  // November's queries are all present as arrays, but Qr_Relatorio is empty, while March, the
  // fifth month, has rows.
  EXPECT_TRUE(november.value("queries").toObject().value("Qr_Relatorio").toArray().isEmpty());
  EXPECT_FALSE(months[4].toObject().value("queries").toObject().value("Qr_Relatorio").toArray().isEmpty());
}

// The first row of a query's column; nullopt when the query has no row.
std::optional<double> first(const QJsonObject& queries, const char* query, const char* column) {
  // Only the first row is read, for lines the query gives as a single row rather than one row per
  // group.
  const QJsonArray rows = queries.value(QLatin1String(query)).toArray();
  if (rows.isEmpty()) return std::nullopt;
  return rows[0].toObject().value(QLatin1String(column)).toDouble();
}

TEST_F(DreMonthsTest, TheSheetMensalCarriesEachMonthsFiguresAndTheWholePeriods) {
  const QJsonObject document =
      json(period("01/02/2023", "30/04/2023") + QStringList{"--by-month", "--xlsx", path("out.xlsx")});
  const XlsxReader book(path("out.xlsx"));
  const QString sheet = QStringLiteral("Mensal");
  ASSERT_EQ(book.SheetNames().last(), sheet);
  // Row 3 of the sheet is the header: an empty first cell, the three months' names, then Total.
  EXPECT_EQ(book.RowText(sheet, 3, 5), QStringLiteral("|Fevereiro 2023|Março 2023|Abril 2023|Total"));

  // Each line against its query: the groups' rows added up, or the one row's figure.
  struct Expected {
    const char* caption;
    const char* query;
    const char* column;
    // `added` marks lines built by adding up the groups' rows; the others take the query's single
    // row. `format` is the number format the cell must carry.
    bool added;
    const char* format;
  };
  const Expected lines[] = {
      {"Vendas - Quantidade", "Qr_Relatorio", "VENDA_QUANTIDADE", true, "#,##0;-#,##0"},
      {"Vendas - Valor", "Qr_Relatorio", "VENDA_VALOR", true, "#,##0.00"},
      {"Compras - Peso", "Qr_Relatorio", "COMPRA_PESO", true, "#,##0.000"},
      {"Estoque Inicial", "Qr_Relatorio", "VALOR_ESTOQUE_INICIAL", true, "#,##0.00"},
      {"Estoque Final", "Qr_Relatorio", "VALOR_ESTOQUE_FINAL", true, "#,##0.00"},
      {"Custo das Mercadorias Vendidas", "Qr_Relatorio", "SALDO", false, "#,##0.00"},
      {"LUCRO BRUTO", "Qr_Relatorio", "LUCRO_BRUTO", false, "#,##0.00"},
      {"Juros Pagos a Fornecedores (-)", "Qr_Pagamento", "PAGAMENTO_ACRESCIMO", false, "#,##0.00"},
      {"LUCRO BRUTO ATUALIZADO", "Qr_LucroBrutoAtualizado", "LUCRO_BRUTO_ATUALIZADO", false, "#,##0.00"},
      {"Total das Despesas", "Qr_DespesaContabil", "VALOR_TOTAL", false, "#,##0.00"},
      {"LUCRO LIQUIDO NO PERÍODO", "Qr_LucroLiquido", "LUCRO_LIQUIDO", false, "#,##0.00"},
      {"% sobre Faturamento", "Qr_LucroLiquido", "PERC_SOBRE_FATURAMENTO", false, "#,##0.000"},
  };
  const QJsonArray months = document.value("months").toArray();
  ASSERT_EQ(months.size(), 3);
  for (const Expected& line : lines) {
    const int row = book.RowOf(sheet, QString::fromUtf8(line.caption));
    ASSERT_GE(row, 0) << line.caption;
    // Columns 1 to 3 are February to April from "months", and column 4 is the whole period taken
    // from the top level.
    for (int column = 1; column <= 4; ++column) {
      const QJsonObject queries =
          column <= 3 ? months[column - 1].toObject().value("queries").toObject() : six(document);
      // An added line over a query with rows gets the sum. Otherwise first() is used, and for a
      // query with no rows it gives nullopt, which must show as a blank cell. For example,
      // February's Qr_Relatorio has stock rows with no sales, so "Vendas - Valor" is 0, not blank.
      const std::optional<double> expected =
          line.added && !queries.value(QLatin1String(line.query)).toArray().isEmpty()
              ? std::optional<double>(sum(queries, line.query, line.column))
              : first(queries, line.query, line.column);
      const XlsxCell cell = book.Cell(sheet, row, column);
      if (!expected) {
        EXPECT_EQ(cell.type, XlsxCell::Type::Blank) << line.caption << " column " << column;
        continue;
      }
      ASSERT_EQ(cell.type, XlsxCell::Type::Number) << line.caption << " column " << column;
      EXPECT_NEAR(cell.number, *expected, 1e-9) << line.caption << " column " << column;
      EXPECT_EQ(cell.format, QLatin1String(line.format)) << line.caption;
    }
  }
  // February has stock but no movement.
  const int sales = book.RowOf(sheet, QStringLiteral("Vendas - Valor"));
  // 0, 100 and 60 are February, March and April. 160 is their total.
  EXPECT_EQ(book.RowText(sheet, sales, 5), QStringLiteral("Vendas - Valor|0|100|60|160"));

  // The expense account has its own line.
  int account = -1;
  // Scans every row and keeps the last one whose caption starts "502 - ". Its column 4, the total,
  // must equal the period's Qr_DespesaContabil VALOR_TOTAL.
  for (int row = 0; row <= book.LastRow(sheet); ++row)
    if (book.Cell(sheet, row, 0).text.startsWith(QLatin1String("502 - "))) account = row;
  ASSERT_GE(account, 0);
  EXPECT_NEAR(book.Cell(sheet, account, 4).number, *first(six(document), "Qr_DespesaContabil", "VALOR_TOTAL"),
              1e-9);

  // Two native charts: sales and cost as columns, net profit as a line, over the months.
  QProcess unzip;
  // `unzip -Z1` lists the archive's member names one per line, so this test needs unzip on the
  // PATH.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path("out.xlsx")});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  const QString members = QString::fromUtf8(unzip.readAllStandardOutput());
  ASSERT_TRUE(members.contains(QLatin1String("xl/charts/chart1.xml"))) << members.toStdString();
  ASSERT_TRUE(members.contains(QLatin1String("xl/charts/chart2.xml")));
  unzip.start(QStringLiteral("unzip"),
              {QStringLiteral("-p"), path("out.xlsx"), QStringLiteral("xl/charts/chart*.xml")});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  const QString charts = QString::fromUtf8(unzip.readAllStandardOutput());
  EXPECT_TRUE(charts.contains(QLatin1String("<c:barChart>")));
  EXPECT_TRUE(charts.contains(QLatin1String("<c:lineChart>")));
  // Row 4 in the sheet's own one-based numbering is the header row read above as row 3. B to D are
  // the three months, so the Total column stays out of the charts.
  EXPECT_TRUE(charts.contains(QLatin1String("Mensal!$B$4:$D$4")));
  for (const char* caption :
       {"Vendas - Valor", "Custo das Mercadorias Vendidas", "LUCRO LIQUIDO NO PERÍODO"}) {
    // RowOf counts rows from 0, and the chart references count from 1, hence the +1.
    const int row = book.RowOf(sheet, QString::fromUtf8(caption)) + 1;
    EXPECT_TRUE(charts.contains(QStringLiteral("Mensal!$B$%1:$D$%1").arg(row))) << caption;
  }
}

TEST_F(DreMonthsTest, AnExpenseWithoutAccountReadsAsOnTheStatementsPage) {
  // A payable paid in April without a cost split lands on the line without an account.
  Add(Payable{.titulo = 3,
              .valor = 7,
              .vencimento = Day(2023, 4, 12),
              .emissao = Day(2023, 4, 2),
              .criacao = Day(2023, 4, 2)});
  // No CostSplit is added for title 3, which is what puts its 7,00 on the line without an account.
  Add(Payment{.titulo = 3, .data = Day(2023, 4, 12), .liquido = 7});
  json(period("01/02/2023", "30/04/2023") + QStringList{"--by-month", "--xlsx", path("out.xlsx")});
  const XlsxReader book(path("out.xlsx"));
  const QString sheet = QStringLiteral("Mensal");
  const int row = book.RowOf(sheet, QStringLiteral("(sem conta contábil)"));
  // On failure, the text of row 10 is printed to show what the sheet holds instead.
  ASSERT_GE(row, 0) << book.RowText(sheet, 10, 5).toStdString();
  // Column 3 is April, the month of the payment.
  EXPECT_NEAR(book.Cell(sheet, row, 3).number, -7, 1e-9);
}

TEST_F(DreMonthsTest, WithoutByMonthTheFileHasNoMonths) {
  // The "months" key appears only when --by-month is given.
  EXPECT_FALSE(json(period("01/02/2023", "30/04/2023")).contains("months"));
}

}  // namespace
}  // namespace income_statement::testing
