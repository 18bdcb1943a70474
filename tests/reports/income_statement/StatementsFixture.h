#pragma once
// An empty ERP database with a few reference rows (companies, families, groups, materials,
// warehouses, categories, settlement kinds, instructions, accounts), opened under the alias
// "Data_Base" as the module opens it, and the six income statement queries chained the
// way the window's after-open handler chains them.
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace income_statement::testing {

// Days since 1899-12-30, with an optional time of day.
double Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

// What the window sets before the open; defaults: company 1, every local company, March
// 2023, base date 30/04/2023, every family, group and account, all kinds of group, due date.
struct RunParameters {
  double company = 1;
  double localCompany = 0;
  double dataInicial = Day(2023, 3, 1);
  double dataFinal = Day(2023, 3, 31);
  double dataBase = Day(2023, 4, 30);
  double familia = 0;
  double grupo = 0;
  QString tipo = QStringLiteral("T");
  double empenho = 0;
  QString tipoData = QStringLiteral("V");
  bool bankDebits = false;
  bool costObjects = false;
  bool credits = false;
};

// The six queries on "Data_Base", each with its statement; opening Qr_Relatorio opens the
// other five in order with the parameter sources of the window's handler.
class StatementChain {
 public:
  StatementChain();
  void Run(const RunParameters& parameters);

  db::Query relatorio{QStringLiteral("Data_Base")};
  db::Query recebimentos{QStringLiteral("Data_Base")};
  db::Query pagamento{QStringLiteral("Data_Base")};
  db::Query despesaContabil{QStringLiteral("Data_Base")};
  db::Query lucroBrutoAtualizado{QStringLiteral("Data_Base")};
  db::Query lucroLiquido{QStringLiteral("Data_Base")};

 private:
  void afterOpen();
  RunParameters parameters_;
};

// A field read as a number, null as 0 (the chain's reading).
double Number(const db::Query& query, const char* field);

using Amount = std::optional<double>;  // null when empty

// Rows the cases add; every field after the first few has the value most cases want.
struct PurchaseItem {
  int invoice;
  int material;
  double quantidade;
  Amount mercadoria;
  const char* unidade = "UN";
  Amount ipi = {}, icmsSt = {}, frete = {}, despesas = {}, descontoItem = {}, descontoNota = {};
};
struct SalesLine {
  int invoice;
  int produto;
  int material;
  double quantidade;
  Amount peso;
  Amount valor;
  Amount frete = {}, icmsSt = {}, ipi = {}, despesas = {};
  Amount desconto = {}, icms = {}, comissao = {};
};
struct Payable {
  int titulo;
  double valor;
  double vencimento;
  double emissao;
  double criacao;
  int empresa = 1;
  int empresaLocal = 1;
  const char* origem = "M";
  const char* situacao = "A";
  double abatimento = 0;
  double taxaBoleto = 0;
};
struct Payment {
  int titulo;
  double data;
  double liquido;
  Amount acrescimo1 = {}, acrescimo2 = {}, desconto1 = {}, desconto2 = {};
  int tipoBaixa = 0;  // 0: a title payment; otherwise an invoice payment of this kind
  std::optional<int> movimento = {};
};
struct Receivable {
  int titulo;
  double vencimento = 0;
  std::optional<int> tipoBaixa = 1;
  int empresa = 1;
  int empresaLocal = 1;
  const char* origem = "M";
  std::optional<int> empenho = {};
  std::optional<int> objetoCusto = {};
  Amount baixaPerda = {};
  const char* situacao = "A";
};
enum class ReceiptSource { Titulo, Cheque, Fatura };
struct Receipt {
  ReceiptSource source;
  int titulo;
  double data;
  Amount acrescimo1 = {}, acrescimo2 = {}, desconto1 = {}, desconto2 = {};
  double liquido = 100;
  int tipoBaixa = 1;  // invoice receipts only
  std::optional<int> movimento = {};
};
struct BankMovement {
  int id;
  const char* especie;  // "DB" or "CR"
  double valor;
  double data;
  std::optional<int> empenho = 502;
  int empresa = 1;
  int historico = 1;
  const char* origem = "B";
  std::optional<int> contrapartida = {};
  std::optional<int> objetoCusto = {};
};

class StatementsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stock: a movement leaving `balance` in the warehouse (creating the stock record the
  // first time), and an average cost from a date on.
  void Movement(int material, int warehouse, double date, double balance);
  void Cost(int material, int company, double date, double cost);
  void PurchaseInvoice(int invoice, int category, const char* situacao, double date, int company = 1);
  void Add(const PurchaseItem& item);
  void SalesInvoice(int invoice, int category, const char* situacao, double date, int company = 1);
  void Add(const SalesLine& line);
  void Add(const Payable& title);
  void CostSplit(int title, std::optional<int> account, std::optional<int> costObject, double value);
  void Add(const Payment& payment);
  void Add(const Receivable& title);
  void Add(const Receipt& receipt);
  void Instruction(int title, int instruction, double date, const char* complemento);
  void Add(const BankMovement& movement);

  // Runs Oracle statements separated by ';' at line ends.
  void Script(const QString& statements);
  // Refills a keyed list as the run driver does.
  void List(int key, std::initializer_list<double> values);

  // Runs the chain; Qr_Relatorio's rows by group code, each a map of upper-case column
  // name to number (the group name is left out).
  void Run(const RunParameters& parameters = {});
  std::map<int, std::map<QString, double>> Groups();
  // The expense rows, one text per row: "account|cost object|description|credit|debit|balance".
  QStringList ExpenseRows();

  QTemporaryDir dir_;
  std::set<std::pair<int, int>> stockRecords_;
  int sequence_ = 1;
  std::unique_ptr<db::Database> database_;
  std::unique_ptr<StatementChain> chain_;
};

}  // namespace income_statement::testing
