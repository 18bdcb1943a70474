/*
 * Builds a throwaway ERP database for the income statement window's tests and starts the plugin
 * module against it. The constructor sets both role-password variables to an empty value, creates
 * the database file, opens a host connection for the given company and runs the seed inserts. It
 * then syncs the module to that connection and sends the module's exceptions into `errors`. Open
 * must follow construction, because it creates the ObservedWindow through the module's application
 * and waits until the window is active; UseEchoStatements in turn needs that window. The
 * destructor tears the objects down in the reverse order of their creation.
 */
#include "tests/reports/income_statement/WindowFixture.h"

#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "plugin/RolePassword.h"

#include <QTest>
#include <stdexcept>

namespace windowtest {

namespace {

// The constructor runs these seed rows in this order on the host connection. User NORVA gets
// companies 1, 2 and 12, and company 2 is a branch of 1. The accounts include a parent (500) with
// a child (501), an inactive account (600) and accounts of companies 2 and 3, so the searches can
// be checked for the company filter, the branch rule and the active flag. Group 11, warehouse 3
// and category 3 are inactive for the same kind of check. Each material is inserted after its
// family, group and unit rows.
const char* const kData[] = {
    "insert into norva.usuario_empresa (usuario, codigo_empresa) values ('NORVA', 1)",
    "insert into norva.usuario_empresa (usuario, codigo_empresa) values ('NORVA', 2)",
    "insert into norva.usuario_empresa (usuario, codigo_empresa) values ('NORVA', 12)",
    "insert into norva_fis.filial (codigo_empresa, codigo_empresa_filial) values (1, 2)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (10, 1, 500, '3', 'Resultado', null, 1)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (11, 1, 501, '3.1', 'Receitas', 10, 1)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (12, 1, 1234, '3.2.1', 'Despesas Gerais', 10, 1)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (13, 1, 1235, '3.2.2', 'Despesas Bancárias', 10, 1)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (14, 1, 600, '3.9', 'Conta Encerrada', null, 0)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (15, 2, 700, '3.3', 'Fretes da Filial', null, 1)",
    "insert into norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, "
    "descricao, codigo_conta_contabil_pai, ativa) values (16, 3, 800, '3.4', 'Outra Empresa', null, 1)",
    "insert into norva_mat.familia (codigo_familia, nome) values (1, 'Alimentos')",
    "insert into norva_mat.familia (codigo_familia, nome) values (2, 'Bebidas')",
    "insert into norva_mat.familia (codigo_familia, nome) values (1500, 'Limpeza')",
    "insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome, ativo) values (10, 1, 'Grãos', 1)",
    "insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome, ativo) values (11, 1, 'Farinhas', 0)",
    "insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome, ativo) values (20, 2, 'Sucos', 1)",
    "insert into norva_mat.grupo (codigo_grupo, codigo_familia, nome, ativo) values (2001, 1500, "
    "'Detergentes', 1)",
    "insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (7, 1, "
    "'Loja', 1)",
    "insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (1, 1, "
    "'Central', 1)",
    "insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (3, 1, "
    "'Antigo', 0)",
    "insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (5, 2, "
    "'Filial', 1)",
    "insert into norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (9, 3, "
    "'Outra', 1)",
    "insert into norva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'Unidade')",
    "insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, "
    "unidade_estoque, tipo_material) values (1, 'Arroz', 1, 10, 'UN', 'P')",
    "insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, "
    "unidade_estoque, tipo_material) values (2, 'Trigo', 1, 11, 'UN', 'M')",
    "insert into norva_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, "
    "unidade_estoque, tipo_material) values (3, 'Suco de uva', 2, 20, 'UN', 'M')",
    "insert into norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa) values "
    "(1, 'Revenda', 1)",
    "insert into norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa) values "
    "(2, 'Uso e consumo', 1)",
    "insert into norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa) values "
    "(3, 'Importação', 0)",
};

// Each statement echoes the parameters it was given and a few fixed figures, so the
// chain's passing of values shows in the results. Qr_Relatorio has a row for each
// warehouse of keyed list 1 that belongs to the company; the expense query has a row
// unless the period is related to the creation date.
const char* const kEchoRelatorio =
    "select a.codigo_almoxarifado, :codigo_empresa codigo_empresa, :data_inicial data_inicial,\n"
    ":data_final data_final, :codigo_familia codigo_familia, :codigo_grupo codigo_grupo, :tipo tipo,\n"
    "1000 valor_total_venda, 250 lucro_bruto\n"
    "from norva_mat.almoxarifado a\n"
    "where a.codigo_almoxarifado in (select numero from norva.clausula_in c where c.chave = 1)\n"
    "and a.codigo_empresa = :codigo_empresa\n"
    "order by a.codigo_almoxarifado";
// Returns a single row from norva.dual: its five parameters plus a fixed acrescimo of 15 and a
// fixed desconto of 25. The run test expects these two figures in Qr_LucroBrutoAtualizado as
// juros_cliente and desconto_cliente.
const char* const kEchoRecebimentos =
    "select :codigo_empresa codigo_empresa, :data_inicial data_inicial, :data_final data_final,\n"
    ":data_base data_base, :codigo_empresa_local codigo_empresa_local, 15 acrescimo, 25 desconto\n"
    "from norva.dual";
// The null pagamento_desconto lets the run test check that the next query receives 0, not null, as
// desconto_fornecedor.
const char* const kEchoPagamento =
    "select :codigo_empresa codigo_empresa, :data_inicial data_inicial, :data_final data_final,\n"
    ":data_base data_base, :codigo_empresa_local codigo_empresa_local, 7 pagamento_acrescimo,\n"
    "null pagamento_desconto\n"
    "from norva.dual";
// The where clause drops the only row when tipo_data is 'C', which gives the run test an empty
// expense result. Otherwise the row carries a valor_total of -300.
const char* const kEchoDespesaContabil =
    "select :codigo_empresa codigo_empresa, :data_inicial data_inicial, :data_final data_final,\n"
    ":data_base data_base, :codigo_empresa_local codigo_empresa_local, :codigo_empenho codigo_empenho,\n"
    ":tipo_data tipo_data, :listar_movimento_bancario listar_movimento_bancario,\n"
    ":listar_objeto_custo listar_objeto_custo, :listar_credito listar_credito, -300 valor_total\n"
    "from norva.dual\n"
    "where :tipo_data <> 'C'";
// Computes lucro_bruto_atualizado in SQL as gross profit minus customer discount, plus customer
// interest, plus supplier discount, minus supplier interest. With 250, 25, 15, 0 and 7 that gives
// 233.
const char* const kEchoLucroBrutoAtualizado =
    "select :lucro_bruto lucro_bruto, :desconto_cliente desconto_cliente, :juros_cliente juros_cliente,\n"
    ":desconto_fornecedor desconto_fornecedor, :juros_fornecedor juros_fornecedor,\n"
    ":lucro_bruto - :desconto_cliente + :juros_cliente + :desconto_fornecedor - :juros_fornecedor\n"
    "lucro_bruto_atualizado\n"
    "from norva.dual";
// Echoes only its three inputs, so a test can read what the chain handed on: the updated gross
// profit, the expense total and the sale value.
const char* const kEchoLucroLiquido =
    "select :lucro_bruto lucro_bruto, :total_despesas total_despesas, :valor_venda valor_venda\n"
    "from norva.dual";

}  // namespace

void TypeAndLeave(TNumEdit* field, const QString& text) {
  field->SetFocus();
  field->SelectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

void SetStatement(db::Query& query, const char* text) {
  query.Close();
  query.SQL().SetText(QString::fromUtf8(text));
}

WindowFixture::WindowFixture(int company) {
  // Both role-password variables are emptied before anything connects, so no value from the
  // surrounding environment reaches the module.
  noPassword_ = std::make_unique<plugintest::ScopedEnvironment>(plugin::kRolePasswordVariable, QByteArray());
  noPasswordFile_ =
      std::make_unique<plugintest::ScopedEnvironment>(plugin::kRolePasswordFileVariable, QByteArray());
  file_ = std::make_unique<plugintest::ErpDatabaseFile>();
  host_ = std::make_unique<plugintest::HostConnection>(file_->Path(), company);
  // The seeds run one by one through the host connection before DBSync, so the data is already in
  // place when the module starts using the connection.
  for (const char* statement : kData) host_->Exec(QString::fromUtf8(statement));
  module_ = std::make_unique<plugin::LibraryModule>();
  module_->DBSync(host_->Handle());
  // The application reports each exception as its what() text into `errors` instead of showing a
  // dialog. The lambda captures this, so the module must not outlive the fixture; the destructor
  // ensures that by resetting module_ first.
  module_->Application().OnException = [this](const std::exception& error) {
    errors << QString::fromUtf8(error.what());
  };
}

WindowFixture::~WindowFixture() {
  // The window and the start-up objects go with the module, before the database.
  module_.reset();
  // host_ goes before file_, so the connection closes before the database file it uses. The
  // environment members are destroyed after the destructor body, which keeps both variables empty
  // until everything else is gone.
  host_.reset();
  file_.reset();
}

// CreateForm fills window_, which Window and UseEchoStatements then read. ExibeFormulario(false)
// shows the window without blocking. A window that never becomes active throws here, instead of
// letting tests drive controls on an inactive window.
ObservedWindow& WindowFixture::Open() {
  module_->Application().CreateForm(window_);
  window_->ExibeFormulario(false);
  if (!QTest::qWaitForWindowActive(window_)) throw std::runtime_error("a janela não ficou ativa");
  return *window_;
}

// Reads the rows for one key from norva.clausula_in through a fresh query on the host alias, so it
// sees whatever the window stored there. An unknown key gives an empty list. The numbers come back
// as doubles in ascending order, with duplicates kept.
QList<double> WindowFixture::Keyed(int key) {
  db::Query query{QLatin1String(plugintest::HostConnection::kAlias)};
  query.SQL().Add(
      QStringLiteral("select numero from norva.clausula_in where chave = :chave order by numero"));
  query.ParamByName(QStringLiteral("chave")).SetAsInteger(key);
  query.Open();
  QList<double> numbers;
  for (; !query.Eof(); query.Next()) numbers << query.Fields()[0].AsFloat();
  return numbers;
}

// Must be called after Open, because it dereferences window_. Each query is closed before its text
// is replaced, so any result the window opened earlier is dropped.
void WindowFixture::UseEchoStatements() {
  SetStatement(window_->Qr_Relatorio, kEchoRelatorio);
  SetStatement(window_->Qr_Recebimentos, kEchoRecebimentos);
  SetStatement(window_->Qr_Pagamento, kEchoPagamento);
  SetStatement(window_->Qr_DespesaContabil, kEchoDespesaContabil);
  SetStatement(window_->Qr_LucroBrutoAtualizado, kEchoLucroBrutoAtualizado);
  SetStatement(window_->Qr_LucroLiquido, kEchoLucroLiquido);
}

}  // namespace windowtest
