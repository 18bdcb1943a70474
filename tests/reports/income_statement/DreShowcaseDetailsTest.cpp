// The documents behind every line of the statement, over the demo (company 1, 2026, base
// date 15/12/2026, every kind of group, bank debits and credits, by cost object, account
// 3101 left out) at scales 1 and 10 and over other parameters at scale 1: dre --details
// gives one line per money figure the statement prints, found from the run's own rows
// (--json), and each line's documents add up to its figure to the cent. One line of each
// kind, asked alone with --detail-of, has the same documents as in the whole run.
#include "tests/server/demo/DemoDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

const QString kShowcase = QStringLiteral(
    "--company 1 --from 01/01/2026 --to 31/12/2026 --base-date 15/12/2026 --kind T --bank-debits "
    "--bank-credits --by-cost-object --exclude-accounts 3101");

struct DreResult {
  int exitCode = -1;
  QString err;
  QByteArray out;
};

DreResult Dre(const QString& database, const QStringList& args) {
  QProcess dre;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("USER"), QStringLiteral("norva"));  // sees companies 1 to 3
  dre.setProcessEnvironment(environment);
  dre.start(QStringLiteral(DRE_PROGRAM), QStringList{"--database", database} + args);
  dre.closeWriteChannel();
  if (!dre.waitForFinished(600000)) return {};
  return {dre.exitStatus() == QProcess::NormalExit ? dre.exitCode() : -1,
          QString::fromLocal8Bit(dre.readAllStandardError()), dre.readAllStandardOutput()};
}

QJsonObject ReadJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// A line as the statement's own rows name it: query, column and the identifying columns.
QString LineName(const QString& query, const QString& column, const QJsonObject& match) {
  return query + QLatin1Char('.') + column + QLatin1Char(' ') +
         QString::fromUtf8(QJsonDocument(match).toJson(QJsonDocument::Compact));
}

// Every money figure the statement prints, by line name, from the --json rows.
std::map<QString, double> PrintedFigures(const QJsonObject& statement) {
  std::map<QString, double> figures;
  const auto rows = [&](const char* query) { return statement.value(QLatin1String(query)).toArray(); };
  for (const QJsonValue& row : rows("Qr_Relatorio")) {
    const QJsonObject match{{"CODIGO_GRUPO", row[QStringLiteral("CODIGO_GRUPO")]}};
    for (const char* column : {"VALOR_ESTOQUE_INICIAL", "COMPRA_VALOR", "VENDA_VALOR", "VALOR_ESTOQUE_FINAL"})
      figures[LineName("Qr_Relatorio", column, match)] = row[QLatin1String(column)].toDouble();
  }
  for (const char* column : {"ACRESCIMO", "DESCONTO"})
    figures[LineName("Qr_Recebimentos", column, {})] =
        rows("Qr_Recebimentos")[0][QLatin1String(column)].toDouble();
  for (const char* column : {"PAGAMENTO_ACRESCIMO", "PAGAMENTO_DESCONTO"})
    figures[LineName("Qr_Pagamento", column, {})] = rows("Qr_Pagamento")[0][QLatin1String(column)].toDouble();
  for (const QJsonValue& row : rows("Qr_DespesaContabil")) {
    const QJsonObject match{{"CODIGO_EMPENHO", row[QStringLiteral("CODIGO_EMPENHO")]},
                            {"CODIGO_OBJETO_CUSTO", row[QStringLiteral("CODIGO_OBJETO_CUSTO")]}};
    figures[LineName("Qr_DespesaContabil", "SALDO", match)] = row[QStringLiteral("SALDO")].toDouble();
  }
  return figures;
}

struct Case {
  const char* name;
  int scale;
  QString options;
  bool eachKindAlone;  // also ask one line of each kind alone
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Demo databases by scale, made once for the whole program.
std::map<int, std::unique_ptr<demotest::DemoDatabase>>& Demos() {
  static std::map<int, std::unique_ptr<demotest::DemoDatabase>> demos;
  return demos;
}

class DreShowcaseDetails : public ::testing::TestWithParam<Case> {
 protected:
  QString database() {
    std::unique_ptr<demotest::DemoDatabase>& demo = Demos()[GetParam().scale];
    if (!demo) {
      demo = std::make_unique<demotest::DemoDatabase>();
      demo->generate({.scale = GetParam().scale});
    }
    return demo->path();
  }
  QTemporaryDir output_;
};

TEST_P(DreShowcaseDetails, EveryLineHasDocumentsThatAddUpToItsFigure) {
  const QString path = database();
  const QString json = output_.filePath(QStringLiteral("statement.json"));
  const QString details = output_.filePath(QStringLiteral("details.json"));
  const QStringList options = GetParam().options.split(QLatin1Char(' '));
  const DreResult run = Dre(path, options + QStringList{"--json", json, "--details", details});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

  const std::map<QString, double> printed = PrintedFigures(ReadJson(json));
  const QJsonArray lines = ReadJson(details).value(QStringLiteral("lines")).toArray();
  std::set<QString> found, keys;
  std::map<QString, QJsonObject> firstOfKind;  // the first line of each kind with documents
  for (const QJsonValue& value : lines) {
    const QJsonObject line = value.toObject();
    const QString key = line[QStringLiteral("key")].toString();
    EXPECT_TRUE(keys.insert(key).second) << "key twice: " << key.toStdString();
    const QString name =
        LineName(line[QStringLiteral("query")].toString(), line[QStringLiteral("column")].toString(),
                 line[QStringLiteral("match")].toObject());
    found.insert(name);
    const auto figure = printed.find(name);
    if (figure == printed.end()) {
      ADD_FAILURE() << "a line the statement does not print: " << name.toStdString();
      continue;
    }
    EXPECT_EQ(line[QStringLiteral("figure")].toDouble(), figure->second) << name.toStdString();
    double sum = 0;
    const QJsonArray documents = line[QStringLiteral("documents")].toArray();
    for (const QJsonValue& document : documents) sum += document[QStringLiteral("valor")].toDouble();
    // To the cent: within half a cent, as a figure with more decimals (stock values carry
    // six) can sit on a half cent that the two sums round to different sides of.
    EXPECT_LT(std::abs(sum - figure->second), 0.005)
        << key.toStdString() << ": " << documents.size() << " documents add up to " << sum
        << ", the page prints " << figure->second;
    EXPECT_EQ(line[QStringLiteral("count")].toInt(), documents.size()) << key.toStdString();
    const QString kind = key.section(QLatin1Char('/'), 0, 0);
    if (!documents.isEmpty() && !firstOfKind.count(kind)) firstOfKind[kind] = line;
  }
  for (const auto& [name, figure] : printed)
    EXPECT_TRUE(found.count(name)) << "no line for " << name.toStdString() << " (" << figure << ")";
  // The run has documents of every kind, so that the sums above say something.
  EXPECT_EQ(firstOfKind.size(), 9u);

  if (!GetParam().eachKindAlone) return;
  for (const auto& [kind, line] : firstOfKind) {
    const QString key = line[QStringLiteral("key")].toString();
    const QString alone = output_.filePath(QStringLiteral("alone.json"));
    const DreResult one = Dre(path, options + QStringList{"--details", alone, "--detail-of", key});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    const QJsonArray only = ReadJson(alone).value(QStringLiteral("lines")).toArray();
    ASSERT_EQ(only.size(), 1) << key.toStdString();
    EXPECT_EQ(only[0].toObject(), line) << key.toStdString() << " alone differs from the whole run's";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DreShowcaseDetails,
    ::testing::Values(
        Case{"showcase_scale_1", 1, kShowcase, true}, Case{"showcase_scale_10", 10, kShowcase, false},
        Case{"products_without_cost_objects", 1,
             QStringLiteral("--company 1 --from 01/01/2026 --to 31/12/2026 --base-date 15/12/2026 "
                            "--kind P --bank-debits --bank-credits"),
             false},
        Case{"branch_by_settlement_date", 1,
             QStringLiteral("--company 2 --from 01/01/2026 --to 31/12/2026 --base-date 15/12/2026 "
                            "--kind M --relative-to B --bank-debits --by-cost-object"),
             false},
        Case{"one_month", 1,
             QStringLiteral("--company 1 --from 01/11/2026 --to 30/11/2026 --base-date 15/12/2026 "
                            "--kind T --bank-debits --bank-credits --by-cost-object"),
             false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace income_statement::testing
