// The demo's showcase year (company 1, 2026, base date 15/12/2026, every kind of group, bank
// debits and credits, by cost object, account 3101 left out) run by dre --by-month: every
// flow of every statement adds up over the months to the year's own figure, and the stock
// passes from each month to the next.
#include "tests/server/demo/DemoDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

// A figure as a whole number of millionths. Money comes in cents, but weights carry
// thousandths and stock values (and the cost and the profits made of them) the statement's
// six places: months rounded to cents one by one would miss the year by rounding alone.
// Counted this finely, every figure is exact and the test is stricter than cents.
qint64 Units(const QJsonValue& value) { return std::llround(value.toDouble() * 1e6); }

// One flow: a column of a query, row by row under `key` (the group; the account and the
// cost object), or with no key the query's one figure, read from its first row (the
// totals stand on every row).
struct Flow {
  const char* query;
  std::vector<const char*> key;
  const char* column;
};

const Flow kFlows[] = {
    // Purchases and sales by group; sales are net of returns and bonus shipments.
    {"Qr_Relatorio", {"CODIGO_GRUPO"}, "COMPRA_QUANTIDADE"},
    {"Qr_Relatorio", {"CODIGO_GRUPO"}, "COMPRA_PESO"},
    {"Qr_Relatorio", {"CODIGO_GRUPO"}, "COMPRA_VALOR"},
    {"Qr_Relatorio", {"CODIGO_GRUPO"}, "VENDA_QUANTIDADE"},
    {"Qr_Relatorio", {"CODIGO_GRUPO"}, "VENDA_PESO"},
    {"Qr_Relatorio", {"CODIGO_GRUPO"}, "VENDA_VALOR"},
    {"Qr_Relatorio", {}, "VALOR_TOTAL_VENDA"},
    {"Qr_Relatorio", {}, "SALDO"},
    {"Qr_Relatorio", {}, "LUCRO_BRUTO"},
    {"Qr_Recebimentos", {}, "ACRESCIMO"},
    {"Qr_Recebimentos", {}, "DESCONTO"},
    {"Qr_Pagamento", {}, "PAGAMENTO_ACRESCIMO"},
    {"Qr_Pagamento", {}, "PAGAMENTO_DESCONTO"},
    {"Qr_LucroBrutoAtualizado", {}, "LUCRO_BRUTO_ATUALIZADO"},
    // Payments, receipts as credits and bank movements, by account and cost object.
    {"Qr_DespesaContabil", {"CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"}, "CREDITO"},
    {"Qr_DespesaContabil", {"CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"}, "DEBITO"},
    {"Qr_DespesaContabil", {"CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"}, "SALDO"},
    {"Qr_DespesaContabil", {}, "VALOR_TOTAL"},
    {"Qr_LucroLiquido", {}, "LUCRO_LIQUIDO"},
    {"Qr_LucroLiquido", {}, "TRANSF_LUCROS_PREJUIZOS"},
};

// The flow's figures of one run by key ("" without a key; a null key column reads "").
std::map<QString, qint64> Figures(const QJsonObject& queries, const char* query,
                                  const std::vector<const char*>& key, const char* column) {
  std::map<QString, qint64> figures;
  const QJsonArray rows = queries.value(QLatin1String(query)).toArray();
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    QStringList parts;
    for (const char* part : key) parts << row.value(QLatin1String(part)).toVariant().toString();
    figures[parts.join(QLatin1Char('|'))] += Units(row.value(QLatin1String(column)));
    if (key.empty()) break;
  }
  return figures;
}

// The keys whose figures differ, a missing key reading zero, as "[key]: a <> b".
std::string Differences(const std::map<QString, qint64>& a, const std::map<QString, qint64>& b) {
  std::map<QString, std::pair<qint64, qint64>> both;
  for (const auto& [key, figure] : a) both[key].first = figure;
  for (const auto& [key, figure] : b) both[key].second = figure;
  QStringList differences;
  for (const auto& [key, figures] : both)
    if (figures.first != figures.second)
      differences << QStringLiteral("[%1]: %2 <> %3").arg(key).arg(figures.first).arg(figures.second);
  return differences.join(QStringLiteral("; ")).toStdString();
}

class DreShowcaseMonths : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo_ = std::make_unique<demotest::DemoDatabase>();
    demo_->generate({});
    output_ = std::make_unique<QTemporaryDir>();
    const QString json = output_->filePath(QStringLiteral("showcase.json"));
    QProcess dre;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("USER"), QStringLiteral("norva"));  // sees companies 1 to 3
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    dre.setProcessEnvironment(environment);
    // The showcase as the README runs it, with one account left out.
    const QStringList showcase =
        QStringLiteral(
            "--company 1 --from 01/01/2026 --to 31/12/2026 --base-date 15/12/2026 --kind T "
            "--bank-debits --bank-credits --by-cost-object --exclude-accounts 3101")
            .split(QLatin1Char(' '));
    dre.start(QStringLiteral(DRE_PROGRAM), QStringList{"--database", demo_->path()} + showcase +
                                               QStringList{"--by-month", "--json", json});
    dre.closeWriteChannel();
    ASSERT_TRUE(dre.waitForFinished(300000));
    ASSERT_EQ(dre.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(dre.exitCode(), 0) << dre.readAllStandardError().toStdString();
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    year_ = document;
    for (const QJsonValue& month : document.value("months").toArray())
      months_.push_back(month.toObject().value("queries").toObject());
  }
  static void TearDownTestSuite() {
    months_.clear();
    output_.reset();
    demo_.reset();
  }

  static std::unique_ptr<demotest::DemoDatabase> demo_;
  static std::unique_ptr<QTemporaryDir> output_;
  static QJsonObject year_;
  static std::vector<QJsonObject> months_;
};

std::unique_ptr<demotest::DemoDatabase> DreShowcaseMonths::demo_;
std::unique_ptr<QTemporaryDir> DreShowcaseMonths::output_;
QJsonObject DreShowcaseMonths::year_;
std::vector<QJsonObject> DreShowcaseMonths::months_;

TEST_F(DreShowcaseMonths, EveryFlowOfTheMonthsAddsUpToTheYear) {
  ASSERT_EQ(months_.size(), 12u);
  for (const Flow& flow : kFlows) {
    const std::map<QString, qint64> year = Figures(year_, flow.query, flow.key, flow.column);
    // The year has the flow, so that its sum says something.
    EXPECT_TRUE(std::any_of(year.begin(), year.end(), [](const auto& figure) { return figure.second != 0; }))
        << flow.query << "." << flow.column;
    std::map<QString, qint64> months;
    for (const QJsonObject& month : months_)
      for (const auto& [key, figure] : Figures(month, flow.query, flow.key, flow.column))
        months[key] += figure;
    EXPECT_EQ(Differences(months, year), "")
        << flow.query << "." << flow.column << ", months <> year in millionths";
  }
  // The account left out stays out of every month.
  for (const QJsonObject& month : months_)
    EXPECT_FALSE(
        Figures(month, "Qr_DespesaContabil", {"CODIGO_EMPENHO"}, "SALDO").count(QStringLiteral("3101")));
}

TEST_F(DreShowcaseMonths, EachMonthOpensWithTheStockThePreviousOneClosedWith) {
  ASSERT_EQ(months_.size(), 12u);
  const std::vector<const char*> group{"CODIGO_GRUPO"};
  for (const char* measure : {"QUANTIDADE", "PESO", "VALOR"}) {
    const QByteArray opening = QByteArray(measure) + "_ESTOQUE_INICIAL";
    const QByteArray closing = QByteArray(measure) + "_ESTOQUE_FINAL";
    // The first month opens with the year's stock; a group missing from a run had none.
    std::map<QString, qint64> stock = Figures(year_, "Qr_Relatorio", group, opening);
    EXPECT_TRUE(std::any_of(stock.begin(), stock.end(), [](const auto& figure) {
      return figure.second != 0;
    })) << opening.constData();
    for (std::size_t month = 0; month < months_.size(); ++month) {
      EXPECT_EQ(Differences(Figures(months_[month], "Qr_Relatorio", group, opening), stock), "")
          << opening.constData() << " of month " << month + 1 << " <> the closing before it";
      stock = Figures(months_[month], "Qr_Relatorio", group, closing);
    }
    EXPECT_EQ(Differences(stock, Figures(year_, "Qr_Relatorio", group, closing)), "")
        << closing.constData() << " of December <> the year's";
  }
}

}  // namespace
}  // namespace income_statement::testing
