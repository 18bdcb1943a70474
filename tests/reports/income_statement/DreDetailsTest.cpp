// dre --details, --detail-of and --list-lines as a script runs them, on the statements'
// fixture: March 2023 of company 1 with a purchase, a sale and a payment.
#include "tests/reports/income_statement/DreFixture.h"
#include "tests/reports/income_statement/WorkbookReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace income_statement::testing {
namespace {

// Returns an empty object when the file cannot be opened or does not parse, so a missing details
// file fails the size assertions that follow instead of stopping the test.
QJsonObject ReadJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Each output line is the key, a tab, the figure with a decimal comma, a tab and the caption.
// Compras 80,00 is the fixture's 10 x 8,00, Vendas 100,00 is its 4 x 25,00, and the payment of
// 30,00 split to account 502 shows as -30,00.
TEST_F(DreTest, ListLinesShowsEachLineWithItsKeyFigureAndCaption) {
  const Result result = dre(march({"--kind", "T", "--list-lines"}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  // SkipEmptyParts drops the empty piece after the final newline, so the list holds exactly the
  // nine statement lines.
  const QStringList lines = QString::fromLocal8Bit(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lines, (QStringList{"estoque-inicial/100\t30,00\tEstoque Inicial, grupo 100 - Grãos",
                                "compras/100\t80,00\tCompras, grupo 100 - Grãos",
                                "vendas/100\t100,00\tVendas, grupo 100 - Grãos",
                                "estoque-final/100\t66,00\tEstoque Final, grupo 100 - Grãos",
                                "descontos-clientes\t0,00\tDescontos Concedidos a Clientes (-)",
                                "juros-clientes\t0,00\tJuros Cobrados de Clientes (+)",
                                "juros-fornecedores\t0,00\tJuros Pagos a Fornecedores (-)",
                                "descontos-fornecedores\t0,00\tDescontos Obtidos de Fornecedores (+)",
                                "despesas/502\t-30,00\tDespesa, conta 502 - Fretes"}));
  // --list-lines only prints; the folder must still hold nothing but the database.
  EXPECT_TRUE(leftovers().isEmpty());
}

// With --detail-of, the details file holds a single line. It names the query, the match and the
// column its figure comes from, and lists the documents behind it.
TEST_F(DreTest, DetailOfWritesTheDocumentsOfOneLine) {
  const Result result =
      dre(march({"--kind", "T", "--details", path("compras.json"), "--detail-of", "compras/100"}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QJsonArray lines = ReadJson(path("compras.json")).value(QStringLiteral("lines")).toArray();
  ASSERT_EQ(lines.size(), 1);
  const QJsonObject line = lines[0].toObject();
  EXPECT_EQ(line["key"].toString(), QStringLiteral("compras/100"));
  EXPECT_EQ(line["query"].toString(), QStringLiteral("Qr_Relatorio"));
  EXPECT_EQ(line["match"].toObject(), (QJsonObject{{"CODIGO_GRUPO", 100}}));
  EXPECT_EQ(line["column"].toString(), QStringLiteral("COMPRA_VALOR"));
  EXPECT_EQ(line["figure"].toDouble(), 80);
  // Figure and total are both 80 because the one purchase invoice of 10 x 8,00 makes up the whole
  // line.
  EXPECT_EQ(line["total"].toDouble(), 80);
  const QJsonArray documents = line["documents"].toArray();
  ASSERT_EQ(documents.size(), 1);
  const QJsonObject item = documents[0].toObject();
  EXPECT_EQ(item["numero_nota"].toDouble(), 1);
  EXPECT_EQ(item["data_entrada"].toString(), QStringLiteral("05/03/2023"));
  EXPECT_EQ(item["fornecedor"].toString(), QStringLiteral("Fornecedor"));
  EXPECT_EQ(item["codigo_material"].toDouble(), 1001);
  EXPECT_EQ(item["quantidade"].toDouble(), 10);
  EXPECT_EQ(item["valor"].toDouble(), 80);
}

// The upper-case .XLSX extension still selects a workbook. Every line goes in, one sheet per kind
// of line, and the customers' and suppliers' lines each share a sheet.
TEST_F(DreTest, DetailsOfEveryLineGoIntoAWorkbookWhenTheFileSaysSo) {
  const Result result =
      dre(march({"--kind", "T", "--details", path("detalhes.XLSX"), "--json", path("out.json")}));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const XlsxReader book(path("detalhes.XLSX"));
  EXPECT_EQ(book.SheetNames(), (QStringList{"Estoque Inicial", "Compras", "Vendas", "Estoque Final",
                                            "Clientes", "Fornecedores", "Despesas"}));
  // The row holding the 502 caption anchors the offsets below: two rows down is the document,
  // three rows down is the line's total in column 13.
  const int caption = book.RowOf(QStringLiteral("Despesas"), QStringLiteral("Despesa, conta 502 - Fretes"));
  ASSERT_GT(caption, 0);
  EXPECT_EQ(book.Cell(QStringLiteral("Despesas"), caption + 2, 0).text,
            QStringLiteral("Pagamento de título"));
  EXPECT_EQ(book.Cell(QStringLiteral("Despesas"), caption + 3, 13).number, -30);  // the total
}

// One refused run: `name` names the generated test, `args` are added after march()'s defaults, and
// `message` is a fragment that stderr must contain.
struct Refusal {
  const char* name;
  QStringList args;
  const char* message;
};

// Lets gtest show a case by its name rather than dumping the struct's bytes.
void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

class DreDetailRefusal : public DreTest, public ::testing::WithParamInterface<Refusal> {};

// Exit 2 with the reason, and no file written.
TEST_P(DreDetailRefusal, SaysWhyAndWritesNothing) {
  // The args carry no --kind, so these runs use march()'s defaults alone plus the case's options.
  const Result result = dre(march(GetParam().args));
  EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QString::fromUtf8(GetParam().message))) << result.err.toStdString();
  // A refused run writes neither the details file nor the JSON file.
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// Cases: a key not in the statement, --detail-of without --details, --details aimed at the
// database file, and --details and --json on the same path. The lambda turns each case's name into
// the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DreDetailRefusal,
    ::testing::Values(
        Refusal{
            "UnknownLine",
            {"--details", "{dir}/d.json", "--json", "{dir}/out.json", "--detail-of", "compras/999"},
            "A linha \"compras/999\" (opção --detail-of) não está no demonstrativo destes parâmetros; dre "
            "--list-lines mostra as linhas."},
        Refusal{"LineWithoutDetails",
                {"--json", "{dir}/out.json", "--detail-of", "compras/100"},
                "a opção --detail-of exige --details ARQUIVO"},
        Refusal{"DetailsOnTheDatabase", {"--details", "{dir}/erp.db"}, "A saída --details"},
        Refusal{"DetailsAndJsonOnOneFile",
                {"--details", "{dir}/a.json", "--json", "{dir}/a.json"},
                "as opções --json e --details gravariam o mesmo arquivo"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace income_statement::testing
