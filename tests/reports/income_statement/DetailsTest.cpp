// The documents behind the statement's lines, read by the detail statements after the six
// statements ran on the fixture database: each line's documents add up to its figure, a line
// read alone has the documents it has among all lines, and the mends of the statements hold
// for the documents as for the figures. The detail statements carry their statements'
// conditions literally.
#include "tests/reports/income_statement/StatementsFixture.h"
#include "tests/reports/income_statement/WorkbookReader.h"

#include "platform/db/SqlLines.h"
#include "platform/files/OutputFile.h"
#include "reports/income_statement/StatementWorkbook.h"
#include "reports/income_statement/Statements.h"
#include "reports/income_statement/details/DetailDocuments.h"
#include "reports/income_statement/details/DetailOutputs.h"

#include <QRegularExpression>
#include <cmath>
#include <map>

namespace income_statement::testing {
namespace {

using details::DetailLine;

struct Document {
  std::map<QString, db::Value> fields;  // by column
  double amount = 0;
  QString Text(const char* column) const {
    const db::Value& value = fields.at(QLatin1String(column));
    if (const QString* text = std::get_if<QString>(&value)) return *text;
    if (const double* number = std::get_if<double>(&value)) return QString::number(*number, 'g', 12);
    return QStringLiteral("null");
  }
};

// The documents handed over, by line key, with the sums the writer told.
class Collected : public details::DocumentSink {
 public:
  void BeginLine(const DetailLine& line) override {
    line_ = &line;
    documents[line.key];
  }
  void Document(const std::vector<db::Value>& fields, double amount) override {
    testing::Document document;
    for (size_t f = 0; f < fields.size(); ++f)
      document.fields[QLatin1String(line_->kind->fields[f].column)] = fields[f];
    document.amount = amount;
    documents[line_->key].push_back(document);
  }
  void EndLine(double total, qint64 count) override {
    totals[line_->key] = total;
    EXPECT_EQ(count, qint64(documents[line_->key].size())) << line_->key.toStdString();
  }
  std::map<QString, std::vector<testing::Document>> documents;
  std::map<QString, double> totals;

 private:
  const DetailLine* line_ = nullptr;
};

qint64 Cents(double value) { return std::llround(value * 100); }

class Details : public StatementsTest {
 protected:
  StatementQueries queries() const {
    return {chain_->relatorio,       chain_->recebimentos,         chain_->pagamento,
            chain_->despesaContabil, chain_->lucroBrutoAtualizado, chain_->lucroLiquido};
  }

  // Runs the statements, then the details of every line: each line's documents add up to
  // its figure, and read alone it has the same documents. The documents by line key.
  std::map<QString, std::vector<Document>> documents(const RunParameters& parameters = {}) {
    Run(parameters);
    const StatementQueries run = queries();
    lines_ = details::LinesOfRun(run);
    Collected all;
    details::WriteAllDocuments(run, lines_, all);
    EXPECT_EQ(all.documents.size(), lines_.size());
    for (const DetailLine& line : lines_) {
      double sum = 0;
      for (const Document& document : all.documents[line.key]) sum += document.amount;
      EXPECT_EQ(Cents(sum), Cents(line.figure)) << line.key.toStdString() << " adds up to " << sum;
      EXPECT_EQ(all.totals[line.key], sum) << line.key.toStdString();
      Collected alone;
      details::WriteLineDocuments(run, line, alone);
      EXPECT_EQ(alone.documents[line.key].size(), all.documents[line.key].size()) << line.key.toStdString();
      if (alone.documents[line.key].size() != all.documents[line.key].size()) continue;
      for (size_t d = 0; d < alone.documents[line.key].size(); ++d) {
        EXPECT_EQ(alone.documents[line.key][d].fields, all.documents[line.key][d].fields)
            << line.key.toStdString();
        EXPECT_EQ(alone.documents[line.key][d].amount, all.documents[line.key][d].amount)
            << line.key.toStdString();
      }
    }
    return all.documents;
  }

  double figure(const QString& key) const {
    const DetailLine* line = details::FindLine(lines_, key);
    return line ? line->figure : std::nan("");
  }

  std::vector<DetailLine> lines_;
};

// Two receipts of a title in the period carry its abatement once; an instruction that is
// not an abatement (its complement a date) is never read as a number.
TEST_F(Details, AnAbatementIsOneDocumentOfItsTitleWhateverItsReceipts) {
  Add(Receivable{.titulo = 1});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 10), .desconto1 = 2});
  Add(Receipt{.source = ReceiptSource::Cheque, .titulo = 1, .data = Day(2023, 3, 20), .acrescimo1 = 3});
  Instruction(1, 13, Day(2023, 3, 5), "30,00");
  Instruction(1, 14, Day(2023, 3, 6), "15/04/2023");
  auto documents = this->documents();
  EXPECT_EQ(figure(QStringLiteral("descontos-clientes")), 32);
  ASSERT_EQ(documents[QStringLiteral("descontos-clientes")].size(), 2u);
  EXPECT_EQ(documents[QStringLiteral("descontos-clientes")][0].Text("FONTE"),
            QStringLiteral("Abatimento parcial"));
  EXPECT_EQ(documents[QStringLiteral("descontos-clientes")][1].Text("FONTE"),
            QStringLiteral("Recebimento de título"));
  ASSERT_EQ(documents[QStringLiteral("juros-clientes")].size(), 1u);
  EXPECT_EQ(documents[QStringLiteral("juros-clientes")][0].Text("FONTE"),
            QStringLiteral("Recebimento com cheque"));
}

// A full abatement already taken as a receipt's discount is the receipt's document alone;
// a title received before the period carries its abatement into that period, not this one.
TEST_F(Details, AnAbatementCountedElsewhereIsNoDocumentHere) {
  Add(Receivable{.titulo = 1});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 10), .desconto1 = 50});
  Instruction(1, 12, Day(2023, 3, 5), "50,00");
  Add(Receivable{.titulo = 2});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 2, .data = Day(2023, 2, 10), .desconto1 = 1});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 2, .data = Day(2023, 3, 10), .desconto1 = 4});
  Instruction(2, 13, Day(2023, 2, 5), "20,00");
  auto documents = this->documents();
  EXPECT_EQ(figure(QStringLiteral("descontos-clientes")), 54);
  ASSERT_EQ(documents[QStringLiteral("descontos-clientes")].size(), 2u);
  for (const Document& document : documents[QStringLiteral("descontos-clientes")])
    EXPECT_EQ(document.Text("FONTE"), QStringLiteral("Recebimento de título"));
}

// Supplier surcharges truncated to cents, discounts, and the slip fee of an abated title.
TEST_F(Details, SupplierPaymentsAndAbatedTitlesAreTheirDocuments) {
  Add(Payable{.titulo = 1,
              .valor = 100,
              .vencimento = Day(2023, 3, 20),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  Add(Payment{.titulo = 1, .data = Day(2023, 3, 20), .liquido = 100, .acrescimo1 = 1.239, .desconto1 = 3});
  Add(Payable{.titulo = 2,
              .valor = 50,
              .vencimento = Day(2023, 3, 25),
              .emissao = Day(2023, 3, 2),
              .criacao = Day(2023, 3, 2),
              .abatimento = 5,
              .taxaBoleto = 2.5});
  Add(Payment{.titulo = 2, .data = Day(2023, 3, 25), .liquido = 45, .desconto2 = 1, .tipoBaixa = 2});
  auto documents = this->documents();
  EXPECT_DOUBLE_EQ(figure(QStringLiteral("juros-fornecedores")), 3.73);
  EXPECT_EQ(documents[QStringLiteral("juros-fornecedores")].size(), 2u);
  EXPECT_EQ(documents[QStringLiteral("descontos-fornecedores")].size(), 2u);
  EXPECT_EQ(documents[QStringLiteral("descontos-fornecedores")][1].Text("FONTE"),
            QStringLiteral("Pagamento de fatura"));
}

// Sales, returns and bonus shipments with their signs; a cancelled return is no document;
// a complement line without quantity counts one; returns rounded to three places per
// product line show the rounding as a document of its own.
TEST_F(Details, SalesItemsCarryTheirSignsAndTheRoundingOfReturns) {
  SalesInvoice(1, 1, "N", Day(2023, 3, 5));
  Add(SalesLine{.invoice = 1, .produto = 1, .material = 1001, .quantidade = 10, .peso = 10, .valor = 100});
  SalesInvoice(2, 2, "N", Day(2023, 3, 10));
  Add(SalesLine{.invoice = 2, .produto = 1, .material = 1001, .quantidade = 2, .peso = 2, .valor = 20.0004});
  SalesInvoice(3, 3, "N", Day(2023, 3, 12));
  Add(SalesLine{.invoice = 3, .produto = 1, .material = 1001, .quantidade = 1, .peso = 1, .valor = 10});
  SalesInvoice(4, 2, "C", Day(2023, 3, 14));
  Add(SalesLine{.invoice = 4, .produto = 1, .material = 1001, .quantidade = 1, .peso = 1, .valor = 5});
  SalesInvoice(5, 4, "N", Day(2023, 3, 15));
  Add(SalesLine{.invoice = 5, .produto = 1, .material = 1001, .quantidade = 0, .peso = 0, .valor = 7});
  auto documents = this->documents();
  const std::vector<Document>& sales = documents[QStringLiteral("vendas/100")];
  QStringList operations;
  for (const Document& document : sales)
    operations << document.Text("OPERACAO") + QLatin1Char(' ') + document.Text("QUANTIDADE") +
                      QLatin1Char(' ') + QString::number(document.amount, 'g', 9);
  EXPECT_EQ(operations.join(QStringLiteral("; ")),
            QStringLiteral("Venda 10 100; Devolução -2 -20.0004; Bonificação -1 -10; Venda 1 7; "
                           "Arredondamento 0 0.0004"));
  EXPECT_DOUBLE_EQ(figure(QStringLiteral("vendas/100")), 77);
}

// Expense rows whose account is not in the register or whose cost object is missing are
// lines of their own, asked alone by their null codes; bank movements are documents too.
TEST_F(Details, ExpenseLinesWithoutAccountOrCostObjectHaveTheirDocuments) {
  Add(Payable{.titulo = 1,
              .valor = 30,
              .vencimento = Day(2023, 3, 25),
              .emissao = Day(2023, 3, 1),
              .criacao = Day(2023, 3, 1)});
  CostSplit(1, 999, {}, 20);
  CostSplit(1, 500, 1, 10);
  Add(Payment{.titulo = 1, .data = Day(2023, 3, 25), .liquido = 30});
  Add(BankMovement{.id = 1, .especie = "DB", .valor = 12.5, .data = Day(2023, 3, 8), .empenho = 501});
  Add(BankMovement{.id = 2, .especie = "CR", .valor = 4, .data = Day(2023, 3, 9), .empenho = 501});
  auto documents = this->documents({.bankDebits = true, .costObjects = true, .credits = true});
  EXPECT_EQ(figure(QStringLiteral("despesas/-/-")), -20);
  ASSERT_EQ(documents[QStringLiteral("despesas/-/-")].size(), 1u);
  EXPECT_EQ(documents[QStringLiteral("despesas/-/-")][0].Text("PROPORCAO"), QStringLiteral("0.666666666667"));
  EXPECT_EQ(figure(QStringLiteral("despesas/500/1")), -10);
  EXPECT_EQ(figure(QStringLiteral("despesas/501/-")), -8.5);
  ASSERT_EQ(documents[QStringLiteral("despesas/501/-")].size(), 2u);
  EXPECT_EQ(documents[QStringLiteral("despesas/501/-")][0].Text("ORIGEM"),
            QStringLiteral("Movimento bancário"));
}

// Stock of each material in each warehouse chosen, and the purchase items, by group.
TEST_F(Details, StockAndPurchasesByMaterial) {
  Movement(1001, 10, Day(2023, 1, 10), 5);
  Movement(1001, 11, Day(2023, 1, 10), 2);
  Cost(1001, 1, Day(2023, 1, 10), 6);
  Movement(1001, 10, Day(2023, 3, 5), 15);
  PurchaseInvoice(1, 1, "F", Day(2023, 3, 5));
  Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 10, .mercadoria = 80, .frete = 2});
  PurchaseInvoice(2, 1, "A", Day(2023, 3, 6));  // not closed
  Add(PurchaseItem{.invoice = 2, .material = 1001, .quantidade = 1, .mercadoria = 8});
  auto documents = this->documents();
  ASSERT_EQ(documents[QStringLiteral("estoque-inicial/100")].size(), 1u);  // warehouse 11 is not chosen
  EXPECT_EQ(documents[QStringLiteral("estoque-inicial/100")][0].Text("QUANTIDADE"), QStringLiteral("5"));
  EXPECT_EQ(documents[QStringLiteral("estoque-final/100")][0].Text("QUANTIDADE"), QStringLiteral("15"));
  ASSERT_EQ(documents[QStringLiteral("compras/100")].size(), 1u);
  EXPECT_EQ(documents[QStringLiteral("compras/100")][0].amount, 82);
}

// The workbook of details: a sheet per section, each line's figure above its documents and
// their total below as a formula over them.
TEST_F(Details, TheWorkbookTotalsEachLineWithAFormula) {
  SalesInvoice(1, 1, "N", Day(2023, 3, 5));
  Add(SalesLine{.invoice = 1, .produto = 1, .material = 1001, .quantidade = 10, .peso = 10, .valor = 100});
  Add(SalesLine{.invoice = 1, .produto = 3, .material = 2001, .quantidade = 1, .peso = 1, .valor = 40});
  Add(Receivable{.titulo = 1});
  Add(Receipt{.source = ReceiptSource::Titulo, .titulo = 1, .data = Day(2023, 3, 10), .acrescimo1 = 3});
  documents();
  const QString path = dir_.filePath(QStringLiteral("detalhes.xlsx"));
  files::OutputFile file(path);
  details::WriteDetailsWorkbook(file, queries(), lines_, nullptr);
  file.Commit();
  const XlsxReader book(path);
  EXPECT_EQ(book.SheetNames(), (QStringList{"Estoque Inicial", "Compras", "Vendas", "Estoque Final",
                                            "Clientes", "Fornecedores"}));
  const int caption = book.RowOf(QStringLiteral("Vendas"), QStringLiteral("Vendas, grupo 100 - Grãos"));
  ASSERT_GT(caption, 0);
  const int amount = 10;  // after the ten fields of a sale
  EXPECT_EQ(book.Cell(QStringLiteral("Vendas"), caption, amount).number, 100);
  EXPECT_EQ(book.Cell(QStringLiteral("Vendas"), caption + 1, amount).text, QStringLiteral("Valor"));
  EXPECT_EQ(book.Cell(QStringLiteral("Vendas"), caption + 2, amount).number, 100);
  const XlsxCell total = book.Cell(QStringLiteral("Vendas"), caption + 3, amount);
  EXPECT_EQ(total.formula, QStringLiteral("SUM('Vendas'!$K$%1:$K$%1)").arg(caption + 3));
  EXPECT_EQ(total.number, 100);
  EXPECT_EQ(book.Cell(QStringLiteral("Vendas"), caption + 4, amount).formula,
            QStringLiteral("'Vendas'!$K$%1-'Vendas'!$K$%2").arg(caption + 1).arg(caption + 4));
  EXPECT_GT(book.RowOf(QStringLiteral("Clientes"), QStringLiteral("Juros Cobrados de Clientes (+)")), 0);
}

// The texts between "/*<< Query */" and "/* >>*/" in a detail statement, whitespace folded.
QStringList Copies(const QString& text, QString& query) {
  static const QRegularExpression copy(QStringLiteral("/\\*<< (\\w+) \\*/(.*?)/\\* >>\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption);
  QStringList copies;
  for (auto match = copy.globalMatch(text); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    query = m.captured(1);
    copies << m.captured(2).simplified();
  }
  return copies;
}

// What the detail statements share with their statements is the statements' own text: a
// condition changed in a statement and not in its detail fails here. Besides the
// statement's parameters a detail takes only the choice of the line.
TEST(DetailStatements, CarryTheirStatementsConditionsLiterally) {
  for (const char* name : {"Qr_Relatorio_Estoque", "Qr_Relatorio_Compras", "Qr_Relatorio_Vendas",
                           "Qr_Recebimentos", "Qr_Pagamento", "Qr_DespesaContabil"}) {
    const QString detail = details::DetailStatementText(QLatin1String(name));
    QString query;
    const QStringList copies = Copies(detail, query);
    ASSERT_GE(copies.size(), 2) << name;
    const QString statement = StatementLines(query).join(QLatin1Char('\n'));
    const QString folded = statement.simplified();
    for (const QString& copy : copies)
      EXPECT_TRUE(folded.contains(copy))
          << name << " copies what " << query.toStdString() << " does not say:\n"
          << copy.toStdString();
    const QStringList own = db::ParseSqlParamNames(statement);
    for (const QString& parameter : db::ParseSqlParamNames(detail)) {
      const bool shared = own.contains(parameter, Qt::CaseInsensitive);
      const bool lineChoice = parameter.compare(QLatin1String("todas_linhas"), Qt::CaseInsensitive) == 0 ||
                              parameter.compare(QLatin1String("coluna"), Qt::CaseInsensitive) == 0 ||
                              parameter.startsWith(QLatin1String("linha_"), Qt::CaseInsensitive);
      EXPECT_TRUE(shared || lineChoice) << name << " takes :" << parameter.toStdString();
    }
  }
}

}  // namespace
}  // namespace income_statement::testing
