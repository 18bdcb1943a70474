/*
 * Builds the fixed table of the income statement's detail line kinds and their document fields,
 * gives each section its title, and loads a detail statement's SQL text from the module's Qt
 * resources. LineKinds fills a function-local static on its first call and then returns the same
 * vector, so the LineKind pointers a DetailLine keeps stay valid for the rest of the program. The
 * vector's order is the order LinesOfRun emits lines, and the workbook starts a sheet whenever the
 * section changes. DetailStatementText registers the resources on each call before it opens
 * anything.
 */
#include "reports/income_statement/details/DetailKinds.h"

#include <QFile>
#include <stdexcept>

// The module may start before the static initialisers of its resources have run.
static void registerDetailStatements() { Q_INIT_RESOURCE(erpmodule_income_statement_detail_sql); }

namespace income_statement::details {

namespace {

using K = FieldKind;

// Shared by both stock kinds, the initial and the final. Each field list gives the document
// columns in grid order; the amount column is not in the list and is written after the last field.
const std::vector<DocumentField> kStockFields = {
    {"CODIGO_MATERIAL", "Material", K::Code},
    {"DESCRICAO_MATERIAL", "Descrição", K::Text},
    {"CODIGO_PRODUTO", "Produto", K::Text},
    {"CODIGO_ALMOXARIFADO", "Almox.", K::Code},
    {"NOME_ALMOXARIFADO", "Almoxarifado", K::Text},
    {"QUANTIDADE", "Qtd", K::Quantity},
    {"PESO", "Peso", K::Weight},
};

const std::vector<DocumentField> kPurchaseFields = {
    {"DATA_ENTRADA", "Entrada", K::Date},
    {"NUMERO_NOTA", "Nota", K::Code},
    {"SERIE", "Série", K::Text},
    {"CODIGO_FORNECEDOR", "Fornecedor", K::Code},
    {"FORNECEDOR", "Razão Social", K::Text},
    {"CODIGO_MATERIAL", "Material", K::Code},
    {"DESCRICAO_MATERIAL", "Descrição", K::Text},
    {"UNIDADE_ENTRADA", "Unid.", K::Text},
    {"QUANTIDADE", "Qtd", K::Quantity},
    {"PESO", "Peso", K::Weight},
};

const std::vector<DocumentField> kSaleFields = {
    {"DATA_FATURAMENTO", "Faturamento", K::Date},
    {"NUMERO_NOTA", "Nota", K::Code},
    {"SERIE", "Série", K::Text},
    {"OPERACAO", "Operação", K::Text},
    {"CODIGO_CLIENTE", "Cliente", K::Code},
    {"CLIENTE", "Razão Social", K::Text},
    {"CODIGO_MATERIAL", "Material", K::Code},
    {"DESCRICAO_MATERIAL", "Descrição", K::Text},
    {"QUANTIDADE", "Qtd", K::Quantity},
    {"PESO", "Peso", K::Weight},
};

const std::vector<DocumentField> kReceiptFields = {
    {"SEQUENCIAL_TITULO_RECEBER", "Título", K::Code},
    {"NUMERO_DOCUMENTO", "Documento", K::Text},
    {"PARCELA", "Parcela", K::Code},
    {"CODIGO_CLIENTE", "Cliente", K::Code},
    {"CLIENTE", "Razão Social", K::Text},
    {"FONTE", "Origem", K::Text},
    {"DOCUMENTO", "Nº", K::Code},
    {"DATA", "Data", K::Date},
};

const std::vector<DocumentField> kPaymentFields = {
    {"SEQUENCIAL_TITULO_PAGAR", "Título", K::Code},
    {"NUMERO_DOCUMENTO", "Documento", K::Text},
    {"PARCELA", "Parcela", K::Code},
    {"CODIGO_FORNECEDOR", "Fornecedor", K::Code},
    {"FORNECEDOR", "Razão Social", K::Text},
    {"FONTE", "Origem", K::Text},
    {"DOCUMENTO", "Nº", K::Code},
    {"DATA", "Data", K::Date},
};

const std::vector<DocumentField> kExpenseFields = {
    {"ORIGEM", "Origem", K::Text},
    {"DOCUMENTO", "Nº", K::Code},
    {"NUMERO_DOCUMENTO", "Título", K::Text},
    {"PARCELA", "Parcela", K::Code},
    {"CODIGO_PARCEIRO", "Parceiro", K::Code},
    {"PARCEIRO", "Razão Social", K::Text},
    {"DATA_EMISSAO", "Emissão", K::Date},
    {"DATA_VENCIMENTO", "Vencimento", K::Date},
    {"DATA_BAIXA", "Pagamento", K::Date},
    {"CONTA_CORRENTE", "Conta Corrente", K::Text},
    {"HISTORICO", "Histórico", K::Text},
    {"VALOR_DOCUMENTO", "Valor Líquido", K::Money},
    {"PROPORCAO", "Proporção", K::Ratio},
};

}  // namespace

const std::vector<LineKind>& LineKinds() {
  using S = Section;
  using I = LineIdentity;
  // Built once, on the first call; C++ makes that initialisation thread-safe. The two Clientes
  // kinds and the two Fornecedores kinds sit next to each other, so each section's lines reach the
  // workbook together. Group kinds give one line per Qr_Relatorio row, Single kinds one line, and
  // the ExpenseRow kind one line per Qr_DespesaContabil row.
  static const std::vector<LineKind> kinds = {
      {"estoque-inicial", S::EstoqueInicial, "Qr_Relatorio", "VALOR_ESTOQUE_INICIAL", "Estoque Inicial",
       "Qr_Relatorio_Estoque", I::Group, kStockFields},
      {"compras", S::Compras, "Qr_Relatorio", "COMPRA_VALOR", "Compras", "Qr_Relatorio_Compras", I::Group,
       kPurchaseFields},
      {"vendas", S::Vendas, "Qr_Relatorio", "VENDA_VALOR", "Vendas", "Qr_Relatorio_Vendas", I::Group,
       kSaleFields},
      {"estoque-final", S::EstoqueFinal, "Qr_Relatorio", "VALOR_ESTOQUE_FINAL", "Estoque Final",
       "Qr_Relatorio_Estoque", I::Group, kStockFields},
      {"descontos-clientes", S::Clientes, "Qr_Recebimentos", "DESCONTO",
       "Descontos Concedidos a Clientes (-)", "Qr_Recebimentos", I::Single, kReceiptFields},
      {"juros-clientes", S::Clientes, "Qr_Recebimentos", "ACRESCIMO", "Juros Cobrados de Clientes (+)",
       "Qr_Recebimentos", I::Single, kReceiptFields},
      {"juros-fornecedores", S::Fornecedores, "Qr_Pagamento", "PAGAMENTO_ACRESCIMO",
       "Juros Pagos a Fornecedores (-)", "Qr_Pagamento", I::Single, kPaymentFields},
      {"descontos-fornecedores", S::Fornecedores, "Qr_Pagamento", "PAGAMENTO_DESCONTO",
       "Descontos Obtidos de Fornecedores (+)", "Qr_Pagamento", I::Single, kPaymentFields},
      {"despesas", S::Despesas, "Qr_DespesaContabil", "SALDO", "Despesas", "Qr_DespesaContabil",
       I::ExpenseRow, kExpenseFields},
  };
  return kinds;
}

// The title is both the section's name and the base of its sheet name in the workbook ("Vendas",
// then "Vendas (2)").
const char* SectionTitle(Section section) {
  switch (section) {
    case Section::EstoqueInicial:
      return "Estoque Inicial";
    case Section::Compras:
      return "Compras";
    case Section::Vendas:
      return "Vendas";
    case Section::EstoqueFinal:
      return "Estoque Final";
    case Section::Clientes:
      return "Clientes";
    case Section::Fornecedores:
      return "Fornecedores";
    case Section::Despesas:
      return "Despesas";
  }
  // Reached only by a value outside the listed enumerators, since every enumerator returns above.
  return "";
}

QString DetailStatementText(const QString& name) {
  // Registered before the open so the resource path resolves even when this runs before the
  // module's static initialisers.
  registerDetailStatements();
  // The name is the kind's statement: "Qr_Relatorio_Compras" opens
  // ":/income_statement/sql/detail/Qr_Relatorio_Compras.sql".
  QFile file(QStringLiteral(":/income_statement/sql/detail/%1.sql").arg(name));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Instrução SQL de detalhe não encontrada: " + name.toStdString());
  // Reads the whole file and decodes it as UTF-8.
  return QString::fromUtf8(file.readAll());
}

}  // namespace income_statement::details
