/*
 * Sets up a test fixture for the income statement report queries. SetUp creates an embedded
 * database file and opens the connection named "Data_Base". It then runs a session setup
 * procedure, loads the shared reference rows, fills list key 1 with the value 10 and builds a
 * StatementChain. Tests add their own rows through the typed helpers; each one formats a literal
 * SQL insert, runs it through Script and takes its keys from the single counter sequence_. Run
 * opens the main query, and its AfterOpen hook opens the dependent queries in a fixed order,
 * feeding each from earlier results. Groups and ExpenseRows then turn the result sets into maps
 * and strings for assertions.
 */
#include "tests/reports/income_statement/StatementsFixture.h"

#include "platform/sys/DateTime.h"
#include "reports/income_statement/Statements.h"
#include "server/ErpServer.h"

#include <QRegularExpression>

namespace income_statement::testing {

namespace {

// Companies 1 (head office), 2 (its branch) and 3; for company 1 the two full-abatement
// instructions are 11 and 12.
// Families 1 and 2; groups 100 "Grãos" and 200 "Óleos" of family 1, 300 "Embalagens" and
// 400 "Serviços" of family 2.
// Materials: 1001 (group 100, product), 1002 (group 100, raw material), 2001 (group 200,
// raw material), 3001 (group 300, product), 4001 (group 400, direct application); one
// product row each, code = material code.
// Warehouses 10 and 11 of company 1, 20 of company 2.
// Sales categories: 1 sale, 2 return, 3 bonus, 4 complement sale, 5 shipment billed later.
// Settlement kinds: 1 'D', 2 'F', 3 'N', 4 'V'. Instructions: 11 and 12 full abatement,
// 13 partial abatement ('A'), 14 due date ('V'), 15 returned abatement.
// Accounts 500 "Energia", 501 "Aluguel", 502 "Fretes"; cost objects 1 "Administrativo",
// 2 "Comercial". Bank histories 1 plain, 2 transfer.
const char kReferenceRows[] = R"(
insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Matriz');
insert into norva_fis.empresa (codigo_empresa, razao_social) values (2, 'Filial');
insert into norva_fis.empresa (codigo_empresa, razao_social) values (3, 'Outra');
insert into norva_fin.parametros (codigo_empresa, instrucao_integral_deposito, codigo_instrucao_integral) values (1, 11, 12);
insert into norva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'Unidade');
insert into norva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('CX', 'Caixa');
insert into norva_mat.familia (codigo_familia, nome) values (1, 'Alimentos');
insert into norva_mat.familia (codigo_familia, nome) values (2, 'Diversos');
insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome) values (100, 1, 'Grãos');
insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome) values (200, 1, 'Óleos');
insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome) values (300, 2, 'Embalagens');
insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome) values (400, 2, 'Serviços');
insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, unidade_estoque, tipo_material) values (1001, 'Arroz', 1, 100, 'UN', 'P');
insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, unidade_estoque, tipo_material) values (1002, 'Casca', 1, 100, 'UN', 'M');
insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, unidade_estoque, tipo_material) values (2001, 'Óleo', 1, 200, 'UN', 'M');
insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, unidade_estoque, tipo_material) values (3001, 'Caixa', 2, 300, 'UN', 'P');
insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, unidade_estoque, tipo_material, aplicacao_direta) values (4001, 'Montagem', 2, 400, 'UN', 'S', 1);
insert into norva_mat.conversao_unidade (codigo_material, unidade_origem, fator) values (1002, 'CX', 12);
insert into norva_ven.linha_produto (sequencial_linha, descricao) values (1, 'Linha 1');
insert into norva_ven.linha_produto (sequencial_linha, descricao) values (2, 'Linha 2');
insert into norva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, codigo_unidade_medida, sequencial_linha, preco_unitario) values (1, '1001', 1001, 'Arroz', 'UN', 1, 1);
insert into norva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, codigo_unidade_medida, sequencial_linha, preco_unitario) values (2, '1002', 1002, 'Casca', 'UN', 1, 1);
insert into norva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, codigo_unidade_medida, sequencial_linha, preco_unitario) values (3, '2001', 2001, 'Óleo', 'UN', 2, 1);
insert into norva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, codigo_unidade_medida, sequencial_linha, preco_unitario) values (4, '3001', 3001, 'Caixa', 'UN', 2, 1);
insert into norva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, codigo_unidade_medida, sequencial_linha, preco_unitario) values (5, '4001', 4001, 'Montagem', 'UN', 2, 1);
insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (10, 1, 'Central');
insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (11, 1, 'Avarias');
insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (20, 2, 'Filial');
insert into norva_mat.fornecedor (codigo_fornecedor, razao_social) values (1, 'Fornecedor');
insert into norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) values (1, 'Revenda');
insert into norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) values (2, 'Consumo');
insert into norva_ven.cliente (codigo_cliente, razao_social) values (1, 'Cliente');
insert into norva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (1, 'Venda', 'V');
insert into norva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (2, 'Devolução', 'D');
insert into norva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (3, 'Bonificação', 'B');
insert into norva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao, nota_complemento) values (4, 'Complemento', 'V', 1);
insert into norva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (5, 'Remessa', 'R');
insert into norva_fin.especie_titulo (codigo_especie_titulo, sigla, descricao) values (1, 'DP', 'Duplicata');
insert into norva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo) values (1, 'Dinheiro', 'D');
insert into norva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo) values (2, 'Banco', 'F');
insert into norva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo) values (3, 'Renegociação', 'N');
insert into norva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo) values (4, 'Nota vinculada', 'V');
insert into norva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao) values (11, 'Abatimento integral com depósito');
insert into norva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao) values (12, 'Abatimento integral');
insert into norva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao) values (13, 'Abatimento', 'A');
insert into norva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao) values (14, 'Prorrogação', 'V');
insert into norva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, devolucao, campo_modificacao) values (15, 'Abatimento devolvido', 1, 'A');
insert into norva_ger.empenho (codigo_empenho, descricao) values (500, 'Energia');
insert into norva_ger.empenho (codigo_empenho, descricao) values (501, 'Aluguel');
insert into norva_ger.empenho (codigo_empenho, descricao) values (502, 'Fretes');
insert into norva_ger.objeto_custo (codigo_objeto_custo, descricao) values (1, 'Administrativo');
insert into norva_ger.objeto_custo (codigo_objeto_custo, descricao) values (2, 'Comercial');
insert into norva_fin.historico_bancario (codigo_historico_bancario, descricao) values (1, 'Tarifa');
insert into norva_fin.historico_bancario (codigo_historico_bancario, descricao, transferencia) values (2, 'Transferência', 1);
insert into norva_fin.especie_movimento (codigo_especie_movimento, descricao) values ('DB', 'Débito');
insert into norva_fin.especie_movimento (codigo_especie_movimento, descricao) values ('CR', 'Crédito');
)";

// Treats SQL null as 0, so a missing total adds nothing when it is passed on as a parameter to a
// later query.
double OrZero(const db::Field& field) { return field.IsNull() ? 0 : field.AsFloat(); }

// These overloads turn values into SQL literal text for the string-built inserts. An empty Amount
// or optional int becomes the keyword null, so the column is NULL rather than 0. Doubles are
// written with 17 significant digits so the value read back equals the double that was formatted;
// for example, 0.1 is written as 0.10000000000000001.
QString Sql(Amount value) { return value ? QString::number(*value, 'g', 17) : QStringLiteral("null"); }
QString Sql(std::optional<int> value) { return value ? QString::number(*value) : QStringLiteral("null"); }
// A plain double has no empty state, so it always gives a number and never null.
QString Sql(double value) { return QString::number(value, 'g', 17); }
QString Sql(int value) { return QString::number(value); }

// Maps warehouse 20 to company 2 and every other code to company 1, matching the reference rows
// where warehouses 10 and 11 belong to company 1. A movement in an unknown warehouse is still
// recorded for company 1.
int CompanyOfWarehouse(int warehouse) { return warehouse == 20 ? 2 : 1; }

}  // namespace

// Dates travel through the inserts as this plain number, which Sql(double) then formats like any
// other amount.
double Day(int year, int month, int day, int hour, int minute, int second, int msec) {
  return sys::EncodeDateTime(year, month, day, hour, minute, second, msec);
}

// Each query takes its SQL text from StatementLines by name, with the lines joined by newlines.
// Only relatorio gets an AfterOpen hook, so opening it is what opens all the others. The hook
// captures this, so it stays bound to the object that built it.
StatementChain::StatementChain() {
  relatorio.SQL().SetText(StatementLines(u"Qr_Relatorio").join(QLatin1Char('\n')));
  recebimentos.SQL().SetText(StatementLines(u"Qr_Recebimentos").join(QLatin1Char('\n')));
  pagamento.SQL().SetText(StatementLines(u"Qr_Pagamento").join(QLatin1Char('\n')));
  despesaContabil.SQL().SetText(StatementLines(u"Qr_DespesaContabil").join(QLatin1Char('\n')));
  lucroBrutoAtualizado.SQL().SetText(StatementLines(u"Qr_LucroBrutoAtualizado").join(QLatin1Char('\n')));
  lucroLiquido.SQL().SetText(StatementLines(u"Qr_LucroLiquido").join(QLatin1Char('\n')));
  relatorio.AfterOpen = [this](db::Query&) { afterOpen(); };
}

// parameters_ is stored before Open because Open fires afterOpen, which reads it. Closing
// relatorio first makes Open run the query again with the new parameters instead of keeping the
// earlier rows.
void StatementChain::Run(const RunParameters& parameters) {
  parameters_ = parameters;
  relatorio.Close();
  relatorio.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(parameters.company);
  relatorio.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDateTime(parameters.dataInicial);
  relatorio.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDateTime(parameters.dataFinal);
  relatorio.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetAsFloat(parameters.familia);
  relatorio.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetAsFloat(parameters.grupo);
  relatorio.ParamByName(QStringLiteral("TIPO")).SetAsString(parameters.tipo);
  relatorio.Open();
}

// The window's Qr_RelatorioAfterOpen, with the window's controls read from parameters_.
void StatementChain::afterOpen() {
  // Copies the company and date range from relatorio's own parameters rather than from
  // parameters_, so every dependent query sees exactly the period the main query ran with.
  // DATA_BASE and CODIGO_EMPRESA_LOCAL exist only in parameters_, so they are read from there.
  auto period = [this](db::Query& query) {
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetAsFloat(relatorio.ParamByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
    query.ParamByName(QStringLiteral("DATA_INICIAL"))
        .SetAsDateTime(relatorio.ParamByName(QStringLiteral("DATA_INICIAL")).AsDateTime());
    query.ParamByName(QStringLiteral("DATA_FINAL"))
        .SetAsDateTime(relatorio.ParamByName(QStringLiteral("DATA_FINAL")).AsDateTime());
    query.ParamByName(QStringLiteral("DATA_BASE")).SetAsDateTime(parameters_.dataBase);
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).SetAsFloat(parameters_.localCompany);
  };
  // Each dependent query is closed before its parameters change and then reopened. This way a
  // second Run executes it again instead of leaving the rows from the first run.
  recebimentos.Close();
  period(recebimentos);
  recebimentos.Open();

  pagamento.Close();
  period(pagamento);
  pagamento.Open();

  // The expense query takes the shared period plus its own filters. The three listar_ switches are
  // passed as integers.
  despesaContabil.Close();
  period(despesaContabil);
  despesaContabil.ParamByName(QStringLiteral("CODIGO_EMPENHO")).SetAsFloat(parameters_.empenho);
  despesaContabil.ParamByName(QStringLiteral("TIPO_DATA")).SetAsString(parameters_.tipoData);
  despesaContabil.ParamByName(QStringLiteral("listar_movimento_bancario"))
      .SetAsInteger(parameters_.bankDebits);
  despesaContabil.ParamByName(QStringLiteral("listar_objeto_custo")).SetAsInteger(parameters_.costObjects);
  despesaContabil.ParamByName(QStringLiteral("listar_credito")).SetAsInteger(parameters_.credits);
  despesaContabil.Open();

  // This query has no period of its own. Its five inputs are single values read through Number
  // from the row the cursor is on in relatorio, recebimentos and pagamento. Those three must
  // already be open at this point, and any of them that came back empty contributes 0.
  lucroBrutoAtualizado.Close();
  lucroBrutoAtualizado.ParamByName(QStringLiteral("LUCRO_BRUTO"))
      .SetAsFloat(Number(relatorio, "LUCRO_BRUTO"));
  lucroBrutoAtualizado.ParamByName(QStringLiteral("DESCONTO_CLIENTE"))
      .SetAsFloat(Number(recebimentos, "DESCONTO"));
  lucroBrutoAtualizado.ParamByName(QStringLiteral("JUROS_CLIENTE"))
      .SetAsFloat(Number(recebimentos, "ACRESCIMO"));
  lucroBrutoAtualizado.ParamByName(QStringLiteral("DESCONTO_FORNECEDOR"))
      .SetAsFloat(Number(pagamento, "PAGAMENTO_DESCONTO"));
  lucroBrutoAtualizado.ParamByName(QStringLiteral("JUROS_FORNECEDOR"))
      .SetAsFloat(Number(pagamento, "PAGAMENTO_ACRESCIMO"));
  lucroBrutoAtualizado.Open();

  // Must run after lucroBrutoAtualizado, because its LUCRO_BRUTO is that query's result.
  lucroLiquido.Close();
  lucroLiquido.ParamByName(QStringLiteral("LUCRO_BRUTO"))
      .SetAsFloat(Number(lucroBrutoAtualizado, "LUCRO_BRUTO_ATUALIZADO"));
  // Moves the expense query to its first row so that VALOR_TOTAL is read from that row, whatever
  // row the cursor was on.
  despesaContabil.First();
  lucroLiquido.ParamByName(QStringLiteral("TOTAL_DESPESAS"))
      .SetAsFloat(Number(despesaContabil, "VALOR_TOTAL"));
  lucroLiquido.ParamByName(QStringLiteral("VALOR_VENDA")).SetAsFloat(Number(relatorio, "VALOR_TOTAL_VENDA"));
  lucroLiquido.Open();
}

// Returns 0 for a result set with no rows instead of reading a field when there is no row; a null
// field is also 0 through OrZero. The field name is converted from Latin-1.
double Number(const db::Query& query, const char* field) {
  if (query.IsEmpty()) return 0;
  return OrZero(query.FieldByName(QString::fromLatin1(field)));
}

// ASSERT_TRUE stops SetUp if the temporary directory could not be made. The steps run in order:
// the server is installed before the file is created, the connection is opened before any Query
// runs, and the session procedure runs before the reference rows are loaded. The chain is built
// last, once the data it reads is in place.
void StatementsTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  const QString path = dir_.filePath(QStringLiteral("erp.db"));
  server::InstallEmbeddedServer();
  server::CreateDatabase(path);
  // Every db::Query in this file refers to this connection by the name "Data_Base". The database
  // file path is given as the server name, and the login prompt is turned off so Open does not
  // wait for input.
  database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
  database_->SetDriverName(QStringLiteral("ORACLE"));
  database_->SetLoginPrompt(false);
  database_->Params() << QStringLiteral("SERVER NAME=%1").arg(path) << QStringLiteral("USER NAME=norva");
  database_->Open();
  db::Query nls(QStringLiteral("Data_Base"));
  nls.SQL().SetText(QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;"));
  nls.ExecSQL();
  Script(QString::fromUtf8(kReferenceRows));
  List(1, {10});
  chain_ = std::make_unique<StatementChain>();
}

// Releases the chain before the database, the reverse of the order in which SetUp created them.
void StatementsTest::TearDown() {
  chain_.reset();
  database_.reset();
}

// Splits the text at a semicolon followed by optional whitespace and then a newline or the end of
// the text. For example, "a;\n b;" gives "a" and " b", and the trailing separator leaves an empty
// piece. SkipEmptyParts drops only zero-length pieces, so pieces that are only whitespace are
// skipped by the trimmed check. A semicolon in the middle of a line does not split the text, but
// any semicolon at the end of a line does. Each statement runs in its own Query, without its
// closing semicolon.
void StatementsTest::Script(const QString& statements) {
  static const QRegularExpression separator(QStringLiteral(";\\s*(\\n|$)"));
  for (const QString& statement : statements.split(separator, Qt::SkipEmptyParts)) {
    if (statement.trimmed().isEmpty()) continue;
    db::Query query(QStringLiteral("Data_Base"));
    query.SQL().SetText(statement);
    query.ExecSQL();
  }
}

// Replaces every row for this key in NORVA.CLAUSULA_IN. Deleting first means repeated calls do not
// pile up rows, and an empty list leaves the key with no rows at all. Each value is inserted as
// its own row, including duplicates.
void StatementsTest::List(int key, std::initializer_list<double> values) {
  db::Query clear(QStringLiteral("Data_Base"));
  clear.SQL().SetText(QStringLiteral("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
  clear.ParamByName(QStringLiteral("Chave")).SetAsInteger(key);
  clear.ExecSQL();
  for (double value : values) {
    db::Query insert(QStringLiteral("Data_Base"));
    insert.SQL().SetText(
        QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"));
    insert.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(key);
    insert.ParamByName(QStringLiteral("DADOS")).SetAsFloat(value);
    insert.ExecSQL();
  }
}

// The first movement for a material and warehouse pair also creates a stock row with quantity 0.
// stockRecords_ remembers each pair so later calls skip that insert. For example, calling
// Movement(1001, 10, d, 5) twice gives one estoque row and two movements with consecutive keys,
// both for company 1. Each movement row has quantity 0, type 'E' and origin 'AJ'; only
// saldo_quantidade carries the balance.
void StatementsTest::Movement(int material, int warehouse, double date, double balance) {
  if (stockRecords_.insert({material, warehouse}).second) {
    Script(QStringLiteral("insert into norva_mat.estoque (codigo_almoxarifado, codigo_material, quantidade) "
                          "values (%1, %2, 0)")
               .arg(warehouse)
               .arg(material));
  }
  Script(QStringLiteral("insert into norva_mat.movimento_estoque (sequencial_movimento, codigo_empresa, "
                        "codigo_almoxarifado, codigo_material, data_movimento, tipo_movimento, origem, "
                        "quantidade, saldo_quantidade) values (%1, %2, %3, %4, %5, 'E', 'AJ', 0, %6)")
             .arg(sequence_++)
             .arg(CompanyOfWarehouse(warehouse))
             .arg(warehouse)
             .arg(material)
             .arg(Sql(date), Sql(balance)));
}

// Adds one average cost row per call. Repeated calls for the same material and company add
// separate dated rows, each with its own key.
void StatementsTest::Cost(int material, int company, double date, double cost) {
  Script(QStringLiteral("insert into norva_mat.custo_medio_material (sequencial_custo, codigo_empresa, "
                        "codigo_material, data, custo_medio) values (%1, %2, %3, %4, %5)")
             .arg(sequence_++)
             .arg(company)
             .arg(material)
             .arg(Sql(date), Sql(cost)));
}

// Chained arg replaces the lowest remaining placeholder, so %1 fills both the key and numero_nota
// with the invoice number, and %4 fills both the emission and entry dates. The supplier is always
// 1, and situacao is inserted as written between quotes.
void StatementsTest::PurchaseInvoice(int invoice, int category, const char* situacao, double date,
                                     int company) {
  Script(QStringLiteral("insert into norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
                        "codigo_fornecedor, sequencial_categoria_entrada, numero_nota, data_emissao, "
                        "data_entrada, situacao) values (%1, %2, 1, %3, %1, %4, %4, '%5')")
             .arg(invoice)
             .arg(company)
             .arg(category)
             .arg(Sql(date), QLatin1String(situacao)));
}

// valor_unitario is always 1. The last nine strings fill %4 to %12 in one multi-argument arg call,
// which is the most strings that overload accepts. Each amount goes through the Sql overload for
// its type, so an empty optional amount becomes null.
void StatementsTest::Add(const PurchaseItem& i) {
  Script(
      QStringLiteral("insert into norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
                     "codigo_material, unidade_entrada, quantidade, valor_unitario, valor_mercadoria, "
                     "valor_ipi, valor_icms_st, valor_frete, despesas_acessorias, valor_desconto_item, "
                     "desconto_nota) values (%1, %2, %3, '%4', %5, 1, %6, %7, %8, %9, %10, %11, %12)")
          .arg(sequence_++)
          .arg(i.invoice)
          .arg(i.material)
          .arg(QLatin1String(i.unidade), Sql(i.quantidade), Sql(i.mercadoria), Sql(i.ipi), Sql(i.icmsSt),
               Sql(i.frete), Sql(i.despesas), Sql(i.descontoItem), Sql(i.descontoNota)));
}

// As with purchases, %1 fills both the key and numero_nota. The client is always 1.
void StatementsTest::SalesInvoice(int invoice, int category, const char* situacao, double date, int company) {
  Script(QStringLiteral(
             "insert into norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, codigo_cliente, "
             "sequencial_categoria_pedido, numero_nota, data_emissao, situacao) "
             "values (%1, %2, 1, %3, %1, %4, '%5')")
             .arg(invoice)
             .arg(company)
             .arg(category)
             .arg(Sql(date), QLatin1String(situacao)));
}

// The multi-argument arg takes at most nine strings. After the four single values fill %1 to %4,
// those nine fill %5 to %13, so commission needs a separate call to fill %14.
void StatementsTest::Add(const SalesLine& l) {
  Script(QStringLiteral(
             "insert into norva_mat.item_nota_saida (sequencial_item_nota_saida, sequencial_nota_saida, "
             "sequencial_produto, codigo_material, quantidade, peso, valor_produto, valor_frete, "
             "icms_st, valor_ipi, despesas_acessorias, valor_desconto, valor_icms, valor_comissao) "
             "values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14)")
             .arg(sequence_++)
             .arg(l.invoice)
             .arg(l.produto)
             .arg(l.material)
             .arg(Sql(l.quantidade), Sql(l.peso), Sql(l.valor), Sql(l.frete), Sql(l.icmsSt), Sql(l.ipi),
                  Sql(l.despesas), Sql(l.desconto), Sql(l.icms))
             .arg(Sql(l.comissao)));
}

// The document number is 'P' followed by the title key; title 7, for example, becomes P7. The
// supplier and title kind are always 1, and origem and situacao are inserted between quotes as
// written.
void StatementsTest::Add(const Payable& t) {
  Script(QStringLiteral(
             "insert into norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
             "codigo_empresa_local, codigo_fornecedor, codigo_especie_titulo, numero_documento, "
             "data_emissao, data_vencimento, data_criacao, valor, abatimento, taxa_boleto, origem, "
             "situacao_aprovacao) values (%1, %2, %3, 1, 1, 'P%1', %4, %5, %6, %7, %8, %9, '%10', '%11')")
             .arg(t.titulo)
             .arg(t.empresa)
             .arg(t.empresaLocal)
             .arg(Sql(t.emissao), Sql(t.vencimento), Sql(t.criacao), Sql(t.valor), Sql(t.abatimento),
                  Sql(t.taxaBoleto), QLatin1String(t.origem), QLatin1String(t.situacao)));
}

// An absent account or cost object becomes null. A title can get several splits, each with its own
// key from sequence_.
void StatementsTest::CostSplit(int title, std::optional<int> account, std::optional<int> costObject,
                               double value) {
  Script(QStringLiteral("insert into norva_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, "
                        "sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor) "
                        "values (%1, %2, %3, %4, %5)")
             .arg(sequence_++)
             .arg(title)
             .arg(Sql(account), Sql(costObject), Sql(value)));
}

// The nine values are formatted once and shared by both tables; liquido fills both valor and
// valor_liquido. A tipoBaixa of 0 writes to pagamento_titulo. Any other code goes to
// pagamento_fatura with that code as codigo_tipo_baixa; for example, 2 gives a pagamento_fatura
// row whose codigo_tipo_baixa is 2.
void StatementsTest::Add(const Payment& p) {
  const QString values =
      QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9")
          .arg(Sql(p.titulo), Sql(p.data), Sql(p.liquido), Sql(p.acrescimo1), Sql(p.acrescimo2),
               Sql(p.desconto1), Sql(p.desconto2), Sql(p.liquido), Sql(p.movimento));
  if (p.tipoBaixa == 0) {
    Script(
        QStringLiteral("insert into norva_fin.pagamento_titulo (sequencial_pagamento_titulo, "
                       "sequencial_titulo_pagar, data, valor, acrescimo1, acrescimo2, desconto1, desconto2, "
                       "valor_liquido, id_movimento) values (%1, %2)")
            .arg(sequence_++)
            .arg(values));
  } else {
    Script(QStringLiteral(
               "insert into norva_fin.pagamento_fatura (sequencial_pagamento_fatura, codigo_tipo_baixa, "
               "sequencial_titulo_pagar, data, valor, acrescimo1, acrescimo2, desconto1, desconto2, "
               "valor_liquido, id_movimento) values (%1, %2, %3)")
               .arg(sequence_++)
               .arg(p.tipoBaixa)
               .arg(values));
  }
}

// vencimento fills the emission, due and creation dates through the repeated %4, and valor is
// always 1000. tipoBaixa, baixaPerda, empenho and objetoCusto pass through Sql, so absent ones
// become null.
void StatementsTest::Add(const Receivable& t) {
  Script(QStringLiteral("insert into norva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, "
                        "codigo_empresa_local, codigo_cliente, codigo_especie_titulo, numero_documento, "
                        "data_emissao, data_vencimento, data_criacao, valor, origem, situacao_aprovacao, "
                        "codigo_tipo_baixa, data_baixa_perda, codigo_empenho, codigo_objeto_custo) "
                        "values (%1, %2, %3, 1, 1, 'R%1', %4, %4, %4, 1000, '%5', '%6', %7, %8, %9, %10)")
             .arg(t.titulo)
             .arg(t.empresa)
             .arg(t.empresaLocal)
             .arg(Sql(t.vencimento), QLatin1String(t.origem), QLatin1String(t.situacao), Sql(t.tipoBaixa),
                  Sql(t.baixaPerda), Sql(t.empenho), Sql(t.objetoCusto)));
}

// The seven amounts fill the shared columns up to desconto2, and liquido is appended again for
// valor_liquido. The title table also takes the movement id, the cheque table a fixed cheque
// number, and the invoice table the settlement kind. A source other than these three cases inserts
// nothing.
void StatementsTest::Add(const Receipt& r) {
  const QString amounts = QStringLiteral("%1, %2, %3, %4, %5, %6, %7")
                              .arg(Sql(r.titulo), Sql(r.data), Sql(r.liquido), Sql(r.acrescimo1),
                                   Sql(r.acrescimo2), Sql(r.desconto1), Sql(r.desconto2));
  const QString columns = QStringLiteral(
      "sequencial_titulo_receber, data, valor, acrescimo1, acrescimo2, desconto1, desconto2, valor_liquido");
  switch (r.source) {
    case ReceiptSource::Titulo:
      Script(QStringLiteral("insert into norva_fin.recebimento_titulo (sequencial_recebimento_titulo, %1, "
                            "id_movimento) values (%2, %3, %4, %5)")
                 .arg(columns)
                 .arg(sequence_++)
                 .arg(amounts, Sql(r.liquido), Sql(r.movimento)));
      break;
    case ReceiptSource::Cheque:
      Script(QStringLiteral("insert into norva_fin.recebimento_titulo_cheque (sequencial_recebimento_cheque, "
                            "numero_cheque, %1) values (%2, '000123', %3, %4)")
                 .arg(columns)
                 .arg(sequence_++)
                 .arg(amounts, Sql(r.liquido)));
      break;
    case ReceiptSource::Fatura:
      Script(QStringLiteral("insert into norva_fin.recebimento_fatura (sequencial_recebimento_fatura, "
                            "codigo_tipo_baixa, %1) values (%2, %3, %4, %5)")
                 .arg(columns)
                 .arg(sequence_++)
                 .arg(r.tipoBaixa)
                 .arg(amounts, Sql(r.liquido)));
      break;
  }
}

// complemento is read as UTF-8 and inserted between quotes.
void StatementsTest::Instruction(int title, int instruction, double date, const char* complemento) {
  Script(QStringLiteral("insert into norva_fin.instrucao_titulo (sequencial_instrucao_titulo, "
                        "sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) "
                        "values (%1, %2, %3, %4, '%5')")
             .arg(sequence_++)
             .arg(title)
             .arg(instruction)
             .arg(Sql(date), QString::fromUtf8(complemento)));
}

// The checking account is always '1234-5'. The counterpart, account, history and cost object pass
// through Sql, so absent ones become null.
void StatementsTest::Add(const BankMovement& m) {
  Script(QStringLiteral(
             "insert into norva_fin.movimento_bancario (id_movimento, codigo_empresa, conta_corrente, "
             "data, valor, codigo_especie_movimento, codigo_historico, origem, "
             "id_movimento_contrapartida, codigo_empenho, codigo_objeto_custo) "
             "values (%1, %2, '1234-5', %3, %4, '%5', %6, '%7', %8, %9, %10)")
             .arg(m.id)
             .arg(m.empresa)
             .arg(Sql(m.data), Sql(m.valor), QLatin1String(m.especie), Sql(m.historico),
                  QLatin1String(m.origem), Sql(m.contrapartida), Sql(m.empenho), Sql(m.objetoCusto)));
}

void StatementsTest::Run(const RunParameters& parameters) { chain_->Run(parameters); }

// Builds one map per row of relatorio, keyed by CODIGO_GRUPO cut to an int. NOME_GRUPO is skipped
// because it is text, and null numbers become -999999 so a test can tell null apart from 0. If two
// rows share a group, the later one replaces the earlier. If CODIGO_GRUPO is missing, the row
// lands under key 0. The loop leaves the cursor past the last row.
std::map<int, std::map<QString, double>> StatementsTest::Groups() {
  std::map<int, std::map<QString, double>> groups;
  db::Query& q = chain_->relatorio;
  for (q.First(); !q.Eof(); q.Next()) {
    std::map<QString, double> row;
    for (int i = 0; i < q.FieldCount(); ++i) {
      const db::Field& field = q.Fields()[i];
      if (field.FieldName() == QLatin1String("NOME_GRUPO")) continue;
      row[field.FieldName()] = field.IsNull() ? -999999 : field.AsFloat();
    }
    groups[int(row[QStringLiteral("CODIGO_GRUPO")])] = row;
  }
  return groups;
}

// Each expense row becomes one pipe-separated string of six fields, read with AsString. Tests
// compare the exact text, including how nulls and decimals are formatted. The loop leaves the
// cursor past the last row.
QStringList StatementsTest::ExpenseRows() {
  QStringList rows;
  db::Query& q = chain_->despesaContabil;
  for (q.First(); !q.Eof(); q.Next()) {
    rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                .arg(q.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString(),
                     q.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).AsString(),
                     q.FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).AsString(),
                     q.FieldByName(QStringLiteral("CREDITO")).AsString(),
                     q.FieldByName(QStringLiteral("DEBITO")).AsString(),
                     q.FieldByName(QStringLiteral("SALDO")).AsString());
  }
  return rows;
}

}  // namespace income_statement::testing
