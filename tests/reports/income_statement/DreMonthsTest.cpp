// dre --by-month: the statement of each calendar month of the period beside the whole
// period's, in the JSON file.
#include "tests/reports/income_statement/DreFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

const char* const kQueries[] = {"Qr_Relatorio",       "Qr_Recebimentos",         "Qr_Pagamento",
                                "Qr_DespesaContabil", "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"};

class DreMonthsTest : public DreTest {
 protected:
  void SetUp() override {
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
    CostSplit(2, 502, {}, 20);
    Add(Payment{.titulo = 2, .data = Day(2023, 4, 10), .liquido = 20});
  }

  QJsonObject json(const QStringList& args) {
    const Result result = dre(args + QStringList{"--json", path("out.json")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile file(path("out.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  static QStringList period(const QString& from, const QString& to) {
    return {"--from",    from, "--to",         to,   "--base-date", "30/06/2023",
            "--company", "1",  "--warehouses", "10", "--kind",      "T"};
  }
};

double sum(const QJsonObject& queries, const char* query, const char* column) {
  double total = 0;
  for (const QJsonValue& row : queries.value(QLatin1String(query)).toArray())
    total += row.toObject().value(QLatin1String(column)).toDouble();
  return total;
}

QJsonObject six(const QJsonObject& document) {
  QJsonObject queries;
  for (const char* name : kQueries) queries.insert(QLatin1String(name), document.value(QLatin1String(name)));
  return queries;
}

TEST_F(DreMonthsTest, MonthsCutToThePeriodAddUpToIt) {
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
  EXPECT_DOUBLE_EQ(sum(whole, "Qr_Relatorio", "VENDA_VALOR"), 160);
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
    if (queries.value("Qr_Relatorio").toArray().isEmpty()) continue;
    EXPECT_NEAR(sum(queries, "Qr_Relatorio", "VALOR_ESTOQUE_INICIAL"), closing, 1e-9)
        << month.toObject().value("from").toString().toStdString();
    closing = sum(queries, "Qr_Relatorio", "VALOR_ESTOQUE_FINAL");
  }
  EXPECT_NEAR(closing, sum(whole, "Qr_Relatorio", "VALOR_ESTOQUE_FINAL"), 1e-9);
}

TEST_F(DreMonthsTest, AMonthEqualsASingleRunOverIt) {
  const QJsonArray months =
      json(period("01/02/2023", "30/04/2023") + QStringList{"--by-month"}).value("months").toArray();
  ASSERT_EQ(months.size(), 3);
  const QJsonObject april = six(json(period("01/04/2023", "30/04/2023")));
  EXPECT_EQ(months[2].toObject().value("queries").toObject(), april);
  EXPECT_FALSE(april.value("Qr_Relatorio").toArray().isEmpty());
}

TEST_F(DreMonthsTest, AMonthWithoutDataIsThereWithEmptyResults) {
  // Company 1 has nothing in 2022 before the stock's first day.
  const QJsonObject document = json(period("01/11/2022", "31/03/2023") + QStringList{"--by-month"});
  const QJsonArray months = document.value("months").toArray();
  ASSERT_EQ(months.size(), 5);
  const QJsonObject november = months[0].toObject();
  EXPECT_EQ(november.value("from").toString(), QStringLiteral("01/11/2022"));
  for (const char* name : kQueries)
    EXPECT_TRUE(november.value("queries").toObject().value(name).isArray()) << name;
  EXPECT_TRUE(november.value("queries").toObject().value("Qr_Relatorio").toArray().isEmpty());
  EXPECT_FALSE(months[4].toObject().value("queries").toObject().value("Qr_Relatorio").toArray().isEmpty());
}

TEST_F(DreMonthsTest, WithoutByMonthTheFileHasNoMonths) {
  EXPECT_FALSE(json(period("01/02/2023", "30/04/2023")).contains("months"));
}

}  // namespace
}  // namespace income_statement::testing
