// The head office's statement over 2026, run by dre with the options shipped for it
// (docs/exemplos/fechamento-2026.opcoes) on the demo data: it reads like a food distributor's
// year, a small profit on its sales made of operating costs kept per cost object.
#include "SharedDemo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using demotest::SharedDemo;

namespace {

// The showcase's statement of the demo database at `path`: the whole period's queries at
// the top, one entry per month under "months".
QJsonObject RunShowcase(const QString& path) {
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("dre-2026.json"));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("USER"), QStringLiteral("NORVA"));  // sees every company
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(DRE_PROGRAM),
                {QStringLiteral("--options"), QStringLiteral(SHOWCASE_OPTIONS), QStringLiteral("--database"),
                 path, QStringLiteral("--by-month"), QStringLiteral("--json"), json});
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(120000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  QFile file(json);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QJsonDocument::fromJson(file.readAll()).object();
}

const QJsonObject& Showcase() {
  static const QJsonObject result = RunShowcase(SharedDemo().path());
  return result;
}

double Field(const QJsonObject& queries, const char* query, const char* field) {
  return queries.value(QLatin1String(query))
      .toArray()
      .first()
      .toObject()
      .value(QLatin1String(field))
      .toDouble();
}

TEST(DemoShowcase, TheYearEndsWithAProfitOfAFewPerCentOfSales) {
  const QJsonObject& year = Showcase();
  EXPECT_GT(Field(year, "Qr_LucroLiquido", "LUCRO_LIQUIDO"), 0);
  const double percent = Field(year, "Qr_LucroLiquido", "PERC_SOBRE_FATURAMENTO");
  EXPECT_GE(percent, 2.0);
  EXPECT_LE(percent, 6.0);
  // A distributor's gross margin, before its expenses.
  const double sales = Field(year, "Qr_Relatorio", "VALOR_TOTAL_VENDA");
  const double gross = Field(year, "Qr_LucroBrutoAtualizado", "LUCRO_BRUTO_ATUALIZADO");
  EXPECT_GT(gross / sales, 0.15);
  EXPECT_LT(gross / sales, 0.35);
}

TEST(DemoShowcase, MostMonthsShowAProfit) {
  const QJsonArray months = Showcase().value(QLatin1String("months")).toArray();
  ASSERT_EQ(months.size(), 12);
  int profitable = 0;
  for (const QJsonValue& month : months)
    if (Field(month.toObject().value(QLatin1String("queries")).toObject(), "Qr_LucroLiquido",
              "LUCRO_LIQUIDO") > 0)
      ++profitable;
  EXPECT_GE(profitable, 8);
}

// The purchases of goods are in the cost of goods sold; the expenses are what running the
// business costs, kept per cost object, with a small remainder typed without an account.
TEST(DemoShowcase, ExpensesAreOperatingCostsPerCostObject) {
  const QJsonArray lines = Showcase().value(QLatin1String("Qr_DespesaContabil")).toArray();
  ASSERT_FALSE(lines.isEmpty());
  const double total = lines.first().toObject().value(QLatin1String("VALOR_TOTAL")).toDouble();
  EXPECT_LT(total, 0);
  double withoutAccount = 0;
  std::set<std::pair<int, int>> kept;  // (cost object, account)
  for (const QJsonValue& value : lines) {
    const QJsonObject line = value.toObject();
    const QJsonValue account = line.value(QLatin1String("CODIGO_EMPENHO"));
    EXPECT_NE(account.toInt(), 3101);
    if (account.isNull()) withoutAccount += line.value(QLatin1String("SALDO")).toDouble();
    kept.insert({line.value(QLatin1String("CODIGO_OBJETO_CUSTO")).toInt(), account.toInt()});
  }
  EXPECT_LT(withoutAccount / total, 0.05);

  const int administrative = 1, commercial = 2, logistics = 3;
  const int rent = 4101, salaries = 4201, salesFreight = 4301, commissions = 4302;
  const std::pair<int, int> expected[] = {
      {administrative, rent}, {administrative, salaries}, {commercial, salaries},   {commercial, commissions},
      {logistics, rent},      {logistics, salaries},      {logistics, salesFreight}};
  for (const auto& line : expected)
    EXPECT_TRUE(kept.count(line)) << "cost object " << line.first << ", account " << line.second;
}

// A grown company's bills follow its billing: it stays in profit, as the hand-written one.
TEST(DemoShowcase, ALargerScaleAlsoEndsTheYearWithAProfit) {
  demotest::DemoDatabase grown;
  grown.generate({20261216, 2});
  const QJsonObject year = RunShowcase(grown.path());
  const double percent = Field(year, "Qr_LucroLiquido", "PERC_SOBRE_FATURAMENTO");
  EXPECT_GE(percent, 1.0);
  EXPECT_LE(percent, 8.0);
}

}  // namespace
