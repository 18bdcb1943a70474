// dre as a script runs it: exit codes, messages, what it writes and what it leaves behind.
#include "tests/reports/income_statement/StatementsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

struct Result {
  int exitCode = -1;
  QString err;
};

class DreTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    // dre connects as the system user; this one may see companies 1 and 2.
    Script(QStringLiteral("insert into norva.usuario_empresa (usuario, codigo_empresa) values ('DRE', 1);\n"
                          "insert into norva.usuario_empresa (usuario, codigo_empresa) values ('DRE', 2)"));
    // March 2023 in company 1: a closed purchase of 10 x 8,00 and a sale of 4 x 25,00 of
    // material 1 (group 100), and a payment of 30,00 of a title due in the period.
    Movement(1001, 10, Day(2023, 1, 10), 5);
    Cost(1001, 1, Day(2023, 1, 10), 6);
    Movement(1001, 10, Day(2023, 3, 5), 15);
    Movement(1001, 10, Day(2023, 3, 20), 11);
    PurchaseInvoice(1, 1, "F", Day(2023, 3, 5));
    Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 10, .mercadoria = 80});
    SalesInvoice(1, 1, "N", Day(2023, 3, 20));
    Add(SalesLine{.invoice = 1, .produto = 1, .material = 1001, .quantidade = 4, .peso = 4, .valor = 100});
    Add(Payable{.titulo = 1,
                .valor = 30,
                .vencimento = Day(2023, 3, 25),
                .emissao = Day(2023, 3, 1),
                .criacao = Day(2023, 3, 1)});
    CostSplit(1, 502, {}, 30);
    Add(Payment{.titulo = 1, .data = Day(2023, 3, 25), .liquido = 30});
  }

  QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  Result dre(QStringList args) {
    // The fixture's connection is closed so that dre finds the file as a user leaves it.
    chain_.reset();
    database_.reset();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("USER"), QStringLiteral("dre"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    args.prepend(path("erp.db"));
    args.prepend(QStringLiteral("--database"));
    process.start(QStringLiteral(DRE_PROGRAM), args);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
  }


 public:
  static QStringList march(QStringList more = {}) {
    return QStringList{"--from", "01/03/2023", "--to", "31/03/2023", "--base-date", "30/04/2023",
                       "--company", "1", "--warehouses", "10"} +
           more;
  }

 protected:
  // The folder holds nothing but the database and what the test put there.
  QStringList leftovers() const {
    QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("erp.db"));
    return names;
  }
};

TEST_F(DreTest, JsonHoldsTheSixQueriesAndTheParameters) {
  const Result result = dre(march({"--kind", "T", "--json", path("out.json")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  QFile file(path("out.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();

  for (const char* name : {"Qr_Relatorio", "Qr_Recebimentos", "Qr_Pagamento", "Qr_DespesaContabil",
                           "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"})
    EXPECT_TRUE(json.value(QLatin1String(name)).isArray()) << name;

  // Group 100: opening 5 x 6,00 = 30,00; purchases 80,00; sales 4 x 25,00 = 100,00;
  // closing 11 units at the same cost 6,00 = 66,00 -> cost of goods sold 30 + 80 - 66 = 44,
  // gross profit 100 - 44 = 56; expenses -30 -> net profit 26.
  const QJsonArray groups = json.value("Qr_Relatorio").toArray();
  ASSERT_EQ(groups.size(), 1);
  const QJsonObject group = groups.first().toObject();
  EXPECT_EQ(group.value("CODIGO_GRUPO").toDouble(), 100);
  EXPECT_DOUBLE_EQ(group.value("VALOR_ESTOQUE_INICIAL").toDouble(), 30);
  EXPECT_DOUBLE_EQ(group.value("COMPRA_VALOR").toDouble(), 80);
  EXPECT_DOUBLE_EQ(group.value("VENDA_VALOR").toDouble(), 100);
  EXPECT_DOUBLE_EQ(group.value("VALOR_ESTOQUE_FINAL").toDouble(), 66);
  EXPECT_DOUBLE_EQ(group.value("SALDO").toDouble(), 44);
  EXPECT_DOUBLE_EQ(group.value("LUCRO_BRUTO").toDouble(), 56);
  const QJsonObject despesa = json.value("Qr_DespesaContabil").toArray().first().toObject();
  EXPECT_DOUBLE_EQ(despesa.value("DEBITO").toDouble(), -30);
  const QJsonObject lucro = json.value("Qr_LucroLiquido").toArray().first().toObject();
  EXPECT_DOUBLE_EQ(lucro.value("LUCRO_BRUTO").toDouble(), 56);
  EXPECT_DOUBLE_EQ(lucro.value("LUCRO_LIQUIDO").toDouble(), 26);
  EXPECT_TRUE(despesa.value("CODIGO_OBJETO_CUSTO").isNull());

  const QJsonObject parameters = json.value("parameters").toObject();
  EXPECT_EQ(parameters.value("company").toDouble(), 1);
  EXPECT_EQ(parameters.value("from").toString(), QStringLiteral("01/03/2023"));
  EXPECT_EQ(parameters.value("warehouses").toArray(), QJsonArray({10}));
  EXPECT_EQ(parameters.value("kind").toString(), QStringLiteral("T"));
  EXPECT_TRUE(leftovers() == QStringList({"out.json"}));
}

TEST_F(DreTest, PdfAndWorkbookAreWritten) {
  const Result result = dre(march({"--kind", "T", "--pdf", path("out.pdf"), "--xlsx", path("out.xlsx")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  QFile pdf(path("out.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  EXPECT_GT(QFileInfo(path("out.xlsx")).size(), 0);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path("out.pdf"), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString page = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(page.contains(QStringLiteral("Demonstrativo do Resultado do Exercício")));
  EXPECT_TRUE(page.contains(QStringLiteral("LUCRO LIQUIDO NO PERÍODO")));
}

struct Refusal {
  const char* name;
  QStringList args;
  int exitCode;
  const char* message;
};

class DreRefusalTest : public DreTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DreRefusalTest, SaysWhyAndLeavesNothing) {
  const Refusal& refusal = GetParam();
  // A file an earlier run wrote stays as it was.
  {
    QFile previous(path("out.json"));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("anterior");
  }
  const Result result = dre(refusal.args + QStringList{"--json", path("out.json")});
  EXPECT_EQ(result.exitCode, refusal.exitCode) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QString::fromUtf8(refusal.message))) << result.err.toStdString();
  EXPECT_TRUE(leftovers() == QStringList({"out.json"})) << leftovers().join(' ').toStdString();
  QFile previous(path("out.json"));
  ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
  EXPECT_EQ(previous.readAll(), QByteArray("anterior"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DreRefusalTest,
    ::testing::Values(
        Refusal{"EndBeforeStart",
                {"--from", "31/03/2023", "--to", "01/03/2023", "--company", "1", "--warehouses", "10"},
                2,
                "ATENÇÃO: A data final deve ser maior ou igual a data inicial."},
        Refusal{"UnknownAccount", DreTest::march({"--account", "999"}), 2, "Conta Contábil inexistente!"},
        Refusal{"NoWarehouse",
                {"--from", "01/03/2023", "--to", "31/03/2023", "--company", "1", "--warehouses", ""},
                2,
                "Atenção! O Almoxarifado deve ser informado!."},
        Refusal{"CompanyNotSeen", DreTest::march({"--company", "3"}), 2, "Empresa 3 não está entre"},
        Refusal{"CompanyZero", DreTest::march({"--company", "0"}), 2, "Empresa 0 não está entre"},
        Refusal{"NoData", DreTest::march({"--kind", "T", "--from", "01/01/2020", "--to", "02/01/2020"}), 3,
                "Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!."},
        Refusal{"BadDate", DreTest::march({"--to", "31/02/2023"}), 2, "data inválida: 31/02/2023"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(DreTest, UnwritableTargetIsToldBeforeTheQueries) {
  const Result result = dre(march({"--pdf", path("missing/out.pdf")}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.contains(path("missing/out.pdf"))) << result.err.toStdString();
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

}  // namespace
}  // namespace income_statement::testing
